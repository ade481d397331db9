#include "drawcalendar.h"

#include "deterministicrandom.h"

#include <QDateTime>

#include <algorithm>

namespace PlanService {

namespace {

constexpr qint64 dayMs = 86400 * 1000LL;

qint64 floorDivision(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A fixed pseudo-random permutation of 0..99999: a four-round Feistel network on 18 bits, walked
// until it lands inside the range. Consecutive draws therefore never repeat the same numbers,
// which a client that tells draws apart by their numbers relies on.
quint32 permuteDrawNumbers(quint32 value)
{
    constexpr quint32 range = 100000;
    do {
        quint32 left = value >> 9;
        quint32 right = value & 0x1ff;
        for (quint64 round = 0; round < 4; ++round) {
            const quint32 next = left ^ static_cast<quint32>(mixBits((round << 32) | right) & 0x1ff);
            left = right;
            right = next;
        }
        value = (left << 9) | right;
    } while (value >= range);
    return value;
}

} // namespace

DrawCalendar::DrawCalendar(int intervalSeconds, qint64 startMs)
    : m_intervalSeconds(std::clamp(intervalSeconds, 1, 86400)),
      m_drawsPerDay(std::min(999, 86400 / m_intervalSeconds)),
      // Two seconds, or a quarter of a short interval, so that publishing and settling stay
      // inside one interval.
      m_delayMs(std::min<qint64>(2000, m_intervalSeconds * 250LL))
{
    const qint64 local = startMs + utcOffsetSeconds * 1000LL;
    const qint64 midnightMs = floorDivision(local, dayMs) * dayMs - utcOffsetSeconds * 1000LL;
    // The draw day that holds the start carries the start's date; with whole-day draw days it
    // begins at midnight.
    const qint64 drawDayMs = m_drawsPerDay * m_intervalSeconds * 1000LL;
    m_anchorMs = midnightMs + floorDivision(startMs - midnightMs, drawDayMs) * drawDayMs;
    m_anchorDate = QDateTime::fromMSecsSinceEpoch(midnightMs, Qt::OffsetFromUTC, utcOffsetSeconds).date();
}

qint64 DrawCalendar::dueMs(qint64 draw) const
{
    return m_anchorMs + draw * m_intervalSeconds * 1000LL;
}

QString DrawCalendar::period(qint64 draw) const
{
    return m_anchorDate.addDays(floorDivision(draw, m_drawsPerDay)).toString(QStringLiteral("yyyyMMdd")) +
           numberInDay(draw);
}

QString DrawCalendar::numberInDay(qint64 draw) const
{
    return QStringLiteral("%1").arg(draw - firstOfDay(draw) + 1, 3, 10, QLatin1Char('0'));
}

QString DrawCalendar::numbers(qint64 draw) const
{
    const auto index = static_cast<quint32>(draw - floorDivision(draw, 100000) * 100000);
    return QStringLiteral("%1").arg(permuteDrawNumbers(index), 5, 10, QLatin1Char('0'));
}

qint64 DrawCalendar::firstOfDay(qint64 draw) const
{
    return floorDivision(draw, m_drawsPerDay) * m_drawsPerDay;
}

qint64 DrawCalendar::lastOfDay(qint64 draw) const
{
    return firstOfDay(draw) + m_drawsPerDay - 1;
}

qint64 DrawCalendar::latestPublished(qint64 nowMs) const
{
    return floorDivision(nowMs - m_anchorMs - publishDelayMs(), m_intervalSeconds * 1000LL);
}

qint64 DrawCalendar::latestSettled(qint64 nowMs) const
{
    return floorDivision(nowMs - m_anchorMs - settleDelayMs(), m_intervalSeconds * 1000LL);
}

QString DrawCalendar::timeText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, utcOffsetSeconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace PlanService
