/*
 * Runs the export of one subject's projects to a transfer file. The chooser supplies a subject and
 * an export name, the save dialog supplies a target file, and the text built by TransferFileText
 * is written atomically. A write failure shows an error box. Success is announced in the
 * information window, with a project count taken from the written text.
 */
#include "sharing/transfer_export.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/files/text_file.h"
#include "core/store/transfer_file.h"
#include "platform/prompt_service.h"
#include "sharing/file_dialog.h"

namespace vm {

QString TransferFileFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be empty or may not exist as a folder; in both cases the home
    // folder is used.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString ExportedText(std::size_t projects, const QString& subject, const QString& path) {
    return QStringLiteral("Exported ") + QString::number(projects) +
           (projects == 1 ? QStringLiteral(" project of ") : QStringLiteral(" projects of ")) +
           subject + QStringLiteral(" to ") + path + QStringLiteral(".");
}

void ExportSubject(SharingContext& context,
                   const std::function<ExportChoice(const AppState&)>& chooser) {
    const ExportChoice choice =
        chooser ? chooser(context.State) : ChooseExportSubject(context.State, context.Owner);
    // A cancelled chooser gives -1. An index outside SubjectList is refused too, which keeps the
    // later SubjectList lookup in range even with a substitute chooser.
    if (choice.Choice < 0 ||
        static_cast<std::size_t>(choice.Choice) >= context.State.SubjectList.size())
        return;

    const QString chosen =
        ShowFileDialog(context.Prompts, TransferFileFilter(),
                       QStringLiteral("Export Subject to File"), TransferFileFolder(), true);
    if (chosen.isEmpty())
        return;
    const std::string path = WithTransferExtension(chosen.toStdString());

    const std::string text = TransferFileText(
        context.State, static_cast<std::size_t>(choice.Choice), choice.ExportName.toStdString());
    if (auto failed = WriteFileAtomically(path, text)) {
        context.Prompts.ShowMessage(QStringLiteral("Unable to export projects due to :") +
                                        QString::fromStdString(ErrorDetails(*failed)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
        return;
    }
    // One line for the subject, one for each project.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const SubjectRecord& subject =
        context.State.SubjectList[static_cast<std::size_t>(choice.Choice)];
    Inform(
        context,
        ExportedText(lines - 1, QString::fromStdString(subject.Name), QString::fromStdString(path)),
        InfoLevelOf(context.State.Settings.InfoOnTop));
}

} // namespace vm
