#pragma once

#include "core/app_state.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace vm {

class PromptService;

// What the editing windows need from the rest of the program. Unset callbacks are skipped.
struct EditingContext {
    AppState& State;
    PromptService& Prompts;
    std::function<void()> RefreshDisplay;
    // Reloads the whole store from its files (and refreshes the display).
    std::function<void()> ReloadStore;
    // The information window.
    std::function<void(const QString& message, InfoLevel critical)> ShowMessage;
    // The window the dialogs are opened from (the menu bar): they stay above it and centre on
    // its screen.
    QWidget* Owner = nullptr;
    // The information window with an Undo button for the action whose snapshot State.Undo
    // keeps (KeepUndoSnapshot before the action). Unset: ShowMessage without the button.
    std::function<void(const QString& message, InfoLevel critical)> OfferUndo = {};
};

// Tells the user about an undoable action that has been saved, offering to undo it.
void OfferUndo(const EditingContext& context, const QString& message, InfoLevel critical);

} // namespace vm
