#include "clock/wakewatch.h"

#include "clock/wallclock.h"

WakeWatch::WakeWatch(QObject* parent) : QObject(parent), m_lastTickMs(WallClock::nowMs())
{
    connect(&m_timer, &QTimer::timeout, this, &WakeWatch::tick);
    m_timer.start(tickMs);
}

void WakeWatch::tick()
{
    const qint64 now = WallClock::nowMs();
    const qint64 gap = now - m_lastTickMs;
    m_lastTickMs = now;
    if (gap > longestGapMs || gap < 0)
        emit woke();
}
