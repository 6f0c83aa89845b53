#pragma once

#include "sharing/sharing_context.h"
#include "sharing/subject_chooser.h"

#include <functional>

namespace vm {

// The menu command " Export Projects...": choose a subject and an export name, choose a
// file, write the subject's projects to it and say so in the information window. chooser
// stands in for the chooser window (tests); unset, SubjectChooser is shown.
void ExportSubject(SharingContext& context,
                   const std::function<ExportChoice(const AppState&)>& chooser = {});

// Where the transfer-file dialogs start: the user's documents folder (the home folder when
// there is none), where files to pass on are kept, never the hidden folder of the store.
QString TransferFileFolder();

// "Exported 3 projects of History to /home/student/Documents/history.vmst."
QString ExportedText(std::size_t projects, const QString& subject, const QString& path);

} // namespace vm
