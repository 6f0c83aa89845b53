// Reading and merging a school's calendar feed of 2,000 events: the first refresh into an
// empty store, and a later refresh of the same feed into the store it made. Run:
//   build/bench/bench/bench_calendar_feed
// Each should stay under 0.3 s (300 ms).
#include "calendar/calendar_reader.h"
#include "core/app_state.h"
#include "core/dates/day_number.h"
#include "core/feeds/feed_refresh.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Events = 2000;
const std::int32_t Today = vm::DayNumber(2027, 3, 1);

// A Canvas-like feed: timed deadlines in UTC over the next months, a course in each summary,
// a description and a link, every tenth a weekly series.
std::string Feed() {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Feed//EN\r\n";
    for (int i = 0; i < Events; ++i) {
        const vm::CivilDate day = vm::DateOfDayNumber(Today + i % 200);
        char date[32];
        std::snprintf(date, sizeof date, "%04d%02d%02dT235900Z", day.Year, day.Month, day.Day);
        text += "BEGIN:VEVENT\r\nUID:event-assignment-" + std::to_string(i) +
                "\r\nDTSTAMP:20270228T101010Z\r\nDTSTART:" + date + "\r\nDTEND:" + date +
                "\r\nSUMMARY:Assignment " + std::to_string(i) + " [COURSE" +
                std::to_string(i % 12) +
                "]\r\nDESCRIPTION:Read chapters three and four\\, then write a summary of "
                "each.\r\nURL:https://school.example/courses/" +
                std::to_string(i % 12) + "/assignments/" + std::to_string(i) + "\r\n";
        if (i % 10 == 0)
            text += "RRULE:FREQ=WEEKLY\r\n";
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

const std::vector<vm::Colour> Palette{vm::Rgb(255, 0, 0),   vm::Rgb(0, 255, 0),
                                      vm::Rgb(0, 0, 255),   vm::Rgb(255, 255, 0),
                                      vm::Rgb(255, 0, 255), vm::Rgb(0, 255, 255)};

void Refresh(vm::AppState& state, std::vector<vm::FeedLink>& links, vm::FeedSettings& feed,
             const std::string& text) {
    const vm::CalendarRead read = vm::ReadCalendar(text, Today);
    vm::ApplyFeedChanges(state, feed.Address,
                         vm::PlanFeedRefresh({feed, read.Entries, state.ProjectList,
                                              state.SubjectList, links, Today, Palette}),
                         links);
    feed.LastRefresh = 1;
}

void BM_FirstRefresh(benchmark::State& bench) {
    const std::string text = Feed();
    for (auto _ : bench) {
        vm::AppState state;
        std::vector<vm::FeedLink> links;
        vm::FeedSettings feed;
        feed.Address = "https://school.example/feed.ics";
        feed.PerCourse = true;
        Refresh(state, links, feed, text);
        benchmark::DoNotOptimize(state.ProjectList.data());
    }
}
BENCHMARK(BM_FirstRefresh)->Unit(benchmark::kMillisecond);

void BM_LaterRefresh(benchmark::State& bench) {
    const std::string text = Feed();
    vm::AppState state;
    std::vector<vm::FeedLink> links;
    vm::FeedSettings feed;
    feed.Address = "https://school.example/feed.ics";
    feed.PerCourse = true;
    Refresh(state, links, feed, text);
    for (auto _ : bench) {
        Refresh(state, links, feed, text);
        benchmark::DoNotOptimize(state.ProjectList.data());
    }
}
BENCHMARK(BM_LaterRefresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
