#pragma once

#include <QDBusConnection>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace vm {

// KDE's service for system-wide shortcuts (org.kde.kglobalaccel), which owns the keyboard's
// shortcuts on a Plasma desktop: a key grab of the program's own would fight it, and the
// student sees and changes the shortcut in the desktop's settings too.
class KdeGlobalAccel final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ServiceName = "org.kde.kglobalaccel";
    // The program's component and its one action, as the desktop's settings list them.
    static constexpr const char* ComponentName = "org.vellumark.Vellumark";
    static constexpr const char* ActionName = "add-project";

    using Pressed = std::function<void(std::uint32_t userTime)>;
    KdeGlobalAccel(QDBusConnection bus, Pressed pressed, QObject* parent = nullptr);

    // Whether the service runs on the bus.
    bool ServiceAvailable() const;

    enum class Result { Taken, TakenByAnother, Failed };
    // Registers the action with keys (its first combination; empty for none). The service
    // answers with the shortcut it gave: nothing when another action holds the combination.
    Result Take(const QKeySequence& keys);

private Q_SLOTS:
    void ShortcutPressed(const QString& component, const QString& action, qlonglong timestamp);

private:
    QDBusConnection m_bus;
    Pressed m_pressed;
    QString m_componentPath; // connected once known
};

} // namespace vm
