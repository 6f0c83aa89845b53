/*
 * Wraps each optional hook of a SharingContext in a free function, so callers never test the
 * std::function themselves. A set hook is called; an unset one falls back to a default: nothing,
 * plain Inform, the system beep, a generic error box through Prompts, or the system clock.
 */
#include "sharing/sharing_context.h"

#include <QApplication>

#include "platform/prompt_service.h"

namespace vm {

SharingContext::SharingContext(AppState& state, PromptService& prompts, const DriveTable& drives)
    : State(state), Prompts(prompts), Drives(drives) {}

void Inform(const SharingContext& context, const QString& message, InfoLevel critical) {
    if (context.ShowMessage)
        context.ShowMessage(message, critical);
}

// An unset OfferUndo still shows the message through Inform, only without the Undo button.
void InformWithUndo(const SharingContext& context, const QString& message, InfoLevel critical) {
    if (context.OfferUndo)
        context.OfferUndo(message, critical);
    else
        Inform(context, message, critical);
}

void SoundBeep(const SharingContext& context) {
    if (context.Beep)
        context.Beep();
    else
        QApplication::beep();
}

void ReportFileError(const SharingContext& context, const FileError& error) {
    if (context.ShowErrorMessage) {
        context.ShowErrorMessage(error);
        return;
    }
    context.Prompts.ShowMessage(
        QStringLiteral("Sorry. Something's gone wrong. Here are the details: ") +
            QString::fromStdString(ErrorDetails(error)),
        QStringLiteral("Error"), MessageIcon::Stop);
}

std::chrono::system_clock::time_point CurrentTime(const SharingContext& context) {
    return context.Now ? context.Now() : std::chrono::system_clock::now();
}

} // namespace vm
