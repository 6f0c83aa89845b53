/*
 * Writes the store's open projects as an iCalendar text that the reader can take back in. Each
 * project gives an event and a to-do that share a UID built from the project ID and the store ID,
 * and AddCommon gives both the same summary, categories and description. The calendar is owned by
 * a unique_ptr that frees it with icalcomponent_free. Each event and to-do is added to the
 * calendar and is not freed on its own.
 */
#include "calendar/calendar_writer.h"

#include <memory>

#include <libical/ical.h>

#include "calendar/ical_dates.h"

namespace vm {

namespace {

bool IsOpen(const ProjectRecord& project) {
    // Demonstration projects are left out along with the complete, delivered and removed ones.
    return !project.Demonstration && project.Class != ProjectClass::Complete &&
           project.Class != ProjectClass::Delivered && project.Class != ProjectClass::Removed;
}

// Stored notes keep line breaks as "|".
std::string DescriptionOf(std::string_view notes) {
    // Example: "Read ch. 3|Write summary" becomes two lines.
    std::string text(notes);
    for (char& c : text) {
        if (c == '|')
            c = '\n';
    }
    return text;
}

void AddCommon(icalcomponent* component, const ProjectRecord& project, const std::string& uid,
               std::time_t stamp) {
    icalcomponent_add_property(component, icalproperty_new_uid(uid.c_str()));
    // DTSTAMP is the export time in UTC, the same for every component of one file.
    icalcomponent_add_property(component, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                              stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(component, icalproperty_new_summary(project.Title.c_str()));
    if (!project.Subject.empty())
        icalcomponent_add_property(component, icalproperty_new_categories(project.Subject.c_str()));
    if (!project.Notes.empty()) {
        const std::string description = DescriptionOf(project.Notes);
        icalcomponent_add_property(component, icalproperty_new_description(description.c_str()));
    }
}

} // namespace

std::string ProjectUid(std::int32_t projectID, std::string_view storeID) {
    // Example: project 42 in store abc gives "project-42.abc@vellumark". The store ID keeps
    // project 42 of one store apart from project 42 of another.
    return "project-" + std::to_string(projectID) + "." + std::string(storeID) + "@vellumark";
}

std::string WriteCalendar(const std::vector<ProjectRecord>& projects,
                          const CalendarExport& options) {
    icalerror_set_errors_are_fatal(0);
    const std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Harrowmere//Vellumark//EN"),
                            icalproperty_new_calscale("GREGORIAN"), nullptr),
        icalcomponent_free);
    for (const ProjectRecord& project : projects) {
        // The subject filter is an exact match.
        if (!IsOpen(project) || (!options.Subject.empty() && project.Subject != options.Subject))
            continue;
        const std::string uid = ProjectUid(project.ID, options.StoreID);

        icalcomponent* event = icalcomponent_new_vevent();
        AddCommon(event, project, uid, options.Stamp);
        icalcomponent_add_property(event, icalproperty_new_dtstart(IcalDateOf(project.DueDate)));
        // An all-day DTEND is exclusive, so the end is the day after the due date; the reader
        // takes that day off again and gets the due day back.
        icalcomponent_add_property(event, icalproperty_new_dtend(IcalDateOf(project.DueDate + 1)));
        icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (const char* rule = RecurrenceRuleText(project.Recurrence))
            icalcomponent_add_property(
                event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule)));
        icalcomponent_add_component(calendar.get(), event);

        icalcomponent* todo = icalcomponent_new_vtodo();
        AddCommon(todo, project, uid, options.Stamp);
        icalcomponent_add_property(todo, icalproperty_new_due(IcalDateOf(project.DueDate)));
        icalcomponent_add_component(calendar.get(), todo);
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    // A null text gives an empty string; the buffer is the caller's to free.
    std::string result = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return result;
}

} // namespace vm
