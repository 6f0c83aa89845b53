/*
 * Pure rules behind the menu bar and its pop-up menu, kept apart from the widgets: where the menu
 * window opens, the entries' captions, top-to-bottom order and access keys, and arrow-key movement
 * over the entries. The pop-up menu reads these functions while building and driving its entries.
 * DecideUpdateTick, DayHasChanged and LastViewAtExit hold the decisions for the bar's Update timer
 * tick, midnight check and exit sequence.
 */
#include "display/menu_rules.h"

namespace vm {

// Each axis is checked on its own. For example, with a work width of 12000 and mX 10000, the menu
// would end at 12700, so X becomes 9300. A menu that would pass the maximised height is moved so
// that its bottom edge lies at altY.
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

// Every caption starts with a blank, so an access key is never at position 0. Index 4 has two
// captions, depending on the view.
QString MenuEntryCaption(int index, ViewMode viewMode) {
    switch (index) {
    case 0:
        return QStringLiteral(" About...");
    case 1:
        return QStringLiteral(" Options...");
    case 2:
        return QStringLiteral(" History...");
    case 3:
        return QStringLiteral(" Check Backup Drive Now");
    case ViewSwitchEntry:
        return ViewSwitchCaption(viewMode);
    case 5:
        return QStringLiteral(" Help...");
    case 6:
        return QStringLiteral(" Print...");
    case 7:
        return QStringLiteral(" Import Projects...");
    case 8:
        return QStringLiteral(" Export Projects...");
    case 9:
        return QStringLiteral(" Calendar...");
    case 10:
        return QStringLiteral(" Tutorials...");
    case 11:
        return QStringLiteral(" Calendar Feeds...");
    case 12:
        return QStringLiteral(" Export Calendar File...");
    default:
        return {};
    }
}

// The contents match the entry tops in the pop-up menu's table, so moving through this order moves
// down the window.
const std::array<int, MenuEntryCount>& MenuEntryOrder() {
    static constexpr std::array<int, MenuEntryCount> Order = {9, 3,  4,  2, 1, 6, 8,
                                                              7, 11, 12, 0, 5, 10};
    return Order;
}

QChar MenuAccessKey(int index) {
    // By entry index: About, Options, Histor_y, Check _Backup..., Display..., Help, Print,
    // Import..., Export..., Calendar..., Tutorials..., Calendar _Feeds..., E_xport Calendar...
    static constexpr std::array<char, MenuEntryCount> Keys = {'A', 'O', 'y', 'B', 'D', 'H', 'P',
                                                              'I', 'E', 'C', 'T', 'F', 'x'};
    // Out of range gives a null QChar, which AccessKeyPosition turns into -1.
    if (index < 0 || index >= MenuEntryCount)
        return {};
    return QChar::fromLatin1(Keys[static_cast<std::size_t>(index)]);
}

int AccessKeyPosition(int index, const QString& caption) {
    const QChar key = MenuAccessKey(index);
    if (key.isNull())
        return -1;
    // QString::indexOf counts case by default, so 'y' in " History..." is found at 7 and the
    // capital H is passed over.
    return static_cast<int>(caption.indexOf(key));
}

// Both sides are case folded, so a typed 'X' finds entry 12 and an 'e' finds entry 8.
int EntryOfAccessKey(QChar typed) {
    for (int index = 0; index < MenuEntryCount; ++index) {
        if (MenuAccessKey(index).toCaseFolded() == typed.toCaseFolded())
            return index;
    }
    return -1;
}

int NextMenuEntry(int current, int step, const std::function<bool(int index)>& available) {
    const std::array<int, MenuEntryCount>& order = MenuEntryOrder();
    int place = -1;
    for (int i = 0; i < MenuEntryCount; ++i) {
        if (order[static_cast<std::size_t>(i)] == current)
            place = i;
    }
    // With no current entry the start sits one step outside the order, so the first try lands on
    // the first entry (step 1) or the last one (step -1).
    if (place < 0)
        place = step > 0 ? -1 : MenuEntryCount;
    for (int tried = 0; tried < MenuEntryCount; ++tried) {
        // In C++, % can give a negative result, so the count is added before a second modulo: from
        // place 0 with step -1, (-1 % 13 + 13) % 13 gives 12, which wraps to the bottom entry.
        place = ((place + step) % MenuEntryCount + MenuEntryCount) % MenuEntryCount;
        const int index = order[static_cast<std::size_t>(place)];
        if (available(index))
            return index;
    }
    // Every place has been tried once, so no entry was available.
    return -1;
}

UpdateTickDecision DecideUpdateTick(int counter, SyncMode syncMode) {
    UpdateTickDecision decision;
    decision.Synchronise = counter == 0 && SynchronisesOnTimer(syncMode);
    // The counter runs 0, 1, … 8, 0, so synchronising on the timer happens on one tick in nine.
    decision.NextCounter = counter + 1 >= 9 ? 0 : counter + 1;
    return decision;
}

bool DayHasChanged(const QDateTime& now, const QDateTime& displayDate) {
    return now.date().dayOfYear() != displayDate.date().dayOfYear();
}

ViewMode LastViewAtExit(const Settings& settings, ViewMode viewMode) {
    // With DefaultView off, the view in use is stored; with it on, the stored LastView is kept as
    // it is.
    if (!settings.DefaultView)
        return viewMode;
    return settings.LastView;
}

} // namespace vm
