// Load, order and save times of stores with 1,000, 10,000 and 100,000 projects, next to the
// time of merely reading the same Projects.txt line by line. Run:
//   build/bench/bench/bench_data_store
// The load should stay within three times the plain read, and ordering well under the load.
#include "core/app_state.h"
#include "core/list/display_order.h"
#include "core/store/data_files.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A temporary data folder holding a store of the given size, made once per size.
fs::path StoreOf(std::int64_t projects) {
    const fs::path folder =
        fs::temp_directory_path() / ("vellumark-bench-" + std::to_string(projects));
    // The folder name depends only on the size, so a store left by an earlier run is reused as it
    // stands; only Projects.txt is checked for, not the other files.
    if (fs::exists(folder / "Projects.txt"))
        return folder;
    fs::create_directories(folder);
    // A fixed seed gives the same sequence on every run, so each size always holds the same
    // projects.
    std::mt19937 random(42);
    std::ofstream out(folder / "Projects.txt", std::ios::binary);
    // The header line holds the project count plus one, e.g. " 1001 " for 1,000 projects, ahead of
    // the project lines.
    out << " " << projects + 1 << " \r\n";
    std::ofstream recurring(folder / "Recuring projects.txt", std::ios::binary);
    for (std::int64_t id = 1; id <= projects; ++id) {
        // Each line has an ID, a quoted title, a quoted subject among twelve, a day from 46000 to
        // 46399, a number from 0 to 3, one from 0 to 99, and quoted notes with a '|' in them.
        out << id << ",\"Project number " << id << "\",\"Subject " << random() % 12 << "\","
            << 46000 + random() % 400 << "," << random() % 4 << "," << random() % 100
            << ",\"Read chapters three and four|then write a summary\"\r\n";
        // Every tenth project gets a line here, e.g. 100 lines for 1,000 projects.
        if (id % 10 == 0)
            recurring << id << ",1\r\n";
    }
    std::ofstream subjects(folder / "Subjects.txt", std::ios::binary);
    // Twelve subjects, "Subject 0" to "Subject 11", match the values that random() % 12 can give
    // the projects above.
    for (int s = 0; s < 12; ++s)
        subjects << "\"Subject " << s << "\"," << s * 1000 << "\r\n";
    return folder;
}

vm::AppState StateOn(const fs::path& folder) {
    vm::AppState state;
    state.DataFolder = folder;
    return state;
}

// The baseline the load is compared to: lines are counted, nothing is parsed.
void PlainRead(benchmark::State& bench) {
    const fs::path file = StoreOf(bench.range(0)) / "Projects.txt";
    for (auto _ : bench) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

void Load(benchmark::State& bench) {
    const fs::path folder = StoreOf(bench.range(0));
    for (auto _ : bench) {
        // A fresh state on each pass, so every load builds its lists from empty; subjects are
        // loaded before projects.
        vm::AppState state = StateOn(folder);
        vm::LoadSubjects(state);
        vm::LoadProjects(state);
        benchmark::DoNotOptimize(state.ProjectList.data());
    }
}

void Order(benchmark::State& bench) {
    // The store is loaded once, outside the loop, so only the ordering is timed.
    vm::AppState state = StateOn(StoreOf(bench.range(0)));
    vm::LoadSubjects(state);
    vm::LoadProjects(state);
    for (auto _ : bench) {
        // Declared inside the loop, so each pass starts from the same values; 46100 lies within
        // the store's due days of 46000 to 46399.
        std::int32_t reference = 46100, latest = 0, earliest = 0;
        vm::ComputeDaysToGo(state, reference, latest, earliest, 46100);
        // Passes the project count less one, e.g. 9,999 for 10,000 projects.
        vm::BuildDisplayOrder(state, static_cast<std::int32_t>(state.ProjectList.size()) - 1);
        benchmark::DoNotOptimize(state.DisplayOrder.data());
    }
}

void Save(benchmark::State& bench) {
    const fs::path source = StoreOf(bench.range(0));
    const fs::path target = fs::temp_directory_path() / "vellumark-bench-save";
    fs::create_directories(target);
    vm::AppState state = StateOn(source);
    vm::LoadProjects(state);
    // Saving goes to a separate folder, so the cached store that later runs reuse is never
    // overwritten.
    state.DataFolder = target;
    for (auto _ : bench)
        benchmark::DoNotOptimize(vm::SaveProjects(state));
}

} // namespace

// Each benchmark runs at the three sizes, and each size is handed to StoreOf as the project count.
BENCHMARK(PlainRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Order)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
