#ifndef PLANSERVICE_DRAWCALENDAR_H
#define PLANSERVICE_DRAWCALENDAR_H

#include <QDate>
#include <QString>

#include <functional>

namespace PlanService {

// The time source of the service: milliseconds since the Unix epoch. Tests pass a clock they
// advance by hand.
using Clock = std::function<qint64()>;

// The simulated draw clock. Draws fall every interval seconds, counted from midnight (China time)
// of the day the service started; draw 0 is the first draw of that day and earlier draws have
// negative indexes, so there is history from the first moment. A period is the draw's date and its
// three-digit number within the day. A day holds 86400 / interval draws, at most 999: with shorter
// intervals the days are simulated days of 999 draws and their dates run ahead of the calendar.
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
    // The first draw due after nowMs.
    qint64 nextDue(qint64 nowMs) const;

    // "yyyy-MM-dd HH:mm:ss" in China time.
    static QString timeText(qint64 ms);

private:
    int m_intervalSeconds;
    int m_drawsPerDay;
    qint64 m_delayMs;
    qint64 m_anchorMs; // midnight, China time, of the start day: draw 0 is due then
    QDate m_anchorDate;
};

} // namespace PlanService

#endif // PLANSERVICE_DRAWCALENDAR_H
