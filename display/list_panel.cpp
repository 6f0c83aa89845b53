/*
 * The panel is the body of the column and runs its scrolling and sliding. A build throws away all
 * bars, counts the rows of DisplayOrder that name a project, sizes the panel and calls PlaceList.
 * PlaceList takes its geometry from ComputeListPlacement, moves the panel, menu bar and handle,
 * then either shows rows from offset 0 or hands them to a scroll bar. ShowRows makes bars only for
 * the rows in sight and reuses those that leave it. The WaitTimer checks whether the mouse has
 * left, the slide timers step the column into and out of the right edge, and a one-shot timer
 * picks up the configured wait.
 */
#include "display/list_panel.h"

#include <algorithm>

#include <QCursor>
#include <QWheelEvent>

#include "core/list/list_texts.h"
#include "core/store/data_files.h"
#include "display/bar_clock.h"
#include "display/list_display.h"
#include "display/list_handle.h"
#include "display/list_scroll_bar.h"
#include "display/project_bar.h"
#include "platform/locale_texts.h"
#include "platform/screen_measures.h"
#include "platform/system_colours.h"
#include "platform/window_manners.h"
#include "platform/window_placement.h"

namespace vm {

ListPanel::ListPanel(ListDisplay& display)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_display(display) {
    setObjectName(QStringLiteral("Backing"));
    MakeToolWindow(*this);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ButtonFaceColour());
    setPalette(palette);

    const auto makeTimer = [this](QTimer& timer, const char* name, int interval) {
        timer.setParent(this);
        timer.setObjectName(QString::fromLatin1(name));
        timer.setInterval(interval);
    };
    // The intervals are in ms. The wait timer's 6 s is a default; StartWaitTimer or
    // RetrieveWaitTimerTicked replace it with SlideWaitSeconds.
    makeTimer(m_retrieveWaitTimer, "timRetrWaitTime", 5);
    makeTimer(m_slideInTimer, "SlideInTimer", SlideTickMs);
    makeTimer(m_waitTimer, "WaitTimer", 6000);
    makeTimer(m_slideOutTimer, "SlideOutTimer", SlideTickMs);
    m_retrieveWaitTimer.setSingleShot(true);
    connect(&m_retrieveWaitTimer, &QTimer::timeout, this, &ListPanel::RetrieveWaitTimerTicked);
    connect(&m_slideInTimer, &QTimer::timeout, this, &ListPanel::SlideInTimerTicked);
    // qOverload picks the WaitTimerTicked that takes no argument, which reads the real mouse
    // position.
    connect(&m_waitTimer, &QTimer::timeout, this, qOverload<>(&ListPanel::WaitTimerTicked));
    connect(&m_slideOutTimer, &QTimer::timeout, this, &ListPanel::SlideOutTimerTicked);
    // Until the first build, a strip 15 twips high stands for the column.
    SetGeometryTwips(0, 0, PanelWidth, 15);
    // 5 ms after construction this one-shot timer hands the configured wait to the wait timer.
    m_retrieveWaitTimer.start();
}

void ListPanel::BuildList(std::int32_t lastIndex) {
    AppState& state = m_display.State();
    Settings& settings = state.Settings;

    // The scroll bar goes first, so the new placing decides afresh whether one is needed.
    m_display.CloseScrollBar();
    m_display.DisplayDate = QDateTime::currentDateTime();

    // Every bar of the last build goes, also those of projects no longer shown.
    auto& bars = m_display.Bars();
    for (auto& bar : bars) {
        if (bar)
            bar->CloseBar();
    }
    // Bars gets one null slot per project, so BarOf gives null until ShowRows puts a bar in a
    // slot.
    bars.assign(state.ProjectList.size(), nullptr);
    for (auto& bar : m_spareBars) {
        if (bar)
            bar->CloseBar();
    }
    m_spareBars.clear();
    m_rowBars.clear();
    m_display.Clock().StartMonitor();

    // The rows end at the first entry that names no project.
    std::int32_t count = 0;
    // BarCount is set to the full count first because ProjectOfRow rejects rows at or past it.
    // Counting then stops at the first row that names no project: with entries 4, 7, -1, 2 and
    // lastIndex 3, BarCount becomes 2. A lastIndex of -1 gives 0 rows.
    m_display.BarCount = std::max(lastIndex + 1, 0);
    while (count < m_display.BarCount && ProjectOfRow(count) >= 0)
        ++count;
    m_display.BarCount = count;
    m_barBorders = !settings.ListDocked;
    SetGeometryTwips(settings.ListLeft, settings.ListTop, PanelWidth,
                     count > 0 ? count * BarHeight : 15);

    ShowWindow(*this);
    m_display.Handle().DrawPattern();
    PlaceList();
    SetRightBorders(!settings.ListDocked);
    if (settings.SlideProjects == 1 && settings.ListDocked)
        StartWaitTimer();
    // Set after this build's windows were shown, so they were raised only if BringToFront was
    // already on.
    state.BringToFront = true;
}

