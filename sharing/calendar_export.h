#pragma once

#include "sharing/sharing_context.h"

#include <QString>
#include <cstddef>
#include <string>

namespace vm {

// The menu command " Export Calendar File...": choose all projects or one subject, choose a
// file in the documents folder, write the open projects there as an iCalendar file and say
// so in the information window. The events keep their UIDs from one export to the next.
void ExportCalendarFile(SharingContext& context);

// The store's own ID from its synchronisation state, made and kept there when it has none,
// so that every export of the same project carries the same UID.
std::string CalendarStoreID(const SharingContext& context);

// "Exported 3 projects to /home/student/Documents/deadlines.ics."
QString CalendarExportedText(std::size_t projects, const QString& path);

} // namespace vm
