#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

namespace vm {

class CalDavClient;

// A task list the server offers the user.
struct TaskListChoice {
    QUrl Address;
    QString Name; // its display name, or the last part of its path
};

struct DiscoveryResult {
    QString Problem; // empty when the server answered as a calendar server
    bool CertificateProblem = false;
    QUrl Home;                         // where new lists are made
    std::vector<TaskListChoice> Lists; // the collections that can hold tasks
};

// Finds the user's task lists from the address the student typed: the server's
// /.well-known/caldav (a redirect followed only on the same host), the user's principal,
// its calendar-home-set, and there the calendars whose component set holds VTODO (or names
// none). An address that is itself a task list is offered as one.
void DiscoverTaskLists(CalDavClient& client, const QUrl& server,
                       std::function<void(const DiscoveryResult& result)> done);

// Makes a new task list called name in home (MKCALENDAR of a VTODO collection). Hands over
// its address, or an empty one and the reason.
void MakeTaskList(CalDavClient& client, const QUrl& home, const QString& name,
                  std::function<void(const QUrl& list, const QString& problem)> done);

// The address of a new list under home for a name: "vellumark/" for "Vellumark".
QUrl NewListAddress(const QUrl& home, const QString& name);

// The address typed as a URL: "cloud.example.org" is taken as https.
QUrl ServerUrl(const QString& typed);

} // namespace vm
