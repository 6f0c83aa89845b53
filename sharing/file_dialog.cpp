/*
 * Picks the open or save dialog of the prompt service by saveMode and turns its answer into a
 * plain name, an empty text meaning no file.
 */
#include "sharing/file_dialog.h"

#include <QDir>

#include "platform/prompt_service.h"

namespace vm {

QString TransferFileFilter() {
    return QStringLiteral("V.M. Subject Transfer File (*.vmst)");
}

QString ShowFileDialog(PromptService& prompts, const QString& filter, const QString& title,
                       const QString& initialDir, bool saveMode) {
    // An empty starting folder falls back to the process's current directory.
    const QString folder = initialDir.isEmpty() ? QDir::currentPath() : initialDir;
    const auto chosen = saveMode ? prompts.SaveFileName(title, folder, filter)
                                 : prompts.OpenFileName(title, folder, filter);
    if (!chosen)
        return {};
    const QString name = chosen->trimmed();
    if (name == QString(QChar(u'\0')))
        return {};
    return name;
}

} // namespace vm