void ListPanel::PlaceList() {
    AppState& state = m_display.State();
    const ListPlacement p = ComputeListPlacement(
        state, m_display.BarCount, m_display.HandleDragging, m_display.ScrollBarVisible());
    // The clamped place is written back, so a drag past an edge does not keep piling up offset
    // beyond it.
    state.Settings.ListLeft = p.ListLeft;
    state.Settings.ListTop = p.ListTop;
    SetGeometryTwips(p.PanelLeft, p.PanelTop, PanelWidth, p.PanelHeight);
    m_tag = p.PanelTag;

    PlaceMenuBar(p.MenuLeft, p.MenuTop, true);
    ListHandle& handle = m_display.Handle();
    handle.SetPositionTwips(p.HandleLeft, p.HandleTop);
    ShowWindow(handle);

    // A column that fits shows all rows from the top, and a cut column of 3 bars or more scrolls.
    // A cut column with fewer bars keeps its offset and shows what the shorter panel holds.
    if (p.Fits) {
        m_display.CloseScrollBar();
        ShowRows(0);
    } else if (p.ScrollBarNeeded) {
        ListScrollBar& scrollBar = m_display.OpenScrollBar();
        scrollBar.SetUp(); // the rows start again at the top
        ShowWindow(scrollBar);
    } else {
        ShowRows(m_rowOffset); // the panel's height changed: other rows may be in sight
    }
}

std::int32_t ListPanel::ProjectOfRow(std::int32_t row) const {
    const AppState& state = m_display.State();
    // Both the row and the project index are checked, so a short DisplayOrder or a stale entry
    // gives -1 instead of reading past a vector.
    if (row < 0 || row >= m_display.BarCount ||
        static_cast<std::size_t>(row) >= state.DisplayOrder.size())
        return -1;
    const std::int32_t p = state.DisplayOrder[static_cast<std::size_t>(row)];
    if (p < 0 || static_cast<std::size_t>(p) >= state.ProjectList.size())
        return -1;
    return p;
}

void ListPanel::ShowRows(std::int32_t offset) {
    m_rowOffset = offset;
    const RowRange rows = VisibleRows(offset, m_height, m_display.BarCount);
    auto& bars = m_display.Bars();

    std::vector<ProjectBar*> spare;
    // taken marks the visible rows that already have a bar, indexed from rows.First. An empty
    // range gives an empty vector, and both loops below then place nothing.
    std::vector<bool> taken(static_cast<std::size_t>(std::max(0, rows.Last - rows.First + 1)));
    for (auto it = m_rowBars.begin(); it != m_rowBars.end();) {
        ProjectBar* bar = *it;
        if (bar == nullptr) { // deleted after it closed itself
            it = m_rowBars.erase(it);
            continue;
        }
        // A bar's row is taken as Origin() / BarHeight, and the bar is moved to offset + Origin().
        const std::int32_t row = bar->Origin() / BarHeight;
        if (row >= rows.First && row <= rows.Last) {
            // A closed bar still holds its row, so that row is not given a new bar.
            taken[static_cast<std::size_t>(row - rows.First)] = true;
            if (!bar->Closed())
                bar->MoveTo(0, offset + bar->Origin());
            ++it;
            continue;
        }
        // A bar that left the sight is removed from Bars only if its slot still points at it, and
        // then becomes a spare. A closed one is just forgotten.
        if (!bar->Closed()) {
            const auto p = static_cast<std::size_t>(bar->ProjectIndex());
            if (p < bars.size() && bars[p] == bar)
                bars[p] = nullptr;
            spare.push_back(bar);
        }
        it = m_rowBars.erase(it);
    }

    for (std::int32_t row = rows.First; row <= rows.Last; ++row) {
        if (taken[static_cast<std::size_t>(row - rows.First)])
            continue;
        const std::int32_t p = ProjectOfRow(row);
        // A delivered project's bar closed itself; its row stays empty until the next build.
        if (p < 0 || m_display.State().ProjectList[static_cast<std::size_t>(p)].Class ==
                         ProjectClass::Delivered)
            continue;
        ProjectBar* bar = nullptr;
        // Bars are reused in this order: those freed in this call, then kept spares, then a new
        // bar.
        if (!spare.empty()) {
            bar = spare.back();
            spare.pop_back();
        } else if (!m_spareBars.empty()) {
            bar = m_spareBars.back();
            m_spareBars.pop_back();
        } else {
            bar = new ProjectBar(m_display, BarTiming::ColumnClock);
        }
        PresentRow(*bar, row, p);
        bar->MoveTo(0, offset + bar->Origin());
        bars[static_cast<std::size_t>(p)] = bar;
        m_rowBars.emplace_back(bar);
    }
    // While the list scrolls, a row often leaves the sight a step before another comes in:
    // a few bars wait hidden for it rather than being made again.
    constexpr std::size_t SparesKept = 2;
    for (ProjectBar* bar : spare) {
        // Spares deleted elsewhere are pruned before the count is checked.
        std::erase_if(m_spareBars, [](const QPointer<ProjectBar>& kept) { return kept.isNull(); });
        if (m_spareBars.size() < SparesKept) {
            bar->hide();
            m_spareBars.emplace_back(bar);
        } else {
            // Once two spares are kept, further freed bars are closed.
            bar->CloseBar();
        }
    }
    update();
}

