#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QThread;
typedef struct _GCancellable GCancellable;

namespace vm {

// Where the calendar server's password is kept: the desktop's Secret Service (through
// libsecret, under the schema "org.vellumark.Vellumark.CalendarServer" with the attributes
// "server" and "user") when one runs, and in this object's memory for the session in any
// case. The password never goes to a file, a log or a message. The keyring is asked on a
// thread of its own, and given up after KeyringPatienceMs: an unlock prompt of the keyring
// that nobody answers must stop neither the column nor the synchronisation nor the exit.
class SecretStore : public QObject {
    Q_OBJECT

public:
    using Found = std::function<void(const std::optional<QString>& password)>;

    // useKeyring: false keeps passwords in memory only (tests, or no session bus).
    explicit SecretStore(bool useKeyring, QObject* parent = nullptr);
    ~SecretStore() override;

    // Whether a Secret Service answers on the session bus (or can be started there).
    static bool KeyringRunning();
    bool UsesKeyring() const { return m_useKeyring; }

    // The password for user on server: from memory, else from the keyring; found is called
    // from the event loop.
    void Find(const QString& server, const QString& user, Found found);
    // Keeps the password in memory, and in the keyring where there is one.
    void Keep(const QString& server, const QString& user, const QString& password);
    // Forgets it in memory and in the keyring (a password the server refused).
    void Forget(const QString& server, const QString& user);

    // Gives up the keyring's answers still under way and waits for their threads.
    void Finish();

    static constexpr int KeyringPatienceMs = 15000;

private:
    // work runs on a thread of its own and is given up through its cancellable; then runs
    // on this object's thread afterwards.
    void Run(std::function<void(GCancellable* cancel)> work, std::function<void()> then);

    struct Asking {
        QThread* Thread = nullptr;
        GCancellable* Cancel = nullptr;
    };

    bool m_useKeyring;
    std::map<std::pair<QString, QString>, QString> m_memory;
    std::vector<Asking> m_asking;
};

} // namespace vm
