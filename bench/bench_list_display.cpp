// Time to build the column of bars for 100 and 1,000 projects on a real display. Run
// through bench/bench_list_display.sh, which starts Xvfb. Building 1,000 bars should take
// under ten times as long as building 100 (the build grows linearly).
#include "core/app_state.h"
#include "core/list/display_order.h"
#include "display/list_display.h"
#include "tests/support/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScreen>

namespace {

void BuildList(benchmark::State& bench) {
    vm::AppState state;
    state.Screen.FullScreenWorkWidth = 1280 * vm::TwipsPerPixel;
    state.Screen.MaximisedHeight = 800 * vm::TwipsPerPixel;
    state.SubjectList = {{"Maths", vm::Rgb(40, 90, 200), false},
                         {"History", vm::Rgb(230, 200, 60), false}};
    for (std::int64_t i = 0; i < bench.range(0); ++i) {
        vm::ProjectRecord project;
        project.ID = static_cast<std::int32_t>(i + 1);
        project.Title = "Project " + std::to_string(i);
        project.Subject = i % 2 == 0 ? "Maths" : "History";
        project.DueDate = 46000 + static_cast<std::int32_t>(i);
        project.Weighting = static_cast<std::int32_t>(i % 100);
        state.ProjectList.push_back(project);
    }
    std::int32_t reference = 45990, latest = 0, earliest = 0;
    vm::ComputeDaysToGo(state, reference, latest, earliest, 45990);
    vm::BuildDisplayOrder(state, static_cast<std::int32_t>(state.ProjectList.size()) - 1);

    vm::ScriptedPromptService prompts;
    vm::ListDisplay display(state, prompts, {});
    for (auto _ : bench) {
        display.BuildList();
        QApplication::processEvents(); // map and paint what was built
    }
}

} // namespace

BENCHMARK(BuildList)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
