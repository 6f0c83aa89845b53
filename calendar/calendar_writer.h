#pragma once

#include "core/store/records.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The UID of a project in every calendar written from this store: the same project keeps
// it from one export to the next, so a calendar that imports the file again updates its
// events instead of adding new ones.
std::string ProjectUid(std::int32_t projectID, std::string_view storeID);

struct CalendarExport {
    std::string StoreID;   // the store's own ID, kept in its synchronisation state
    std::string Subject;   // only this subject's projects; empty for all
    std::time_t Stamp = 0; // DTSTAMP: when the file is written
};

// The open projects (not complete, delivered or removed) as an iCalendar text with CR LF
// line ends: for each an all-day event on its due date and a to-do due that day, both with
// the project's UID, the subject as CATEGORIES and the notes (with real line breaks) as
// DESCRIPTION. A recurring project's event carries its rule.
std::string WriteCalendar(const std::vector<ProjectRecord>& projects,
                          const CalendarExport& options);

} // namespace vm
