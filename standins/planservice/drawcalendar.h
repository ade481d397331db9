#ifndef PLANSERVICE_DRAWCALENDAR_H
#define PLANSERVICE_DRAWCALENDAR_H

#include <QDate>
#include <QString>

#include <functional>

namespace PlanService {

// The time source of the service: milliseconds since the Unix epoch. Tests pass a clock they
// advance by hand.
using Clock = std::function<qint64()>;

// The simulated draw clock. Draws fall every interval seconds in draw days of 86400 / interval
// draws, at most 999. With whole-day draw days (intervals of 87 s and more that divide a day) a
// draw day is the calendar day in China time and draw 0 is due at midnight; shorter draw days
// are simulated days whose dates run ahead of the calendar, the first of them, the one that holds
// the start, carrying the start's date. Earlier draws have negative indexes, so there is history
// from the first moment. A period is the draw day's date and the draw's three-digit number in it.
//
// A draw is published a little after it is due, and plans settle it a little after that, so that
// clients have to poll for both.
class DrawCalendar
{
public:
    static constexpr int utcOffsetSeconds = 8 * 3600;

    DrawCalendar(int intervalSeconds, qint64 startMs);

    int intervalSeconds() const { return m_intervalSeconds; }
    int drawsPerDay() const { return m_drawsPerDay; }
    qint64 publishDelayMs() const { return m_delayMs; }
    qint64 settleDelayMs() const { return 2 * m_delayMs; }

    qint64 dueMs(qint64 draw) const;
    QString period(qint64 draw) const;      // "20261216001"
    QString numberInDay(qint64 draw) const; // "001"
    QString numbers(qint64 draw) const;     // five digits, "12345"
    qint64 firstOfDay(qint64 draw) const;
    qint64 lastOfDay(qint64 draw) const;

    // The newest draw whose numbers are out at nowMs.
    qint64 latestPublished(qint64 nowMs) const;
    // The newest draw that the plans have settled at nowMs.
    qint64 latestSettled(qint64 nowMs) const;

    // "yyyy-MM-dd HH:mm:ss" in China time.
    static QString timeText(qint64 ms);

private:
    int m_intervalSeconds;
    int m_drawsPerDay;
    qint64 m_delayMs;
    qint64 m_anchorMs; // the start of the draw day that holds the start: draw 0 is due then
    QDate m_anchorDate;
};

} // namespace PlanService

#endif // PLANSERVICE_DRAWCALENDAR_H
