"""Reads the sample to-dos with python3-icalendar and checks every property they carry."""
import datetime
import subprocess
import sys

import icalendar

UID = "project-{}.store-7f3a@vellumark"
# summary, due, subject, notes, priority, percent, status, rule
EXPECTED = {
    UID.format(1): ("Essay 2, first draft; 2,000 words", datetime.date(2027, 3, 15), "History",
                    "Sources: library\nAsk Ms Ørsted, room 4; bring notes", None, None, None, None),
    UID.format(2): ("Lab report", datetime.date(2027, 3, 31), "Chemistry", None, None, None, None,
                    None),
    UID.format(3): ("Vocabulary quiz", datetime.date(2027, 3, 4), "Français", "Chapitre 3", 5,
                    None, None, "WEEKLY"),
    UID.format(4): ("Handed in already", datetime.date(2027, 3, 20), "History", None, None, 100,
                    None, None),
    UID.format(5): ("Delivered already", datetime.date(2027, 3, 21), "History", None, None, 100,
                    "COMPLETED", None),
    UID.format(6): ("A very long title that goes on well beyond the seventy-five octets a "
                    "calendar line may hold", datetime.date(2027, 12, 31), "Chemistry",
                    "One\nTwo\nThree", None, None, None, None),
}


def categories(component):
    value = component.get("CATEGORIES")
    if value is None:
        return []
    values = value if isinstance(value, list) else [value]
    return [str(c) for v in values for c in v.cats]


def optional(component, name, convert):
    value = component.get(name)
    return None if value is None else convert(value)


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True).stdout
    for line in text.split(b"\r\n")[:-1]:
        assert len(line) <= 75, line
        assert b"\n" not in line, line
    calendars = icalendar.Calendar.from_ical(text, multiple=True)
    todos = {}
    for calendar in calendars:
        found = calendar.walk("VTODO")
        assert len(found) == 1, calendar
        todos[str(found[0]["UID"])] = found[0]
    other = todos.pop("phone-1@example.org")
    assert set(todos) == set(EXPECTED), sorted(todos)
    for uid, (summary, due, subject, notes, priority, percent, status, rule) in EXPECTED.items():
        todo = todos[uid]
        assert str(todo["SUMMARY"]) == summary, (uid, todo["SUMMARY"])
        assert type(todo["DUE"].dt) is datetime.date and todo["DUE"].dt == due, (uid, todo["DUE"])
        assert categories(todo) == [subject], (uid, categories(todo))
        assert optional(todo, "DESCRIPTION", str) == notes, (uid, todo.get("DESCRIPTION"))
        assert optional(todo, "PRIORITY", int) == priority, (uid, todo.get("PRIORITY"))
        assert optional(todo, "PERCENT-COMPLETE", int) == percent, uid
        assert optional(todo, "STATUS", str) == status, (uid, todo.get("STATUS"))
        assert (status == "COMPLETED") == ("COMPLETED" in todo), uid
        assert optional(todo, "RRULE", lambda r: r["FREQ"][0]) == rule, (uid, todo.get("RRULE"))
        for name in ("DTSTAMP", "LAST-MODIFIED"):
            assert todo[name].dt == datetime.datetime(2027, 1, 15, 8, tzinfo=datetime.timezone.utc)
    # Another client's task, its title edited here: what Vellumark does not know is intact.
    assert str(other["SUMMARY"]) == "Lab report, final; Ørsted's method", other["SUMMARY"]
    assert categories(other) == ["Chemistry", "Home"], categories(other)
    assert str(other["LOCATION"]) == "Room 4, science block", other["LOCATION"]
    assert str(other["X-OTHER-CLIENT"]) == "keep, this", other["X-OTHER-CLIENT"]
    assert other["X-OTHER-CLIENT"].params["X-SHADE"] == "red"
    assert int(other["PRIORITY"]) == 3
    alarms = other.walk("VALARM")
    assert len(alarms) == 1 and str(alarms[0]["DESCRIPTION"]) == "Hand it in", alarms
    print("read back", len(todos) + 1, "to-dos")


if __name__ == "__main__":
    main()
