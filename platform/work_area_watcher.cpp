#include "platform/work_area_watcher.h"

#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "platform/screen_measures.h"

namespace vm {

namespace {
// A monitor change arrives as several signals (screen added, geometry, work area, primary):
// placing the windows once after they settle avoids a jump through half-read states.
constexpr int SettleMs = 100;
} // namespace

WorkAreaWatcher::WorkAreaWatcher(ScreenMeasures current, Changed changed, QObject* parent)
    : QObject(parent), m_last(current), m_changed(std::move(changed)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WorkAreaWatcher::Check);
    if (qGuiApp == nullptr)
        return;
    for (QScreen* screen : QGuiApplication::screens())
        Follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Follow(screen);
        Schedule();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WorkAreaWatcher::Schedule);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &WorkAreaWatcher::Schedule);
}

void WorkAreaWatcher::Check() {
    const ScreenMeasures now = ReadScreenMeasures();
    if (now == m_last)
        return;
    m_last = now;
    if (m_changed)
        m_changed(now);
}

void WorkAreaWatcher::Follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &WorkAreaWatcher::Schedule);
    connect(screen, &QScreen::availableGeometryChanged, this, &WorkAreaWatcher::Schedule);
}

void WorkAreaWatcher::Schedule() {
    m_settle.start();
}

} // namespace vm
