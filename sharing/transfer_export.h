#pragma once

#include "sharing/sharing_context.h"
#include "sharing/subject_chooser.h"

#include <functional>

namespace vm {

// The menu command " Export Projects...": choose a subject and an export name, choose a
// file, write the subject's projects to it. chooser stands in for the chooser window
// (tests); unset, SubjectChooser is shown.
void ExportSubject(SharingContext& context,
                   const std::function<ExportChoice(const AppState&)>& chooser = {});

// The root of the data drive, where the transfer-file dialogs start.
QString DataDriveRoot(const SharingContext& context);

} // namespace vm
