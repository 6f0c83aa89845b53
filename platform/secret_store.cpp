// libsecret (through GLib) comes before any Qt header, which would otherwise see GLib's
// own uses of the names Qt's keywords take.
#include <libsecret/secret.h>

#include "platform/secret_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <QTimer>
#include <memory>

namespace vm {

namespace {

// The schema is static, so the pointer libsecret receives stays valid for every call; the
// attribute list ends with the entry whose name is null.
const SecretSchema* PasswordSchema() {
    static const SecretSchema schema = {
        "org.vellumark.Vellumark.CalendarServer",
        SECRET_SCHEMA_NONE,
        {
            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

const QString SecretServiceName = QStringLiteral("org.freedesktop.secrets");

// Runs on a worker thread and blocks until the keyring answers or cancel fires; an error, a cancel
// and a missing entry all end as nothing.
std::optional<QString> LookUp(const QByteArray& server, const QByteArray& user,
                              GCancellable* cancel) {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(PasswordSchema(), cancel, &error, "server", server.constData(),
                                    "user", user.constData(), nullptr);
    // The error is freed and otherwise ignored.
    if (error != nullptr)
        g_error_free(error);
    if (found == nullptr)
        return std::nullopt;
    QString password = QString::fromUtf8(found);
    secret_password_free(found); // wipes the copy libsecret made
    return password;
}

void Store(const QByteArray& server, const QByteArray& user, const QByteArray& password,
           GCancellable* cancel) {
    GError* error = nullptr;
    // The label is the entry's name in the keyring; for user u on server s it ends with "u on s".
    const QByteArray label = "Vellumark calendar server " + user + " on " + server;
    secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                               password.constData(), cancel, &error, "server", server.constData(),
                               "user", user.constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
}

void Clear(const QByteArray& server, const QByteArray& user, GCancellable* cancel) {
    GError* error = nullptr;
    secret_password_clear_sync(PasswordSchema(), cancel, &error, "server", server.constData(),
                               "user", user.constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
}

// Zeroes the bytes before clearing them, so the UTF-8 copy of the password does not linger.
void Wipe(QByteArray& bytes) {
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

SecretStore::SecretStore(bool useKeyring, QObject* parent)
    : QObject(parent), m_useKeyring(useKeyring) {}

// Threads are given up and waited for first, then each kept password is overwritten with spaces of
// the same length.
SecretStore::~SecretStore() {
    Finish();
    for (auto& [key, password] : m_memory)
        password.fill(QLatin1Char(' '));
}

bool SecretStore::KeyringRunning() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    const QDBusConnectionInterface* names = bus.interface();
    // A service that runs now or that the bus can start on demand both count.
    if (names->isServiceRegistered(SecretServiceName).value())
        return true;
    return names->activatableServiceNames().value().contains(SecretServiceName);
}

void SecretStore::Find(const QString& server, const QString& user, Found found) {
    const auto kept = m_memory.find({server, user});
    // A remembered password, or no keyring at all, is answered without a thread, but the answer is
    // still queued so found never runs inside Find itself.
    if (kept != m_memory.end() || !m_useKeyring) {
        const std::optional<QString> password =
            kept != m_memory.end() ? std::optional<QString>(kept->second) : std::nullopt;
        QMetaObject::invokeMethod(
            this, [found = std::move(found), password] { found(password); }, Qt::QueuedConnection);
        return;
    }
    // The worker writes this and the follow-up reads it on this object's thread after the worker
    // has ended.
    auto result = std::make_shared<std::optional<QString>>();
    Run([result, server = server.toUtf8(),
         user = user.toUtf8()](GCancellable* cancel) { *result = LookUp(server, user, cancel); },
        [this, result, server, user, found = std::move(found)] {
            // Only a found password is remembered, so a cancelled lookup asks the keyring again
            // next time.
            if (*result)
                m_memory[{server, user}] = **result;
            found(*result);
            if (*result)
                result->reset();
        });
}

void SecretStore::Keep(const QString& server, const QString& user, const QString& password) {
    // Memory is updated at once, so a Find straight afterwards sees the new password while the
    // keyring store is still running.
    m_memory[{server, user}] = password;
    if (!m_useKeyring)
        return;
    Run(
        [server = server.toUtf8(), user = user.toUtf8(),
         bytes = password.toUtf8()](GCancellable* cancel) mutable {
            Store(server, user, bytes, cancel);
            Wipe(bytes);
        },
        {});
}

void SecretStore::Forget(const QString& server, const QString& user) {
    if (const auto kept = m_memory.find({server, user}); kept != m_memory.end()) {
        // Overwritten before erasing, so the freed string no longer holds the password.
        kept->second.fill(QLatin1Char(' '));
        m_memory.erase(kept);
    }
    if (m_useKeyring)
        Run([server = server.toUtf8(),
             user = user.toUtf8()](GCancellable* cancel) { Clear(server, user, cancel); },
            {});
}

void SecretStore::Finish() {
    // All threads are cancelled before any is waited for, so their waits overlap.
    for (const Asking& asking : m_asking)
        g_cancellable_cancel(asking.Cancel);
    for (const Asking& asking : m_asking) {
        asking.Thread->wait();
        delete asking.Thread;
        g_object_unref(asking.Cancel);
    }
    m_asking.clear();
}

void SecretStore::Run(std::function<void(GCancellable* cancel)> work, std::function<void()> then) {
    // One cancellable per job, released by whichever of the finished handler or Finish removes the
    // job from m_asking.
    GCancellable* cancel = g_cancellable_new();
    QThread* thread = QThread::create([work = std::move(work), cancel] { work(cancel); });
    m_asking.push_back({thread, cancel});
    // A keyring that waits for an unlock nobody gives is given up: a lookup then finds
    // nothing and the password is asked instead.
    auto* patience = new QTimer(thread);
    // The timer is a child of the thread object and goes when that object is deleted.
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, this, [cancel] { g_cancellable_cancel(cancel); });
    // This object is the context, so the handler runs on this object's thread after the worker
    // ends.
    connect(thread, &QThread::finished, this, [this, thread, cancel, then = std::move(then)] {
        // Finish may have taken the thread already.
        if (std::erase_if(m_asking,
                          [&](const Asking& asking) { return asking.Thread == thread; }) == 0)
            return;
        thread->deleteLater();
        g_object_unref(cancel);
        if (then)
            then();
    });
    // The thread starts before the timer, so the patience counts from the start of the work.
    thread->start();
    patience->start(KeyringPatienceMs);
}

} // namespace vm
