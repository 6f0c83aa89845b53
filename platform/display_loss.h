#pragma once

#include <functional>

namespace vm {

// When the connection to the X server breaks (the session ended, the server died), the
// toolkit reports it and ends the process at once. This watcher calls lost() at that
// report, before the end: the last moment to save. No window may be touched in lost().
// One watcher at a time; the toolkit's previous message handler still gets every message.
class DisplayLossWatcher {
public:
    explicit DisplayLossWatcher(std::function<void()> lost);
    ~DisplayLossWatcher();
    DisplayLossWatcher(const DisplayLossWatcher&) = delete;
    DisplayLossWatcher& operator=(const DisplayLossWatcher&) = delete;

    // The part of the toolkit's report that is matched.
    static const char* const LostConnectionReport;

    void Report(const char* message);

private:
    std::function<void()> m_lost;
    bool m_reported = false;
};

} // namespace vm
