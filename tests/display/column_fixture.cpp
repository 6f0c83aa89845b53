#include "column_fixture.h"

#include <QCoreApplication>
#include <QEvent>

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
    m_display.reset();
    m_menuBar.reset();
    FlushDeletes();
}

void ColumnTest::AddProjects(int count) {
    AppState& state = State();
    for (int i = 0; i < count; ++i) {
        ProjectRecord project;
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
    for (std::size_t i = 0; i < state.ProjectList.size(); ++i)
        state.DisplayOrder.push_back(static_cast<std::int32_t>(i));
    state.DisplayCount = static_cast<std::int32_t>(state.DisplayOrder.size());
    m_display->BuildList();
}

std::vector<ProjectBar*> ColumnTest::LiveBars() const {
    std::vector<ProjectBar*> bars;
    for (const auto& bar : m_display->Bars()) {
        if (bar)
            bars.push_back(bar.data());
    }
    return bars;
}

void ColumnTest::FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage ColumnTest::Grab(QWidget& widget) {
    return widget.grab().toImage();
}

} // namespace vm::test
