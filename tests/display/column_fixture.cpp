#include "column_fixture.h"

#include <QCoreApplication>
#include <QEvent>

#include <set>

#include "display/list_geometry.h"
#include "display/list_panel.h"
#include "display/project_bar.h"

namespace vm::test {

ColumnTest::ColumnTest() {
    AppState& state = State();
    state.Screen = ScreenMeasures{W, H, W, H + 450};
    state.Settings.ListDocked = true;
    state.Settings.SlideProjects = 0;
    state.BringToFront = true;
    state.ImportantMarkColour = Rgb(255, 200, 0);
    state.UrgentMarkColour = Rgb(255, 50, 50);
    state.CompleteMarkColour = Rgb(50, 220, 50);
    state.SubjectList = {{"Maths", Navy, false}, {"Art", Yellow, false}};
    m_store.Write("Local Settings", std::string(3, '\0'));
    m_store.Write("Portable Settings", std::string(27, '\0'));

    m_menuBar = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_menuBar->resize(276, 21);
    m_display = std::make_unique<ListDisplay>(state, m_prompts, DisplayActions{});
    m_display->MenuBarWindow = m_menuBar.get();
}

ColumnTest::~ColumnTest() {
    // The display is destroyed before the menu bar window that its MenuBarWindow points at, and
    // the deferred deletions it leaves behind are run last.
    m_display.reset();
    m_menuBar.reset();
    FlushDeletes();
}

void ColumnTest::AddProjects(int count) {
    AppState& state = State();
    for (int i = 0; i < count; ++i) {
        ProjectRecord project;
        // IDs carry on from the list's size, so repeated calls still give unique IDs; within each
        // call the subject alternates by i, starting with Maths.
        project.ID = static_cast<std::int32_t>(state.ProjectList.size()) + 1;
        project.Title = "Project " + std::to_string(project.ID);
        project.Subject = i % 2 == 0 ? "Maths" : "Art";
        project.DueDate = 40000 + i;
        project.DaysToGo = 30 + i; // too far off to flash
        state.ProjectList.push_back(project);
    }
}

void ColumnTest::Build() {
    AppState& state = State();
    state.DisplayOrder.clear();
    // Display order is the identity, so row r shows project r, which ExpectBarsOnTheRowsInSight
    // relies on.
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i)
        state.DisplayOrder.push_back(static_cast<std::int32_t>(i));
    state.DisplayCount = static_cast<std::int32_t>(state.DisplayOrder.size());
    m_display->BuildList();
}

std::vector<ProjectBar*> ColumnTest::LiveBars() const {
    std::vector<ProjectBar*> bars;
    // An entry of Bars() can be null once its bar is gone, so only live bars are returned.
    for (const auto& bar : m_display->Bars()) {
        if (bar)
            bars.push_back(bar.data());
    }
    return bars;
}

std::size_t ColumnTest::ExpectBarsOnTheRowsInSight() {
    FlushDeletes();
    const ListPanel& panel = m_display->Panel();
    const std::int32_t offset = panel.RowOffset();
    std::set<std::int32_t> rows;
    for (ProjectBar* bar : LiveBars()) {
        // A bar's origin must fall on a whole row, and its top must be that row moved by the
        // panel's row offset.
        const std::int32_t row = bar->Origin() / BarHeight;
        EXPECT_EQ(bar->Origin(), row * BarHeight);
        EXPECT_TRUE(rows.insert(row).second) << "two bars on row " << row;
        EXPECT_EQ(bar->ProjectIndex(), State().DisplayOrder[static_cast<std::size_t>(row)]);
        EXPECT_EQ(bar->TopTwips(), offset + row * BarHeight) << row;
        EXPECT_TRUE(bar->isVisible()) << row;
    }
    const RowRange sight = VisibleRows(offset, panel.HeightTwips(), m_display->BarCount);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(sight.Last - sight.First + 1));
    if (!rows.empty()) {
        EXPECT_EQ(*rows.begin(), sight.First);
        EXPECT_EQ(*rows.rbegin(), sight.Last);
        // The first and the last row meet the panel.
        EXPECT_GT(offset + (sight.First + 1) * BarHeight, 0);
        EXPECT_LT(offset + sight.Last * BarHeight, panel.HeightTwips());
    }
    return rows.size();
}

void ColumnTest::FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage ColumnTest::Grab(QWidget& widget) {
    return widget.grab().toImage();
}

} // namespace vm::test
