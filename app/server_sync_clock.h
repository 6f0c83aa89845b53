#pragma once

#include "calendar/server_sync.h"
#include "core/server/server_account.h"
#include "net/caldav_discovery.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vm {

struct AppState;
class CalDavClient;
class PromptService;
class SecretStore;
struct TaskListRead;

// The folder of the data folder that keeps what this store knows of the task list.
inline constexpr std::string_view ServerStateFolderName = "Calendar Server";
// The projects go to the server this long after the last change of a burst.
inline constexpr int ServerSyncDelayMs = 4000;
// And come from it this often.
inline constexpr int ServerSyncIntervalMs = 15 * 60 * 1000;
// Writes sent to the server at once.
inline constexpr int ServerWritesAtOnce = 4;

// What the calendar server's synchronisation reaches in the rest of the program.
struct ServerSyncServices {
    ServerSyncServices(AppState& state, PromptService& prompts, SecretStore& secrets)
        : State(state), Prompts(prompts), Secrets(secrets) {}

    AppState& State;
    PromptService& Prompts;
    SecretStore& Secrets;
    std::function<void()> ReloadStore;                    // the lists read anew and shown
    std::function<void(const QString& message)> ShowInfo; // the information window
    std::function<void()> ResultChanged; // a synchronisation ended (the options page shows it)
};

// Keeps the projects in step with a CalDAV task list: at start, a few seconds after each
// change (a burst goes as one), every 15 minutes and on demand. The network work runs on
// the event loop without ever waiting for it; the store is read, merged and written in one
// go once the list is in hand, so that no edit made meanwhile is written over. A failed
// synchronisation changes nothing in the store, and its reason is told once.
class ServerSyncClock final : public QObject {
    Q_OBJECT

public:
    explicit ServerSyncClock(ServerSyncServices services, QObject* parent = nullptr);
    ~ServerSyncClock() override;

    // The hook of a load (loaded) or an edit: a load syncs soon, an edit a few seconds later.
    void ProjectsChanged(bool loaded);
    // Now, or as soon as the one under way has ended.
    void SyncNow();
    bool Running() const { return m_running; }

    const ServerAccount& Account() const { return m_account; }
    // The options' account: saved (never the password, which goes to the keyring or stays
    // in memory), and synchronised with from now on.
    std::optional<FileError> UseAccount(const ServerAccount& account,
                                        const std::optional<QString>& password);
    // Signs in with account and password and lists the task lists the server offers.
    void TestConnection(const ServerAccount& account, const std::optional<QString>& password,
                        std::function<void(const DiscoveryResult& result)> done);
    // Makes a new list "Vellumark" under home.
    void MakeList(const ServerAccount& account, const std::optional<QString>& password,
                  const QUrl& home,
                  std::function<void(const QUrl& list, const QString& problem)> done);

    // What the last synchronisation cost, for tests and the benchmark.
    int LastRequests() const { return m_lastRequests; }

private:
    void Start();
    // Gives client the account's password (typed, kept, or asked once in the session).
    void WithPassword(CalDavClient& client, const ServerAccount& account,
                      const std::optional<QString>& typed, std::function<void(bool)> then);
    void Listed(const TaskListRead& read);
    void WriteNext();
    void SendWrite(std::size_t index);
    void Finish(const QString& problem);
    std::filesystem::path StateFolder() const;

    ServerSyncServices m_services;
    std::unique_ptr<CalDavClient> m_client;
    std::unique_ptr<CalDavClient> m_testClient; // the options' test, beside a synchronisation
    ServerAccount m_account;
    QTimer m_soon;
    QTimer m_interval;
    bool m_loadedOnce = false;
    bool m_running = false;
    bool m_again = false;         // a change or a request came while one ran
    bool m_retried = false;       // a refused write was followed by one more synchronisation
    bool m_passwordAsked = false; // in this session
    bool m_applying = false;      // our own reload of the store is no change
    QString m_reported;           // the problem told last; told again only after a success

    // The synchronisation under way.
    ServerSyncState m_state;
    ServerSyncPlan m_plan;
    std::size_t m_nextWrite = 0;
    int m_writesUnderWay = 0;
    QString m_writeProblem; // the first write that failed (not refused) stops the rest
    bool m_refusedWrite = false;
    std::string m_token;
    int m_requests = 0;
    int m_lastRequests = 0;
};

} // namespace vm