void ListPanel::PresentRow(ProjectBar& bar, std::int32_t row, std::int32_t project) {
    const AppState& state = m_display.State();
    const ProjectRecord& record = state.ProjectList[static_cast<std::size_t>(project)];
    bar.SetProjectIndex(project);
    // Set before the bar is shown: changed on a shown bar, the border posts a layout request,
    // and Qt looks through every posted event for one to merge it with.
    bar.SetRightBorderVisible(m_barBorders);
    BarContent content = BarContentOf(state, record);
    content.Top = BarHeight * row;
    content.InColumn = true;
    bar.Display(content);
}

void ListPanel::Movement() {
    const AppState& state = m_display.State();
    if (state.ViewMode != ViewMode::Normal || state.Settings.SlideProjects != 1)
        return;
    // A left beyond w - width means the column is partly hidden in the edge, so the mouse over it
    // brings it out. A column fully out only restarts the wait, so the WaitTimer counts from the
    // last movement.
    if (m_left > state.Screen.FullScreenWorkWidth - m_width) {
        m_waitTimer.stop();
        // Starting a running timer again would hold it back while the mouse keeps moving.
        if (!m_slideOutTimer.isActive())
            m_slideOutTimer.start();
    } else {
        StartWaitTimer();
    }
}

void ListPanel::SetRightBorders(bool show) {
    // Borders stay off while a scroll bar shows. Here the scroll bar's own border is only ever
    // turned off.
    if (show && m_display.ScrollBarVisible())
        return;
    m_barBorders = show;
    if (!show) {
        if (ListScrollBar* scrollBar = m_display.ScrollBarWindow())
            scrollBar->SetRightBorderVisible(false);
    }
    for (const auto& bar : m_display.Bars()) {
        if (bar)
            bar->SetRightBorderVisible(show);
    }
}

void ListPanel::IsNearRightEdge() {
    AppState& state = m_display.State();
    // Docking is judged from the saved ListLeft and the panel's width.
    state.Settings.ListDocked = vm::IsNearRightEdge(state.Screen, state.Settings.ListLeft, m_width);
}

void ListPanel::SetHeightTwips(std::int32_t height) {
    SetGeometryTwips(m_left, m_top, m_width, height);
}

void ListPanel::StartWaitTimer() {
    const int seconds = m_display.State().Settings.SlideWaitSeconds;
    // A wait of 0 seconds switches the wait off rather than sliding at once, again and again.
    if (seconds <= 0) {
        m_waitTimer.stop();
        return;
    }
    // start() also restarts a running timer, so each call counts the full wait again.
    m_waitTimer.setInterval(seconds * 1000);
    m_waitTimer.start();
}

void ListPanel::StopSliding() {
    m_slideInTimer.stop();
    m_waitTimer.stop();
    m_slideOutTimer.stop();
}

void ListPanel::StartSlideOut() {
    m_slideOutTimer.start();
}

void ListPanel::WaitTimerTicked() {
    const QPoint mouse = WorkAreaPixels(m_display.State().Screen, QCursor::pos());
    WaitTimerTicked(MousePixels{mouse.x(), mouse.y()});
}

