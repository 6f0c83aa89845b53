#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

namespace vm {

class CalDavClient;

// A task of the list as the server holds it now. Text is empty when the task is the one
// known from last time (same href and ETag), so that it was not fetched again.
struct ListedTask {
    QString Href; // path only, as the server gave it
    std::string ETag;
    QByteArray Text;
};

struct TaskListRead {
    QString Problem; // empty when the list was read
    bool CertificateProblem = false;
    bool Unauthorized = false;
    bool Unchanged = false;        // the server said nothing changed since the token
    std::string SyncToken;         // the server's new token; empty without sync-collection
    std::vector<ListedTask> Tasks; // every task in the list now
    int Requests = 0;
};

// Reads which tasks the list holds now, fetching only those that are new or changed since
// known: with sync-collection from the token where the server has it (a list without
// changes costs that one request), else the ETags of every member through PROPFIND; then
// calendar-multiget of the changed ones in batches.
void ReadTaskList(CalDavClient& client, const QUrl& list, const std::string& syncToken,
                  const std::vector<ListedTask>& known,
                  std::function<void(const TaskListRead& read)> done);

} // namespace vm
