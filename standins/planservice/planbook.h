#ifndef PLANSERVICE_PLANBOOK_H
#define PLANSERVICE_PLANBOOK_H

#include "drawcalendar.h"

#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QVector>

namespace PlanService {

// The plan catalogue and each plan's record. A plan predicts the draws of a span of one to three
// periods; the span ends early at its first hit ("1", settled in that period) or misses at its last
// period ("0"); the next span starts at the following period, and spans never cross a day. The
// newest row waits ("2") for the coming draw. Predictions follow from the plan id, the plan letter
// and the span's first period alone, so a plan's record never changes once settled.
class PlanBook
{
public:
    static constexpr int rowsPerReply = 20;

    explicit PlanBook(const DrawCalendar& calendar);

    // [{"planName": ..., "planId": ...}, ...] in display order.
    QJsonArray catalogue() const;
    bool hasPlan(const QString& planId) const;
    // The rows of a plan, newest first, for a plan letter "A".."L" and a span of phase (1..3)
    // periods, with the draws up to settledDraw known.
    QJsonArray rows(const QString& planId, const QString& letter, int phase, qint64 settledDraw) const;

private:
    enum class Kind
    {
        Position,    // five digits for one position
        Sum,         // sums of two neighbouring positions
        Straight,    // a list of straight combinations of neighbouring positions, in lines
        BigSmall,    // 大 (5-9) or 小 (0-4) at one position
        OddEven,     // 单 or 双 at one position
        DragonTiger, // 龙 when the first digit beats the last, 虎 when it loses
    };

    struct Plan
    {
        QString id;
        QString name;
        Kind kind;
        int position; // first position concerned, 0 = 万位
        int width;    // positions a combination covers
        int count;    // combinations predicted
    };

    struct Prediction
    {
        QString text;        // the "planNumber" shown
        QSet<QString> picks; // what hits
    };

    struct Row
    {
        qint64 first;
        qint64 last;
        qint64 award;
        QString isWinning;
        QString planNumber;
    };

    Prediction predict(const Plan& plan, const QString& letter, qint64 firstDraw) const;
    static bool hits(const Plan& plan, const Prediction& prediction, const QString& numbers);
    qint64 spanEnd(qint64 first, int phase) const;
    // Settles the spans from firstDraw to lastKnown (oldest first) and returns the first draw of the
    // span that is still open.
    qint64 settle(const Plan& plan, const QString& letter, int phase, qint64 firstDraw, qint64 lastKnown,
                  QVector<Row>* settled) const;
    QJsonObject toJson(const Plan& plan, const Row& row) const;

    const DrawCalendar& m_calendar;
    QVector<Plan> m_plans;
};

} // namespace PlanService

#endif // PLANSERVICE_PLANBOOK_H
