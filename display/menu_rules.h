#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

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

// The menu's entries Buttl(0) to Buttl(12).
inline constexpr int MenuEntryCount = 13;
inline constexpr int ViewSwitchEntry = 4;

// The caption of an entry (the view switch's for the view shown now); empty for no entry.
QString MenuEntryCaption(int index, ViewMode viewMode);

// The entries from top to bottom.
const std::array<int, MenuEntryCount>& MenuEntryOrder();

// The access key of an entry: a letter of its caption (of both captions of the view switch),
// no two entries alike in either case.
QChar MenuAccessKey(int index);
// Where the entry's access key stands in its caption, to be underlined: its first
// occurrence, case counting; -1 when it is not there.
int AccessKeyPosition(int index, const QString& caption);
// The entry whose access key was typed, in either case; -1 for none.
int EntryOfAccessKey(QChar typed);

// The entry the arrows go to from current (-1: none highlighted yet) in the top-to-bottom
// order, step 1 down and -1 up, passing over entries that are not available and wrapping
// round at the ends; -1 when none is available.
int NextMenuEntry(int current, int step, const std::function<bool(int index)>& available);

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
