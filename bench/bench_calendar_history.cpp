// Time to draw one calendar month with 1,000 projects in the store (goal: under 16 ms, one
// frame), and to open the history with 10,000 delivered projects (goal: under 0.5 s).
// Runs on Qt's offscreen platform: both draw into memory or fill a list.
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/store/data_files.h"
#include "dialogs/calendar_window.h"
#include "dialogs/editing_context.h"
#include "dialogs/history_window.h"
#include "tests/support/scripted_prompts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// 1,000 projects over one year from the month drawn, so that the month holds about 85 of
// them (several days with four and more), with titles long enough to need cutting.
void DrawMonth(benchmark::State& bench) {
    vm::AppState state;
    state.SubjectList = {{"Maths", vm::Rgb(40, 90, 200), false},
                         {"History", vm::Rgb(230, 200, 60), false},
                         {"Art", vm::Rgb(20, 20, 90), true}};
    const std::int32_t first = vm::DayNumber(2026, 3, 1);
    for (std::int32_t i = 0; i < bench.range(0); ++i) {
        vm::ProjectRecord project;
        project.ID = i + 1;
        project.Title = "Assignment " + std::to_string(i) + " on the longer reading list";
        project.Subject = i % 3 == 0 ? "Maths" : (i % 3 == 1 ? "History" : "Art");
        project.DueDate = first + (i * 7) % 365;
        project.Class = i % 10 == 0 ? vm::ProjectClass::Delivered : vm::ProjectClass::Normal;
        state.ProjectList.push_back(project);
    }
    vm::CalendarWindow calendar(state, [first] { return first + 10; });
    for (auto _ : bench)
        calendar.DrawMonth(first);
}

// Opening the history: reading Completed.txt, sorting and filling the list.
void OpenHistory(benchmark::State& bench) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("vellumark-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder / "Completed.txt", std::ios::binary);
        for (std::int32_t i = 0; i < bench.range(0); ++i) {
            vm::ProjectRecord entry;
            entry.ID = i;
            entry.Title = "Delivered assignment " + std::to_string(i);
            entry.Subject = "Biology";
            entry.DueDate = 40000 + (i * 7919) % 5000; // many dates twice, out of order
            entry.Class = vm::ProjectClass::Delivered;
            entry.Weighting = i % 5 == 0 ? vm::WeightingUnknown : i % 100;
            entry.Notes = "Handed in at the office|Marked";
            file << vm::ProjectLine(entry) << "\r\n";
        }
    }
    vm::AppState state;
    state.DataFolder = folder;
    vm::ScriptedPromptService prompts;
    vm::EditingContext context{state, prompts, {}, {}, {}, nullptr};
    vm::HistoryWindow window(context, [](const vm::FileError&) {});
    for (auto _ : bench) {
        window.Display();
        QApplication::processEvents(); // lay out and paint what was filled
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(DrawMonth)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
