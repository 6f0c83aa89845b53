// Writes to-dos as the task list synchronisation writes them, one calendar after another,
// for the script that reads them back with another iCalendar reader: the sample projects
// as new tasks, then another client's task after an edit of its title here.
#include <cstdio>

#include "calendar/calendar_writer.h"
#include "calendar/task_mapping.h"
#include "tests/calendar/sample_projects.h"

namespace {

constexpr const char* OtherClientsTask =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Phone//EN\r\n"
    "BEGIN:VTODO\r\nUID:phone-1@example.org\r\nDTSTAMP:20270101T000000Z\r\n"
    "SUMMARY:Lab report\r\nDUE;VALUE=DATE:20270315\r\nCATEGORIES:Chemistry,Home\r\n"
    "LOCATION:Room 4\\, science block\r\nX-OTHER-CLIENT;X-SHADE=red:keep\\, this\r\n"
    "PRIORITY:3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Hand it in\r\n"
    "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

} // namespace

int main() {
    std::string out;
    for (vm::ProjectRecord project : vm::test::SampleProjects()) {
        if (project.Class == vm::ProjectClass::Removed)
            continue;
        out += vm::WriteTask(project, vm::ProjectUid(project.ID, "store-7f3a"), "", 1'800'000'000);
    }
    vm::ProjectRecord edited = vm::ReadTask(OtherClientsTask).Project;
    edited.Title = "Lab report, final; Ørsted's method";
    out += vm::WriteTask(edited, "phone-1@example.org", OtherClientsTask, 1'800'000'000);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
