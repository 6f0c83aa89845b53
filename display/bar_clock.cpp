/*
 * Runs the column's three shared timers and hands each tick to the bars of the list panel's rows.
 * The constructor gives each timer its name and interval and connects each timeout to its tick.
 * StartMonitor restarts the self-check schedule from its first interval. WaitNeeded and FadeNeeded
 * start their timer only when it is not already running, so repeated calls never reset a running
 * interval. Each tick walks the panel's row bars, skips null entries, and stops its own timer once
 * no bar needs it.
 */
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
    makeTimer(m_monitorTimer, "ColumnMonitor", MonitorFirstIntervalMs);
    makeTimer(m_waitTimer, "ColumnFlashWait", FlashWaitMs);
    makeTimer(m_fadeTimer, "ColumnFlash", FlashTickMs);
    connect(&m_monitorTimer, &QTimer::timeout, this, &BarClock::MonitorTimerTicked);
    connect(&m_waitTimer, &QTimer::timeout, this, &BarClock::WaitTimerTicked);
    connect(&m_fadeTimer, &QTimer::timeout, this, &BarClock::FadeTimerTicked);
}

void BarClock::StartMonitor() {
    m_monitorTimer.setInterval(MonitorFirstIntervalMs);
    m_monitorTimer.start();
}

void BarClock::WaitNeeded() {
    if (!m_waitTimer.isActive())
        m_waitTimer.start();
}

void BarClock::FadeNeeded() {
    if (!m_fadeTimer.isActive())
        m_fadeTimer.start();
}

void BarClock::MonitorTimerTicked() {
    // The schedule changes before any bar runs: intervals grow 5000, 10000 and so on up to 50000,
    // and after the tick with 50000 the next would be 55000, which is past 54999, so the timer
    // stops after ten self-checks.
    const int next = NextMonitorInterval(m_monitorTimer.interval());
    if (next == 0)
        m_monitorTimer.stop();
    else
        m_monitorTimer.setInterval(next);
    // A bar may close itself here; it goes only once control is back in the event loop.
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->SelfCheckDue())
            bar->MonitorTimerTicked();
}

void BarClock::WaitTimerTicked() {
    bool waiting = false;
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->WaitingToFlash()) {
            bar->SharedWaitTimerTicked(FlashWaitMs);
            // The bar is asked again after its tick, so a bar whose wait ended in this tick no
            // longer keeps the timer running.
            waiting = waiting || bar->WaitingToFlash();
        }
    if (!waiting)
        m_waitTimer.stop();
}

void BarClock::FadeTimerTicked() {
    bool fading = false;
    for (const auto& bar : m_display.Panel().RowBars())
        if (bar && bar->Fading()) {
            bar->FlashTimerTicked();
            // As with the wait, a bar whose fade finished in this tick no longer counts as fading.
            fading = fading || bar->Fading();
        }
    if (!fading)
        m_fadeTimer.stop();
}

} // namespace vm
