/*
 * Keeps the project store and a CalDAV task list on a server in step. The timers, ProjectsChanged
 * and SyncNow all lead to Start, which reloads the account, gets a password through WithPassword,
 * loads the saved sync state and reads the list. Listed then plans a merge, writes and reloads the
 * local store, and hands the server writes to WriteNext and SendWrite. Finish records the result
 * and reruns if asked. m_running and m_again collapse overlapping requests into one extra run, and
 * m_passwordAsked limits prompting to once until SyncNow or TestConnection clears it. Tests and
 * list creation use m_testClient, so they never replace the client of a run under way.
 */
#include "app/server_sync_clock.h"

#include "app/server_sync_messages.h"
#include "core/app_state.h"
#include "core/backup/list_files.h"
#include "core/backup/sync_state.h"
#include "core/dates/day_number.h"
#include "core/files/text_file.h"
#include "dialogs/subject_palette.h"
#include "net/caldav_client.h"
#include "net/caldav_list_read.h"
#include "net/dav_xml.h"
#include "platform/prompt_service.h"
#include "platform/secret_store.h"

#include <chrono>
#include <ctime>

namespace vm {

namespace {

// The list's URL with the slash that makes names resolve inside it.
QUrl ListUrl(const std::string& address) {
    // Tolerant mode accepts addresses as typed. The trailing slash matters for URL resolution:
    // with path "/cal/tasks", resolving "a.ics" gives "/cal/a.ics", but with "/cal/tasks/" it
    // gives "/cal/tasks/a.ics".
    QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

// A task's href as a path from the server's root: the writes name new tasks inside the
// list ("<uid>.ics"), the server names them by their whole path.
std::string PathInList(const QUrl& list, const std::string& href) {
    // Both spellings end up as one path: with the list at "/cal/tasks/", "a.ics" and
    // "/cal/tasks/a.ics" both give "/cal/tasks/a.ics". A full URL of another host keeps only its
    // own path.
    return list.resolved(QUrl(QString::fromStdString(href), QUrl::TolerantMode))
        .path(QUrl::FullyEncoded)
        .toStdString();
}

// The state's tasks as the list reader knows them.
std::vector<ListedTask> KnownTasks(const ServerSyncState& state) {
    // Only the href and ETag are passed on; the text is left empty here, and Listed takes any text
    // the reader leaves empty from m_state by href.
    std::vector<ListedTask> known;
    known.reserve(state.Tasks.size());
    for (const ServerTask& task : state.Tasks)
        known.push_back({QString::fromStdString(task.Href), task.ETag, {}});
    return known;
}

// Writes the lists of the store that differ from lists; false (with error) when one fails.
std::optional<FileError> WriteStoreLists(const std::filesystem::path& folder,
                                         const ParsedStore& parsed, const StoreTexts& current,
                                         const StoreLists& lists) {
    // Each list file is written only when HoldsMergedList reports it does not already hold the
    // merged text. The first failing write ends the loop and returns its error, so files written
    // before it stay written.
    const StoreTexts texts = StoreTextsOf(lists);
    for (const ListFile& list : ListFiles) {
        if (HoldsMergedList(parsed, current, texts, list))
            continue;
        if (auto error =
                WriteFileAtomically(FindFileNoCase(folder, list.Name), *(texts.*list.Text)))
            return error;
    }
    return std::nullopt;
}

} // namespace

ServerSyncClock::ServerSyncClock(ServerSyncServices services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {
    // A single-shot timer restarted before it fires starts its wait again, so a burst of edits at
    // ServerSyncDelayMs apart or less leads to one Start.
    m_soon.setSingleShot(true);
    connect(&m_soon, &QTimer::timeout, this, &ServerSyncClock::Start);
    // The repeating interval is coarse because a periodic synchronisation has no need of exact
    // timing.
    m_interval.setTimerType(Qt::VeryCoarseTimer);
    m_interval.setInterval(ServerSyncIntervalMs);
    connect(&m_interval, &QTimer::timeout, this, &ServerSyncClock::Start);
}

ServerSyncClock::~ServerSyncClock() {
    // Both clients' pending requests are cancelled before the clock goes away, since their answers
    // call back into it.
    if (m_client)
        m_client->CancelAll();
    if (m_testClient)
        m_testClient->CancelAll();
}

std::filesystem::path ServerSyncClock::StateFolder() const {
    return m_services.State.DataFolder / ServerStateFolderName;
}

void ServerSyncClock::ProjectsChanged(bool loaded) {
    // Set only while Listed reloads the store, so the reload a synchronisation causes does not
    // schedule another one.
    if (m_applying)
        return;
    if (loaded && !m_loadedOnce) {
        // The store has just been loaded at start: the first synchronisation once the event
        // loop runs, then the interval.
        m_loadedOnce = true;
        m_account = LoadServerAccount(m_services.State.DataFolder);
        m_interval.start();
        m_soon.start(0);
        return;
    }
    // Later calls, including later reloads with loaded true, only restart the delay, and only for
    // a configured account.
    if (!m_account.Configured())
        return;
    m_soon.start(ServerSyncDelayMs);
}

void ServerSyncClock::SyncNow() {
    // Asked for: a password refused or not given before may be asked once more. A problem
    // already told is not told again (the options page shows each result).
    m_passwordAsked = false;
    m_soon.start(0);
}

std::optional<FileError> ServerSyncClock::UseAccount(const ServerAccount& account,
                                                     const std::optional<QString>& password) {
    // The last result is carried over only when server, user and list are unchanged; a new account
    // starts with none.
    ServerAccount kept = account;
    if (kept.Address == m_account.Address && kept.UserName == m_account.UserName &&
        kept.ListAddress == m_account.ListAddress) {
        kept.LastSync = m_account.LastSync;
        kept.LastResult = m_account.LastResult;
    }
    // An empty password leaves any stored one in place.
    if (password && !password->isEmpty())
        m_services.Secrets.Keep(QString::fromStdString(kept.Address),
                                QString::fromStdString(kept.UserName), *password);
    m_account = kept;
    // Cleared so that the first problem with the new account is told even if it matches the old
    // one's.
    m_reported.clear();
    return SaveServerAccount(m_services.State.DataFolder, kept);
}

void ServerSyncClock::WithPassword(CalDavClient& client, const ServerAccount& account,
                                   const std::optional<QString>& typed,
                                   std::function<void(bool)> then) {
    const QString server = QString::fromStdString(account.Address);
    const QString user = QString::fromStdString(account.UserName);
    // A typed password is kept and used at once, so then runs before WithPassword returns;
    // otherwise it runs later from the lookup. The client is held by reference and must still
    // exist when the lookup answers.
    if (typed && !typed->isEmpty()) {
        m_services.Secrets.Keep(server, user, *typed);
        client.SetCredentials(user, *typed);
        then(true);
        return;
    }
    m_services.Secrets.Find(
        server, user,
        [this, &client, server, user, then = std::move(then)](const std::optional<QString>& found) {
            if (found) {
                client.SetCredentials(user, *found);
                then(true);
                return;
            }
            // One prompt per run of attempts: after a refused or missing password, further syncs
            // fail quietly until SyncNow or TestConnection clears the flag.
            if (m_passwordAsked) {
                then(false);
                return;
            }
            m_passwordAsked = true;
            const auto given = m_services.Prompts.AskPassword(
                QStringLiteral("The password of ") + user +
                    QStringLiteral(" on the calendar server ") + server + QStringLiteral(":"),
                QStringLiteral("Calendar Server"));
            if (!given || given->isEmpty()) {
                then(false);
                return;
            }
            m_services.Secrets.Keep(server, user, *given);
            client.SetCredentials(user, *given);
            then(true);
        });
}

void ServerSyncClock::TestConnection(const ServerAccount& account,
                                     const std::optional<QString>& password,
                                     std::function<void(const DiscoveryResult& result)> done) {
    // A test asked for may ask the password once more.
    m_passwordAsked = false;
    // Making a new test client ends the one of an earlier test; the synchronisation's own m_client
    // is untouched.
    m_testClient = std::make_unique<CalDavClient>(m_services.State.Proxy);
    CalDavClient& client = *m_testClient;
    WithPassword(client, account, password, [&client, account, done = std::move(done)](bool given) {
        if (!given) {
            DiscoveryResult none;
            none.Problem = QStringLiteral("no password was given");
            done(none);
            return;
        }
        DiscoverTaskLists(client, ServerUrl(QString::fromStdString(account.Address)), done);
    });
}

void ServerSyncClock::MakeList(const ServerAccount& account, const std::optional<QString>& password,
                               const QUrl& home,
                               std::function<void(const QUrl& list, const QString& problem)> done) {
    m_testClient = std::make_unique<CalDavClient>(m_services.State.Proxy);
    CalDavClient& client = *m_testClient;
    WithPassword(client, account, password, [&client, home, done = std::move(done)](bool given) {
        if (!given) {
            done({}, QStringLiteral("no password was given"));
            return;
        }
        MakeTaskList(client, home, QStringLiteral("Vellumark"), done);
    });
}

void ServerSyncClock::Start() {
    // A request during a run is remembered, and Finish starts one more run for any number of such
    // requests.
    if (m_running) {
        m_again = true;
        return;
    }
    if (m_services.State.DataFolder.empty())
        return;
    // Read from the file each time, so changes the options saved since the last run apply.
    m_account = LoadServerAccount(m_services.State.DataFolder);
    if (!m_account.Configured() || m_account.ListAddress.empty())
        return;
    m_running = true;
    m_requests = 0;
    m_client = std::make_unique<CalDavClient>(m_services.State.Proxy);
    WithPassword(*m_client, m_account, std::nullopt, [this](bool given) {
        if (!given) {
            // After a refused password that refusal stays the reason, told once.
            Finish(m_reported.isEmpty() ? QStringLiteral("no password was given") : m_reported);
            return;
        }
        m_state = LoadServerSyncState(StateFolder());
        // Tokens and ETags of another list mean nothing for this one, so the state starts empty.
        if (m_state.ListAddress != m_account.ListAddress) {
            m_state = {};
            m_state.ListAddress = m_account.ListAddress;
        }
        const QUrl list = ListUrl(m_account.ListAddress);
        // Saved hrefs may be names inside the list; after this they compare with the server's full
        // paths.
        for (ServerTask& task : m_state.Tasks)
            task.Href = PathInList(list, task.Href);
        for (ServerSyncState::Link& link : m_state.Links)
            link.Href = PathInList(list, link.Href);
        ReadTaskList(*m_client, ListUrl(m_account.ListAddress), m_state.SyncToken,
                     KnownTasks(m_state), [this](const TaskListRead& read) { Listed(read); });
    });
}

void ServerSyncClock::Listed(const TaskListRead& read) {
    m_requests += read.Requests;
    if (!read.Problem.isEmpty()) {
        // A refused login forgets the stored password. The next lookup finds none and prompts,
        // though only if the prompt flag was cleared since the last prompt.
        if (read.Unauthorized)
            m_services.Secrets.Forget(QString::fromStdString(m_account.Address),
                                      QString::fromStdString(m_account.UserName));
        Finish(read.Problem);
        return;
    }
    AppState& state = m_services.State;
    if (!state.ListsLoaded) {
        // The store is being loaded again: once more when it is.
        m_running = false;
        m_soon.start(ServerSyncDelayMs);
        return;
    }
    std::vector<ServerTask> there;
    there.reserve(read.Tasks.size());
    for (const ListedTask& listed : read.Tasks) {
        ServerTask task{listed.Href.toStdString(), listed.ETag, listed.Text.toStdString()};
        // A task sent without text is taken from the saved state with the same href. If none
        // matches, the whole run stops rather than plan with a task missing.
        if (listed.Text.isEmpty()) {
            const auto known = std::find_if(
                m_state.Tasks.begin(), m_state.Tasks.end(), [&](const ServerTask& seen) {
                    return SameHref(QString::fromStdString(seen.Href), listed.Href);
                });
            if (known == m_state.Tasks.end()) {
                Finish(QStringLiteral("the server's list could not be read whole"));
                return;
            }
            task.Text = known->Text;
        }
        there.push_back(std::move(task));
    }

    // The store as it is now, read, merged and written back without letting events run.
    const ListTexts texts = ReadListTexts(state.DataFolder, false);
    if (!texts.Texts) {
        Finish(QStringLiteral("the projects here could not be read"));
        return;
    }
    const ParsedStore here = ParseStoreTexts(*texts.Texts);
    SyncState local = LoadSyncState(state.DataFolder);
    // The plan needs the store's ID, so a new one is saved before planning; if it cannot be saved,
    // nothing is planned.
    if (local.StoreID.empty()) {
        EnsureStoreID(local);
        if (const auto error = SaveSyncState(state.DataFolder, local)) {
            Finish(QStringLiteral("the store's name could not be kept"));
            return;
        }
    }
    ServerSyncSettings settings;
    settings.Now = std::time(nullptr);
    settings.Palette = NewSubjectColours();
    // The next state starts from the plan and is given the list and the token just read. It is
    // saved only after the writes.
    m_plan = PlanServerSync(m_state, here, there, local.StoreID, TodayDayNumber(), settings);
    m_plan.Next.ListAddress = m_account.ListAddress;
    m_plan.Next.SyncToken = read.SyncToken;

    if (m_plan.LocalChanged) {
        // Projects the merge replaces are kept before the lists are overwritten, so a failure
        // there leaves the store as it was.
        if (!m_plan.Replaced.empty())
            if (const auto error = KeepReplacedProjects(state.DataFolder, m_plan,
                                                        std::chrono::system_clock::now())) {
                Finish(QStringLiteral("a changed project could not be kept in \"Replaced\""));
                return;
            }
        if (const auto error =
                WriteStoreLists(state.DataFolder, here, *texts.Texts, m_plan.Local.Lists)) {
            Finish(QStringLiteral("the projects here could not be saved"));
            return;
        }
        m_applying = true;
        if (m_services.ReloadStore)
            m_services.ReloadStore();
        m_applying = false;
        if (m_services.ShowInfo)
            for (const QString& text : ServerMergeTexts(m_plan.Local.Events, m_plan.Replaced))
                m_services.ShowInfo(text);
    }
    // The write counters belong to this plan; the previous run's leftovers would stop or skip
    // writes.
    m_nextWrite = 0;
    m_writesUnderWay = 0;
    m_writeProblem.clear();
    m_refusedWrite = false;
    // Nothing to write and an unchanged list: the state file is not rewritten and the run ends as
    // OK.
    const bool nothingNew = !m_plan.LocalChanged && m_plan.Writes.empty() &&
                            read.SyncToken == m_state.SyncToken && read.Unchanged;
    if (nothingNew) {
        Finish({});
        return;
    }
    WriteNext();
}

void ServerSyncClock::WriteNext() {
    // A few writes at once: each is a request of its own, and the server's time per write,
    // not the network, is what a first synchronisation of many projects waits for.
    while (m_writeProblem.isEmpty() && m_writesUnderWay < ServerWritesAtOnce &&
           m_nextWrite < m_plan.Writes.size())
        SendWrite(m_nextWrite++);
    if (m_writesUnderWay > 0)
        return;
    // An Update refused for lack of an ETag does not count as under way, so the loop goes on past
    // it in the same call.
    if (m_nextWrite < m_plan.Writes.size() && m_writeProblem.isEmpty())
        return;
    // The writes that went through are noted; a refused or failed one is planned again.
    if (const auto error = SaveServerSyncState(StateFolder(), m_plan.Next)) {
        Finish(QStringLiteral("what the server holds could not be noted here"));
        return;
    }
    if (!m_writeProblem.isEmpty()) {
        Finish(m_writeProblem);
        return;
    }
    // A refusal earns one rerun, which reads the other client's change first. If the rerun is
    // refused again, no further rerun is made, and a run without refusal allows one again.
    if (m_refusedWrite && !m_retried) {
        // Another client changed a task meanwhile: its change is merged, not written over.
        m_retried = true;
        m_again = true;
    } else if (!m_refusedWrite) {
        m_retried = false;
    }
    Finish({});
}

void ServerSyncClock::SendWrite(std::size_t index) {
    const ServerWrite& write = m_plan.Writes[index];
    const QUrl url = ListUrl(m_account.ListAddress)
                         .resolved(QUrl(QString::fromStdString(write.Href), QUrl::TolerantMode));
    if (write.What == ServerWrite::Kind::Update && write.ETag.empty()) {
        // Without the task's ETag the write could go over another client's change.
        m_refusedWrite = true;
        return;
    }
    ++m_requests;
    ++m_writesUnderWay;
    // The index is captured rather than the write: m_plan is not replaced while m_running keeps
    // Start from starting another run.
    auto answered = [this, index](const DavAnswer& answer) {
        --m_writesUnderWay;
        const ServerWrite& done = m_plan.Writes[index];
        // A Delete answered 404 is already gone and is recorded as done, with no ETag.
        const bool gone = done.What == ServerWrite::Kind::Delete && answer.Status == 404;
        if (answer.Succeeded() || gone) {
            ServerWrite recorded = done;
            recorded.Href = PathInList(ListUrl(m_account.ListAddress), done.Href);
            RecordWrite(m_plan.Next, recorded, gone ? std::string() : answer.ETag);
        } else if (answer.Status == 412) {
            m_refusedWrite = true;
        } else if (m_writeProblem.isEmpty()) {
            m_writeProblem = AnswerProblem(answer);
        }
        WriteNext();
    };
    const QByteArray text = QByteArray::fromStdString(write.Text);
    switch (write.What) {
    case ServerWrite::Kind::Create:
        // A Create sends no ETag; an Update and a Delete send theirs, so a changed task is refused
        // with 412.
        m_client->Put(url, text, {}, answered);
        break;
    case ServerWrite::Kind::Update:
        m_client->Put(url, text, write.ETag, answered);
        break;
    case ServerWrite::Kind::Delete:
        m_client->Delete(url, write.ETag, answered);
        break;
    }
}

void ServerSyncClock::Finish(const QString& problem) {
    m_running = false;
    m_lastRequests = m_requests;
    m_account.LastSync = std::time(nullptr);
    m_account.LastResult = problem.isEmpty() ? std::string("OK") : problem.toStdString();
    // The account is read again, and only the time and result are written into it, and only for
    // the same server and user. The save's outcome is not checked.
    if (m_account.Configured()) {
        // The file may have been changed by the options meanwhile: only the result is ours.
        ServerAccount saved = LoadServerAccount(m_services.State.DataFolder);
        if (saved.Address == m_account.Address && saved.UserName == m_account.UserName) {
            saved.LastSync = m_account.LastSync;
            saved.LastResult = m_account.LastResult;
            SaveServerAccount(m_services.State.DataFolder, saved);
        }
    }
    // The same problem twice in a row is told once; an OK run clears m_reported, so the next
    // failure is told again.
    if (!problem.isEmpty() && problem != m_reported && m_services.ShowInfo)
        m_services.ShowInfo(QStringLiteral("The projects could not be synchronised with the "
                                           "calendar server: ") +
                            problem + QStringLiteral("."));
    m_reported = problem;
    if (m_services.ResultChanged)
        m_services.ResultChanged();
    // The rerun is started through the timer so that it begins from the event loop, after Finish
    // has returned.
    if (m_again) {
        m_again = false;
        m_soon.start(0);
    }
}

} // namespace vm
