// Time to build the view by due dates for 100 and 1,000 projects on a real display, and
// to lay it out alone. Run through bench/bench_due_date_map.sh, which starts Xvfb. The
// 1,000-project map should take under ten times as long as the 100-project one.
#include "core/app_state.h"
#include "display/due_date_map.h"
#include "display/due_date_map_rules.h"
#include "display/list_display.h"
#include "tests/support/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QWidget>

namespace {

constexpr std::int32_t Today = 46000;

// Projects due over the next half year, a few on each day.
void FillStore(vm::AppState& state, std::int64_t count) {
    state.Screen.FullScreenWorkWidth = 1280 * vm::TwipsPerPixel;
    state.Screen.MaximisedHeight = 1024 * vm::TwipsPerPixel;
    state.SubjectList = {{"Maths", vm::Rgb(40, 90, 200), false},
                         {"History", vm::Rgb(230, 200, 60), false}};
    for (std::int64_t i = 0; i < count; ++i) {
        vm::ProjectRecord project;
        project.ID = static_cast<std::int32_t>(i + 1);
        project.Title = "Project " + std::to_string(i);
        project.Subject = i % 2 == 0 ? "Maths" : "History";
        project.DueDate = Today + static_cast<std::int32_t>((i * 7) % 180);
        project.Weighting = static_cast<std::int32_t>(i % 100);
        state.ProjectList.push_back(project);
    }
}

void ShowMap(benchmark::State& bench) {
    vm::AppState state;
    FillStore(state, bench.range(0));
    state.ViewMode = vm::ViewMode::DueDates;
    vm::ScriptedPromptService prompts;
    vm::ListDisplay display(state, prompts, {});
    QWidget menuBar(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    menuBar.resize(276, 21);
    display.MenuBarWindow = &menuBar;
    for (auto _ : bench) {
        vm::ShowDueDateMap(display, Today);
        QApplication::processEvents(); // map and paint what was built, delete the old bars
    }
}

void LayOut(benchmark::State& bench) {
    std::vector<std::int32_t> days;
    for (std::int64_t i = 0; i < bench.range(0); ++i)
        days.push_back(static_cast<std::int32_t>((i * 7) % 180));
    std::sort(days.begin(), days.end());
    const vm::ScreenMeasures screen{1280 * 15, 1024 * 15, 1280 * 15, 1024 * 15, 0, 0};
    for (auto _ : bench)
        benchmark::DoNotOptimize(vm::LayOutDueDateMap(days, 0, 179, screen));
}

} // namespace

BENCHMARK(ShowMap)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LayOut)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
