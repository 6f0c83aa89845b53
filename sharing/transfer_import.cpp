/*
 * Imports a transfer file, either chosen by the user or given by path. The file is read and
 * checked in full first. Only a sound file leads to an undo snapshot, the merge into the lists,
 * saving subjects and projects, an optional redisplay and the messages with the counts. The
 * snapshot is taken before the lists change, so Undo can restore them.
 */
#include "sharing/transfer_import.h"

#include "core/store/data_files.h"
#include "core/store/transfer_file.h"
#include "core/store/undo_snapshot.h"
#include "platform/prompt_service.h"
#include "sharing/file_dialog.h"
#include "sharing/transfer_export.h"

namespace vm {

void ImportProjects(SharingContext& context) {
    const QString chosen =
        ShowFileDialog(context.Prompts, TransferFileFilter(),
                       QStringLiteral("Select File to Import"), TransferFileFolder(), false);
    if (chosen.isEmpty())
        return;
    // Redisplay is requested so that the list on screen shows the added projects.
    ImportTransferFile(context, chosen, true);
}

bool ImportTransferFile(SharingContext& context, const QString& path, bool redisplay) {
    const TransferRead read = ReadTransferFile(path.toStdString());
    if (!read.File) {
        if (read.Error == TransferReadError::NotFound) {
            QString shown = path;
            // Null characters are removed and blanks trimmed, so the message shows the path as
            // plain text.
            shown.remove(QChar(u'\0'));
            context.Prompts.ShowMessage(QStringLiteral("The file ") + shown.trimmed() +
                                            QStringLiteral(" could not be found. Please make sure "
                                                           "you have selected a .vmst file."),
                                        QStringLiteral("File Not Found"), MessageIcon::Exclamation);
        } else {
            context.Prompts.ShowMessage(
                QStringLiteral("An error occurred while importing the projects: ") +
                    QString::fromStdString(TransferErrorText(read)) + QStringLiteral("."),
                QStringLiteral("Error"), MessageIcon::Exclamation);
        }
        return false;
    }

    AppState& state = context.State;
    KeepUndoSnapshot(state, "the import of " +
                                std::filesystem::path(path.toStdString()).filename().string());
    const ImportSummary summary = AddTransferFile(state, *read.File);
    // With nothing added the snapshot is dropped, so no empty Undo step is offered. This happens,
    // for example, when Added is 0 and no subject was new.
    if (summary.Added == 0 && !summary.SubjectAdded)
        state.Undo.reset(); // nothing to take back
    // Both saves are attempted even if the first fails, and each failure gets its own box. The
    // subjects box passes an empty title.
    if (auto failed = SaveSubjects(state))
        context.Prompts.ShowMessage(QString::fromStdString(SaveSubjectsErrorText(*failed)), {},
                                    MessageIcon::Stop);
    if (auto failed = SaveProjects(state))
        context.Prompts.ShowMessage(QString::fromStdString(SaveProjectsErrorText(*failed)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
    if (redisplay && context.RefreshDisplay)
        context.RefreshDisplay();

    // This message goes through InformWithUndo so the kept snapshot can be taken back from it. For
    // example, 5 read and 3 added gives "Added 3 of 5 projects to your list."
    InformWithUndo(context,
                   QStringLiteral("Added ") + QString::number(summary.Added) +
                       QStringLiteral(" of ") + QString::number(summary.Read) +
                       QStringLiteral(" projects to your list."),
                   InfoLevelOf(state.Settings.InfoOnTop));
    // This second message uses InfoLevel::Normal whatever the on-top setting.
    if (summary.SubjectAdded)
        Inform(context,
               QStringLiteral("Added ") + QString::fromStdString(read.File->SubjectName) +
                   QStringLiteral(" to your subjects."),
               InfoLevel::Normal);
    return true;
}

} // namespace vm
