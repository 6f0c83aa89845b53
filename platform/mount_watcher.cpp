/*
 * Opens the mount table and watches it through a socket notifier for exceptional conditions. Each
 * activation restarts a single-shot timer, so the callback runs once, SettleInterval ms after the
 * last change of a burst. If the open fails, no notifier is made and nothing is reported.
 */
#include "platform/mount_watcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace vm {

MountWatcher::MountWatcher(std::function<void()> changed, const std::filesystem::path& mountTable,
                           QObject* parent)
    : QObject(parent), m_changed(std::move(changed)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleInterval);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_changed)
            m_changed();
    });
    m_fd = ::open(mountTable.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // poll() reports a change as POLLPRI once and clears it itself: nothing needs reading.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    // start() restarts a running timer: two mounts 100 ms apart give one call, 200 ms after the
    // second.
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { m_settle.start(); });
}

MountWatcher::~MountWatcher() {
    // The notifier goes before the descriptor is closed, so it never watches a closed or reused
    // number.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vm
