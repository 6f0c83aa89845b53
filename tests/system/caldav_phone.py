#!/usr/bin/python3
"""A second, independent CalDAV client standing in for the student's phone.

caldav_phone.py URL USER PASSWORD LIST COMMAND [ARGUMENT...]
  make                      makes the task list LIST (a path such as /ada/tasks/)
  add UID SUMMARY DUE [CATEGORY]   a new task, DUE as YYYYMMDD, with an alarm and a property of
                            the phone's own that the other client must keep
  summary UID TEXT          renames a task
  due UID YYYYMMDD          moves a task's due date
  complete UID              marks a task done (STATUS:COMPLETED, COMPLETED)
  delete UID                deletes a task
  list                      one line per task: UID|SUMMARY|DUE|STATUS|CATEGORIES|X-PHONE-COLOUR
  raw UID                   the task's whole text
"""
import sys

import caldav


def find(tasks, uid):
    for task in tasks.todos(include_completed=True):
        if task.icalendar_component.get("UID") == uid:
            return task
    sys.exit("no task " + uid)


def main():
    url, user, password, path, command, *rest = sys.argv[1:]
    client = caldav.DAVClient(url, username=user, password=password)
    if command == "make":
        principal = client.principal()
        principal.make_calendar(name="Phone tasks", cal_id=path.strip("/").split("/")[-1],
                                supported_calendar_component_set=["VTODO"])
        return
    tasks = caldav.Calendar(client=client, url=url.rstrip("/") + path)
    if command == "add":
        uid, summary, due = rest[:3]
        category = "CATEGORIES:%s\r\n" % rest[3] if len(rest) > 3 else ""
        tasks.save_todo(ical=(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//Tasks//EN\r\nBEGIN:VTODO\r\n"
            "UID:%s\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE;VALUE=DATE:%s\r\n%s"
            "X-PHONE-COLOUR:teal\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Due\r\n"
            "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
            % (uid, summary, due, category))
    elif command in ("summary", "due"):
        task = find(tasks, rest[0])
        component = task.icalendar_component
        if command == "summary":
            component["SUMMARY"] = rest[1]
        else:
            import datetime
            del component["DUE"]
            component.add("DUE", datetime.datetime.strptime(rest[1], "%Y%m%d").date())
        task.save()
    elif command == "complete":
        find(tasks, rest[0]).complete()
    elif command == "delete":
        find(tasks, rest[0]).delete()
    elif command == "list":
        for task in tasks.todos(include_completed=True):
            c = task.icalendar_component
            due = c.get("DUE")
            categories = c.get("CATEGORIES")
            if categories is not None:
                categories = ",".join(str(x) for x in categories.cats)
            print("|".join([str(c.get("UID")), str(c.get("SUMMARY")),
                            due.to_ical().decode() if due is not None else "",
                            str(c.get("STATUS", "")), categories or "",
                            str(c.get("X-PHONE-COLOUR", ""))]))
    elif command == "raw":
        print(find(tasks, rest[0]).data)
    else:
        sys.exit("unknown command " + command)


main()
