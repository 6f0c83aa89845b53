#pragma once

#include "core/app_state.h"
#include "core/files/file_error.h"

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

namespace vm {

class DriveTable;
class PromptService;

// What the synchronisation and the transfer files need from the running program.
struct SharingContext {
    SharingContext(AppState& state, PromptService& prompts, const DriveTable& drives);

    AppState& State;
    PromptService& Prompts;
    const DriveTable& Drives;
    // The information window's ShowMessage(Message, Critical).
    std::function<void(const QString& message, InfoLevel critical)> ShowMessage;
    // The same with an Undo button for the action whose snapshot State.Undo keeps. Unset:
    // ShowMessage.
    std::function<void(const QString& message, InfoLevel critical)> OfferUndo;
    // The window the dialogs are opened from (the menu bar): they stay above it and centre on
    // its screen.
    QWidget* Owner = nullptr;
    std::function<void()> RefreshDisplay;
    // LoadDataStore(true): reloads the store and rebuilds the list.
    std::function<void()> ReloadStore;
    // Unset: QApplication::beep.
    std::function<void()> Beep;
    // Unset: the generic "Sorry. Something's gone wrong..." box through Prompts.
    std::function<void(const FileError& error)> ShowErrorMessage;
    // Unset: the system clock. Names the copies kept in the "Replaced" folders.
    std::function<std::chrono::system_clock::time_point()> Now;
};

// The context's services with their defaults for unset ones.
void Inform(const SharingContext& context, const QString& message, InfoLevel critical);
void InformWithUndo(const SharingContext& context, const QString& message, InfoLevel critical);
void SoundBeep(const SharingContext& context);
void ReportFileError(const SharingContext& context, const FileError& error);
std::chrono::system_clock::time_point CurrentTime(const SharingContext& context);

} // namespace vm
