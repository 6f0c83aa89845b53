#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "core/app_state.h"
#include "core/store/settings.h"
#include "core/twips.h"

namespace vm {

// The menu window's size in twips.
inline constexpr std::int32_t MenuWidth = 2700;
inline constexpr std::int32_t MenuHeight = 4020;

struct TwipPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// Where the menu opens for a wanted top-left corner (mX, mY): flush with the right edge of
// the work area when it would pass it, and above the menu bar (ending at altY) when it would
// pass the bottom.
TwipPoint MenuPlacement(std::int32_t mX, std::int32_t mY, std::int32_t altY,
                        const ScreenMeasures& screen);

// Caption of the view-switch entry: what choosing it switches to.
QString ViewSwitchCaption(ViewMode viewMode);

// The Update timer's tick: the counter runs 0 to 8, and when synchronising on the timer the
// backup is synchronised whenever the counter stands at 0.
struct UpdateTickDecision {
    bool Synchronise = false;
    int NextCounter = 0;
};
UpdateTickDecision DecideUpdateTick(int counter, SyncMode syncMode);

// The midnight check: the list must be rebuilt when the day of the year has changed since
// the last build (also when there was none).
bool DayHasChanged(const QDateTime& now, const QDateTime& displayDate);

// LastView as the exit sequence stores it: the current view when the next start is to
// open in the last view.
ViewMode LastViewAtExit(const Settings& settings, ViewMode viewMode);

} // namespace vm
