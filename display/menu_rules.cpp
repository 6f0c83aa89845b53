#include "display/menu_rules.h"

namespace vm {

TwipPoint MenuPlacement(std::int32_t mX, std::int32_t mY, std::int32_t altY,
                        const ScreenMeasures& screen) {
    TwipPoint place{mX, mY};
    if (place.X + MenuWidth > screen.FullScreenWorkWidth)
        place.X = screen.FullScreenWorkWidth - MenuWidth;
    if (place.Y + MenuHeight > screen.MaximisedHeight)
        place.Y = altY - MenuHeight;
    return place;
}

QString ViewSwitchCaption(ViewMode viewMode) {
    return viewMode == ViewMode::DueDates ? QStringLiteral(" Display Normally")
                                          : QStringLiteral(" Display by Due Dates");
}

UpdateTickDecision DecideUpdateTick(int counter, SyncMode syncMode) {
    UpdateTickDecision decision;
    decision.Synchronise = counter == 0 && SynchronisesOnTimer(syncMode);
    decision.NextCounter = counter + 1 >= 9 ? 0 : counter + 1;
    return decision;
}

bool DayHasChanged(const QDateTime& now, const QDateTime& displayDate) {
    return now.date().dayOfYear() != displayDate.date().dayOfYear();
}

ViewMode LastViewAtExit(const Settings& settings, ViewMode viewMode) {
    if (!settings.DefaultView)
        return viewMode;
    return settings.LastView;
}

} // namespace vm