void ListPanel::WaitTimerTicked(std::optional<MousePixels> mouse) {
    const Settings& settings = m_display.State().Settings;
    // Sliding belongs to the Normal view: elsewhere Movement would never bring it back.
    if (m_display.State().ViewMode != ViewMode::Normal) {
        m_waitTimer.stop();
        return;
    }
    if (settings.SlideProjects != 1)
        return;
    // The limits use the panel's left and height in twips; the mouse comes in work-area pixels.
    switch (DecideWait(mouse, settings.ListDocked, m_left, m_height)) {
    case WaitDecision::SlideIn:
        // The slide-in timer steps the column until SlideInStep reports done. The wait stops so it
        // cannot start the slide again.
        m_slideInTimer.start();
        m_waitTimer.stop();
        break;
    case WaitDecision::Stop:
        m_waitTimer.stop();
        break;
    case WaitDecision::KeepWaiting:
        break;
    }
}

void ListPanel::SlideInTimerTicked() {
    const AppState& state = m_display.State();
    // The slide stops if the column was undocked or the view changed in the middle of it.
    if (!state.Settings.ListDocked || state.ViewMode != ViewMode::Normal) {
        m_slideInTimer.stop();
        return;
    }
    const std::int32_t w = state.Screen.FullScreenWorkWidth;
    const SlideStep step = SlideInStep(w, m_left);
    if (step.Done)
        m_slideInTimer.stop();
    SetPanelLeft(step.PanelLeft);
    if (m_display.ScrollBarVisible())
        m_display.ScrollBarWindow()->SetLeftTwips(SlidingScrollBarLeft(w, m_left, m_width));
}

void ListPanel::SlideOutTimerTicked() {
    const AppState& state = m_display.State();
    const std::int32_t w = state.Screen.FullScreenWorkWidth;
    // Stopping the slide-in first keeps the two slide timers from pulling against each other.
    m_slideInTimer.stop();
    const bool scrollBarVisible = m_display.ScrollBarVisible();
    const SlideStep step = SlideOutStep(w, m_left, m_width, scrollBarVisible);
    SetPanelLeft(step.PanelLeft);
    // Once out, the scroll bar goes to its resting place inside the edge and the wait starts
    // again.
    if (step.Done) {
        if (scrollBarVisible)
            m_display.ScrollBarWindow()->SetLeftTwips(w - ListScrollBarWidth);
        StartWaitTimer();
        m_slideOutTimer.stop();
    } else if (scrollBarVisible) {
        m_display.ScrollBarWindow()->SetLeftTwips(SlidingScrollBarLeft(w, m_left, m_width));
    }
}

void ListPanel::RetrieveWaitTimerTicked() {
    // A running wait timer restarts with the configured wait, or stops when that wait is 0. A
    // stopped one only takes the configured interval, and only when it is above 0.
    m_retrieveWaitTimer.stop();
    const int seconds = m_display.State().Settings.SlideWaitSeconds;
    if (m_waitTimer.isActive())
        StartWaitTimer();
    else if (seconds > 0)
        m_waitTimer.setInterval(seconds * 1000);
}

void ListPanel::SetGeometryTwips(std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // The twips are kept exactly as given and turned into pixels only for the window, so later
    // steps work from exact twips.
    QRect pixels = ScreenRect(m_display.State().Screen, left, top, width, height);
    // A window cannot be 0 pixels high; an empty column is covered by the menu bar.
    pixels.setHeight(std::max(1, pixels.height()));
    setGeometry(pixels);
}

void ListPanel::SetPanelLeft(std::int32_t left) {
    SetGeometryTwips(left, m_top, m_width, m_height);
    // During a slide the menu bar follows without being shown again, keeping the top from the last
    // PlaceMenuBar.
    PlaceMenuBar(left, m_menuTop, false);
    ListHandle& handle = m_display.Handle();
    handle.SetPositionTwips(left, handle.TopTwips());
}

void ListPanel::PlaceMenuBar(std::int32_t left, std::int32_t top, bool show) {
    m_menuLeft = left;
    m_menuTop = top;
    // With no menu bar registered, only its twip place is remembered.
    if (QWidget* menuBar = m_display.MenuBarWindow) {
        menuBar->move(ScreenPoint(m_display.State().Screen, left, top));
        if (show)
            ShowWindow(*menuBar);
    }
}

void ListPanel::Wheel(int angleDelta) {
    if (ListScrollBar* scrollBar = m_display.ScrollBarWindow())
        scrollBar->Wheel(angleDelta);
}

void ListPanel::wheelEvent(QWheelEvent* event) {
    // Only the vertical turn is passed on. The event is accepted even when there is no scroll bar
    // to take it.
    Wheel(event->angleDelta().y());
    event->accept();
}

void ListPanel::ShowWindow(QWidget& window) const {
    // A build at midnight shows the windows without raising them. No build takes the
    // keyboard focus from the user's work: the column's windows are raised, not activated.
    window.show();
    if (m_display.State().BringToFront)
        window.raise();
}

} // namespace vm
