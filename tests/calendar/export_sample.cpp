// Writes the sample projects as a calendar to standard output, for the script that reads it
// back with another iCalendar reader.
#include <cstdio>

#include "calendar/calendar_writer.h"
#include "tests/calendar/sample_projects.h"

int main() {
    const std::string text =
        vm::WriteCalendar(vm::test::SampleProjects(), {"store-7f3a", "", 1'800'000'000});
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
