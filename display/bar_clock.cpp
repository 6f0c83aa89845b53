#include "display/bar_clock.h"

#include "display/bar_rules.h"
#include "display/list_display.h"
#include "display/list_panel.h"
#include "display/project_bar.h"

namespace vm {

BarClock::BarClock(ListDisplay& display) : m_display(display) {
    const auto makeTimer = [this](QTimer& timer, const char* name, int interval) {
        timer.setParent(this);
        timer.setObjectName(QString::fromLatin1(name));
        timer.setInterval(interval);
    };
    makeTimer(m_monitor, "ColumnMonitor", MonitorFirstIntervalMs);
    makeTimer(m_wait, "ColumnFlashWait", FlashWaitMs);
    makeTimer(m_fade, "ColumnFlash", FlashTickMs);
    connect(&m_monitor, &QTimer::timeout, this, &BarClock::MonitorTick);
    connect(&m_wait, &QTimer::timeout, this, &BarClock::WaitTick);
    connect(&m_fade, &QTimer::timeout, this, &BarClock::FadeTick);
}

void BarClock::StartMonitor() {
    m_monitor.setInterval(MonitorFirstIntervalMs);
    m_monitor.start();
}

void BarClock::WaitNeeded() {
    if (!m_wait.isActive())
        m_wait.start();
}

void BarClock::FadeNeeded() {
    if (!m_fade.isActive())
        m_fade.start();
}

void BarClock::MonitorTick() {
    const int next = NextMonitorInterval(m_monitor.interval());
    if (next == 0)
        m_monitor.stop();
    else
        m_monitor.setInterval(next);
    // A bar may close itself here; it goes only once control is back in the event loop.
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->SelfCheckDue())
            bar->MonitorTick();
}

void BarClock::WaitTick() {
    bool waiting = false;
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->WaitingToFlash()) {
            bar->SharedWaitTick(FlashWaitMs);
            waiting = waiting || bar->WaitingToFlash();
        }
    if (!waiting)
        m_wait.stop();
}

void BarClock::FadeTick() {
    bool fading = false;
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->Fading()) {
            bar->FlashTick();
            fading = fading || bar->Fading();
        }
    if (!fading)
        m_fade.stop();
}

} // namespace vm
