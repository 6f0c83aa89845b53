#pragma once

#include "calendar/feed_refresher.h"
#include "core/store/settings.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace vm {

struct AppState;

// The calendar feeds of the running program: refreshed soon after the start and then every
// six hours on the menu bar's clock, and at once when a later start hands over
// "--add-feed URL" or "--refresh-feeds".
class ProgramFeeds final {
public:
    using ShowInfo = std::function<void(const QString& message, InfoLevel critical)>;

    ProgramFeeds(AppState& state, ShowInfo showInfo, std::function<void()> refreshDisplay);

    // Called on every tick of the clock; refreshes when the interval has passed.
    void RefreshWhenDue();
    // On demand (a window's button): every feed now, each one's result told.
    void RefreshNow() { Refresh(true); }
    // A handed-over start's arguments: true when they held a feed command, now done.
    bool TakeHandedOverCommand(const std::vector<std::string>& arguments);

private:
    // full: tell every feed's result; otherwise only what changed the projects.
    void Refresh(bool full);

    AppState& m_state;
    ShowInfo m_showInfo;
    std::function<void()> m_refreshDisplay;
    FeedRefresher m_refresher;
};

} // namespace vm
