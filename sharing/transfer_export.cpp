#include "sharing/transfer_export.h"

#include <QDir>

#include "core/store/transfer_file.h"
#include "core/text/text_file.h"
#include "platform/drive_table.h"
#include "platform/prompt_service.h"
#include "sharing/file_dialog.h"

namespace vm {

QString DataDriveRoot(const SharingContext& context) {
    const std::string& dataDrive = context.State.DataDrive;
    const Drive* drive = dataDrive.empty() ? nullptr : context.Drives.Find(dataDrive.front());
    if (drive == nullptr)
        return {};
    return QDir::cleanPath(QString::fromStdString(drive->Root.string())) + QLatin1Char('/');
}

void ExportSubject(SharingContext& context,
                   const std::function<ExportChoice(const AppState&)>& chooser) {
    const ExportChoice choice =
        chooser ? chooser(context.State) : ChooseExportSubject(context.State, context.Owner);
    if (choice.Choice < 0 ||
        static_cast<std::size_t>(choice.Choice) >= context.State.SubjectList.size())
        return;

    const QString chosen =
        ShowFileDialog(context.Prompts, TransferFileFilter(),
                       QStringLiteral("Export Subject to File"), DataDriveRoot(context), true);
    if (chosen.isEmpty())
        return;
    const std::string path = WithTransferExtension(chosen.toStdString());

    const std::string text = TransferFileText(
        context.State, static_cast<std::size_t>(choice.Choice), choice.ExportName.toStdString());
    if (auto failed = WriteFileAtomically(path, text))
        context.Prompts.ShowMessage(QStringLiteral("Unable to export projects due to :") +
                                        QString::fromStdString(ErrorDetails(*failed)),
                                    QStringLiteral("Error"), MessageIcon::Stop);
}

} // namespace vm
