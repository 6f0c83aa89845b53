#pragma once

#include "calendar/server_sync.h"

#include <QString>
#include <vector>

namespace vm {

// What a synchronisation with the calendar server tells the student: everything that left a
// list, what came from the server, and where the losing version of a conflict was kept.
std::vector<QString> ServerMergeTexts(const std::vector<MergeEvent>& events,
                                      const std::vector<ReplacedProject>& replaced);

} // namespace vm
