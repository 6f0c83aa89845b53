#include "display/due_date_map.h"

#include <QDateTime>
#include <QWidget>

#include "core/dates/day_number.h"
#include "core/list/display_order.h"
#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "display/due_date_map_rules.h"
#include "display/list_display.h"
#include "display/list_handle.h"
#include "display/list_panel.h"
#include "display/project_bar.h"
#include "platform/locale_texts.h"
#include "platform/screen_measures.h"
#include "platform/window_placement.h"

namespace vm {

const char* const NotEnoughDaysText =
    "There are not enough days to perform this function on. Try again when you have projects "
    "due on three different days.";

namespace {

void ShowWithoutFocus(QWidget& window, bool raise) {
    window.show();
    if (raise)
        window.raise();
}

} // namespace

bool ShowDueDateMap(ListDisplay& display, std::int32_t today) {
    AppState& state = display.State();
    // The order the present bars were made in, bottom of the window stack first.
    const std::vector<std::int32_t> lastOrder = state.DisplayOrder;
    std::int32_t reference = 0;
    std::int32_t latest = 0;
    std::int32_t earliest = 0;
    ComputeDaysToGo(state, reference, latest, earliest, today);
    BuildDisplayOrder(state, static_cast<std::int32_t>(state.ProjectList.size()) - 1);
    display.DisplayDate = QDateTime::currentDateTime();

    QWidget* menuBar = display.MenuBarWindow;
    const std::int32_t menuHeight =
        menuBar != nullptr ? PixelsToTwips(menuBar->height()) : MenuBarHeight;
    std::vector<std::int32_t> days;
    days.reserve(state.DisplayOrder.size());
    for (const std::int32_t p : state.DisplayOrder)
        days.push_back(state.ProjectList[static_cast<std::size_t>(p)].DaysToGo);
    const DueDateMapLayout layout =
        LayOutDueDateMap(days, earliest, latest, state.Screen, menuHeight);
    if (!layout.EnoughSpread) {
        display.ShowMessage(QString::fromLatin1(NotEnoughDaysText), InfoLevel::Normal);
        return false;
    }

    // Closed from the bottom of the stack up, so that no closing bar uncovers another bar
    // about to close: with many bars on top of each other the window system would otherwise
    // ask each of them to paint again on its way out.
    auto& bars = display.Bars();
    for (const std::int32_t p : lastOrder) {
        if (ProjectBar* bar = display.BarOf(p))
            bar->CloseBar();
    }
    for (auto& bar : bars) {
        if (bar)
            bar->CloseBar();
    }
    bars.assign(state.ProjectList.size(), nullptr);

    for (std::size_t k = 0; k < state.DisplayOrder.size(); ++k) {
        const std::int32_t p = state.DisplayOrder[k];
        const ProjectRecord& project = state.ProjectList[static_cast<std::size_t>(p)];
        const MapBarPlace place = layout.Places[k];
        auto* bar = new ProjectBar(display);
        bar->SetProjectIndex(p);
        // Each bar is a window of its own here; its title names it for the desktop and scripts.
        bar->setWindowTitle(QString::fromStdString(project.Title));
        // Placed before it shows, so that it never flashes up at the left edge.
        bar->MoveTo(place.Left, place.Top);
        BarContent content = BarContentOf(state, project);
        content.Top = place.Top;
        bar->Display(content);
        bars[static_cast<std::size_t>(p)] = bar;
    }
    display.BarCount = static_cast<std::int32_t>(state.DisplayOrder.size());

    display.Panel().StopSliding();
    display.Panel().hide();
    display.Handle().hide();
    if (menuBar != nullptr) {
        const std::int32_t menuWidth = PixelsToTwips(menuBar->width());
        menuBar->move(ScreenPoint(state.Screen, state.Screen.FullScreenWorkWidth - menuWidth, 0));
        ShowWithoutFocus(*menuBar, state.BringToFront);
    }
    state.BringToFront = true;
    // An information window already open moves out of the bars' way.
    if (display.PlaceInfoWindow)
        display.PlaceInfoWindow();
    return true;
}

bool ShowDueDateMap(ListDisplay& display) {
    return ShowDueDateMap(display, TodayDayNumber());
}

} // namespace vm
