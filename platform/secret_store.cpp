// libsecret (through GLib) comes before any Qt header, which would otherwise see GLib's
// own uses of the names Qt's keywords take.
#include <libsecret/secret.h>

#include "platform/secret_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <memory>

namespace vm {

namespace {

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

std::optional<QString> LookUp(const QByteArray& server, const QByteArray& user) {
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "server", server.constData(),
                                    "user", user.constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    if (found == nullptr)
        return std::nullopt;
    QString password = QString::fromUtf8(found);
    secret_password_free(found); // wipes the copy libsecret made
    return password;
}

void Store(const QByteArray& server, const QByteArray& user, const QByteArray& password) {
    GError* error = nullptr;
    const QByteArray label = "Vellumark calendar server " + user + " on " + server;
    secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                               password.constData(), nullptr, &error, "server", server.constData(),
                               "user", user.constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
}

void Clear(const QByteArray& server, const QByteArray& user) {
    GError* error = nullptr;
    secret_password_clear_sync(PasswordSchema(), nullptr, &error, "server", server.constData(),
                               "user", user.constData(), nullptr);
    if (error != nullptr)
        g_error_free(error);
}

void Wipe(QByteArray& bytes) {
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

SecretStore::SecretStore(bool useKeyring, QObject* parent)
    : QObject(parent), m_useKeyring(useKeyring) {}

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
    if (names->isServiceRegistered(SecretServiceName).value())
        return true;
    return names->activatableServiceNames().value().contains(SecretServiceName);
}

void SecretStore::Find(const QString& server, const QString& user, Found found) {
    const auto kept = m_memory.find({server, user});
    if (kept != m_memory.end() || !m_useKeyring) {
        const std::optional<QString> password =
            kept != m_memory.end() ? std::optional<QString>(kept->second) : std::nullopt;
        QMetaObject::invokeMethod(
            this, [found = std::move(found), password] { found(password); }, Qt::QueuedConnection);
        return;
    }
    auto result = std::make_shared<std::optional<QString>>();
    Run([result, server = server.toUtf8(),
         user = user.toUtf8()] { *result = LookUp(server, user); },
        [this, result, server, user, found = std::move(found)] {
            if (*result)
                m_memory[{server, user}] = **result;
            found(*result);
            if (*result)
                result->reset();
        });
}

void SecretStore::Keep(const QString& server, const QString& user, const QString& password) {
    m_memory[{server, user}] = password;
    if (!m_useKeyring)
        return;
    Run(
        [server = server.toUtf8(), user = user.toUtf8(), bytes = password.toUtf8()]() mutable {
            Store(server, user, bytes);
            Wipe(bytes);
        },
        {});
}

void SecretStore::Forget(const QString& server, const QString& user) {
    if (const auto kept = m_memory.find({server, user}); kept != m_memory.end()) {
        kept->second.fill(QLatin1Char(' '));
        m_memory.erase(kept);
    }
    if (m_useKeyring)
        Run([server = server.toUtf8(), user = user.toUtf8()] { Clear(server, user); }, {});
}

void SecretStore::Finish() {
    for (QThread* thread : m_threads) {
        thread->wait();
        delete thread;
    }
    m_threads.clear();
}

void SecretStore::Run(std::function<void()> work, std::function<void()> then) {
    QThread* thread = QThread::create(std::move(work));
    m_threads.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread, then = std::move(then)] {
        std::erase(m_threads, thread);
        thread->deleteLater();
        if (then)
            then();
    });
    thread->start();
}

} // namespace vm
