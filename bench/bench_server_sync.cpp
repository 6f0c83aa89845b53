// Planning a synchronisation with a task list of 1,000 tasks: the first one, where a store of
// 1,000 projects meets a list of 1,000 tasks another client made (everything goes both ways),
// one where nothing changed, and one where the server changed every task. Run:
//   build/bench/bench/bench_server_sync
// The first should stay well under a second (the whole first sync has 10 s, most of it for
// the network); the one without changes under 50 ms.
#include "calendar/server_sync.h"
#include "calendar/task_mapping.h"
#include "core/dates/day_number.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int Count = 1000;
const std::int32_t Today = vm::DayNumber(2027, 3, 1);
constexpr std::time_t Now = 1'803'000'000;

vm::StoreLists Store() {
    vm::StoreLists lists;
    for (int i = 0; i < 12; ++i)
        lists.Subjects.push_back({"Subject " + std::to_string(i), i * 1000, false, false});
    for (int i = 0; i < Count; ++i) {
        vm::ProjectRecord project;
        project.ID = lists.NextProjectID++;
        project.Title = "Project " + std::to_string(i) + ", part two; with notes";
        project.Subject = "Subject " + std::to_string(i % 12);
        project.DueDate = Today + i % 200;
        project.Notes = "Read chapters three and four|then write a summary of each";
        project.Class = static_cast<vm::ProjectClass>(i % 4);
        project.Weighting = i % 50;
        lists.Projects.push_back(project);
    }
    return lists;
}

// Tasks as a phone app writes them, with an alarm and properties of its own.
std::vector<vm::ServerTask> PhoneTasks() {
    std::vector<vm::ServerTask> tasks;
    for (int i = 0; i < Count; ++i) {
        const vm::CivilDate day = vm::DateOfDayNumber(Today + i % 200);
        char due[32];
        std::snprintf(due, sizeof due, "%04d%02d%02dT170000Z", day.Year, day.Month, day.Day);
        const std::string uid = "phone-task-" + std::to_string(i) + "@example.org";
        tasks.push_back(
            {"/dav/calendars/ann/tasks/" + uid + ".ics", "\"p" + std::to_string(i) + "\"",
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
                 "\r\nDTSTAMP:20270228T101010Z\r\nSUMMARY:Phone task " + std::to_string(i) +
                 "\r\nDUE:" + due + "\r\nCATEGORIES:Subject " + std::to_string(i % 15) +
                 "\r\nPRIORITY:" + std::to_string(i % 10) +
                 "\r\nX-PHONE-COLOUR:#ff0000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                 "DESCRIPTION:Due\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\nEND:VTODO\r\n"
                 "END:VCALENDAR\r\n"});
    }
    return tasks;
}

// The server after the first synchronisation's writes, and the state that recorded them.
struct Agreed {
    vm::StoreLists Lists;
    std::vector<vm::ServerTask> Tasks;
    vm::ServerSyncState State;
};

Agreed FirstSync() {
    Agreed agreed;
    const vm::ParsedStore here{Store(), {}};
    agreed.Tasks = PhoneTasks();
    vm::ServerSyncPlan plan =
        vm::PlanServerSync({}, here, agreed.Tasks, "store-bench", Today, {Now, {}});
    int etag = 0;
    for (vm::ServerWrite write : plan.Writes) {
        write.Href = "/dav/calendars/ann/tasks/" + write.Href;
        const std::string tag = "\"w" + std::to_string(++etag) + "\"";
        agreed.Tasks.push_back({write.Href, tag, write.Text});
        vm::RecordWrite(plan.Next, write, tag);
    }
    agreed.Lists = plan.Local.Lists;
    agreed.State = plan.Next;
    return agreed;
}

void BM_FirstSync(benchmark::State& bench) {
    const vm::ParsedStore here{Store(), {}};
    const std::vector<vm::ServerTask> there = PhoneTasks();
    for (auto _ : bench) {
        vm::ServerSyncPlan plan =
            vm::PlanServerSync({}, here, there, "store-bench", Today, {Now, {}});
        benchmark::DoNotOptimize(plan.Writes.data());
    }
}
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond);

void BM_NothingChanged(benchmark::State& bench) {
    const Agreed agreed = FirstSync();
    const vm::ParsedStore here{agreed.Lists, {}};
    for (auto _ : bench) {
        vm::ServerSyncPlan plan =
            vm::PlanServerSync(agreed.State, here, agreed.Tasks, "store-bench", Today, {Now, {}});
        if (!plan.Writes.empty() || plan.LocalChanged)
            bench.SkipWithError("an agreed state still plans changes");
        benchmark::DoNotOptimize(plan.Writes.data());
    }
}
BENCHMARK(BM_NothingChanged)->Unit(benchmark::kMillisecond);

void BM_EveryTaskChangedThere(benchmark::State& bench) {
    const Agreed agreed = FirstSync();
    std::vector<vm::ServerTask> changed = agreed.Tasks;
    for (vm::ServerTask& task : changed)
        task.ETag += "x";
    const vm::ParsedStore here{agreed.Lists, {}};
    for (auto _ : bench) {
        vm::ServerSyncPlan plan =
            vm::PlanServerSync(agreed.State, here, changed, "store-bench", Today, {Now, {}});
        benchmark::DoNotOptimize(plan.Writes.data());
    }
}
BENCHMARK(BM_EveryTaskChangedThere)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
