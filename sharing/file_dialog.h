#pragma once

#include <QString>

namespace vm {

class PromptService;

// The filter and starting folder of the export and import dialogs.
QString TransferFileFilter();

// The file-open or file-save dialog; an empty text when the user cancelled. The blanks
// around the chosen name are trimmed, and a name that is only a NUL counts as cancelled.
QString ShowFileDialog(PromptService& prompts, const QString& filter, const QString& title,
                       const QString& initialDir, bool saveMode);

} // namespace vm
