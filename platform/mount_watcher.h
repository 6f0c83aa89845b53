#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>

class QSocketNotifier;

namespace vm {

// Follows the mounts: a stick plugged in or pulled out while the program runs. The kernel
// marks the open mount table with an exceptional condition at every mount and unmount; each
// burst of them (a stick with several partitions) ends in one call.
class MountWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int SettleInterval = 200; // ms

    explicit MountWatcher(std::function<void()> changed,
                          const std::filesystem::path& mountTable = "/proc/self/mountinfo",
                          QObject* parent = nullptr);
    ~MountWatcher() override;

    // Whether the table could be opened; without it nothing is ever reported.
    bool IsWatching() const { return m_fd >= 0; }

private:
    std::function<void()> m_changed;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_settle;
};

} // namespace vm
