"""Reads the sample export with python3-icalendar and checks every event and to-do."""
import datetime
import subprocess
import sys

import icalendar

EXPECTED = {
    "project-1.store-7f3a@vellumark": ("Essay 2, first draft; 2,000 words",
                                       datetime.date(2027, 3, 15), "History",
                                       "Sources: library\nAsk Ms Ørsted, room 4; bring notes"),
    "project-2.store-7f3a@vellumark": ("Lab report", datetime.date(2027, 3, 31), "Chemistry",
                                       None),
    "project-3.store-7f3a@vellumark": ("Vocabulary quiz", datetime.date(2027, 3, 4), "Français",
                                       "Chapitre 3"),
    "project-6.store-7f3a@vellumark": (
        "A very long title that goes on well beyond the seventy-five octets a calendar line "
        "may hold", datetime.date(2027, 12, 31), "Chemistry", "One\nTwo\nThree"),
}


def categories(component):
    value = component.get("CATEGORIES")
    if value is None:
        return []
    values = value if isinstance(value, list) else [value]
    return [str(c) for v in values for c in v.cats]


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout
    for line in text.split(b"\r\n")[:-1]:
        assert len(line) <= 75, line
        assert b"\n" not in line, line
    calendar = icalendar.Calendar.from_ical(text)
    events = {str(c["UID"]): c for c in calendar.walk("VEVENT")}
    todos = {str(c["UID"]): c for c in calendar.walk("VTODO")}
    assert set(events) == set(EXPECTED), sorted(events)
    assert set(todos) == set(EXPECTED), sorted(todos)
    for uid, (summary, due, subject, notes) in EXPECTED.items():
        event, todo = events[uid], todos[uid]
        for component in (event, todo):
            assert str(component["SUMMARY"]) == summary, (uid, component["SUMMARY"])
            assert categories(component) == [subject], (uid, categories(component))
            description = component.get("DESCRIPTION")
            assert (None if description is None else str(description)) == notes, (uid, description)
            assert "DTSTAMP" in component, uid
        start = event["DTSTART"].dt
        end = event["DTEND"].dt
        assert type(start) is datetime.date and start == due, (uid, start)
        assert type(end) is datetime.date and end == due + datetime.timedelta(days=1), (uid, end)
        assert type(todo["DUE"].dt) is datetime.date and todo["DUE"].dt == due, uid
    rule = events["project-3.store-7f3a@vellumark"].get("RRULE")
    assert rule is not None and rule["FREQ"] == ["WEEKLY"], rule
    assert events["project-1.store-7f3a@vellumark"].get("RRULE") is None
    print("read back", len(events), "events and", len(todos), "to-dos")


if __name__ == "__main__":
    main()
