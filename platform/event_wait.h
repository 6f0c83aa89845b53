#pragma once

#include <functional>

namespace vm {

// Waits for the given time while timers, input and painting go on, without waking the
// program more than the events themselves do. `stop`, when given, is asked every 10 ms and
// ends the wait early once it says so.
void WaitWhileEventsRun(double milliseconds, const std::function<bool()>& stop = {});

} // namespace vm
