/*
 * Turns draw numbers into plan records by replaying a day's spans from its first draw. rows asks
 * settle for the finished spans and for the start of the open one; settle calls predict for each
 * span and hits for each known draw in it. Nothing is stored between calls: a seed built from
 * plan, letter and period makes predict return the same picks again. predict and hits must
 * therefore write a pick in exactly the same text form, or a correct prediction would count as a
 * miss.
 */
#include "planbook.h"

#include "deterministicrandom.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace PlanService {

namespace {

constexpr int straightsPerLine = 10;

// Pads with zeros to two characters, so 7 becomes "07" and 18 stays "18". predict and hits both go
// through it for sums, which keeps their texts comparable.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// count distinct values of 0..range-1, in ascending order.
QVector<int> distinctPicks(DeterministicRandom& random, int range, int count)
{
    // A partial shuffle: step i swaps one of the range - i values not yet chosen into place i, so
    // no value can come up twice. count must not exceed range.
    QVector<int> all(range);
    std::iota(all.begin(), all.end(), 0);
    for (int i = 0; i < count; ++i)
        std::swap(all[i], all[i + random.below(range - i)]);
    all.resize(count);
    // Sorting makes the shown text ascending; without it the picks would appear in the order they
    // were drawn.
    std::sort(all.begin(), all.end());
    return all;
}

// Expects position to lie inside numbers and to hold a digit.
int digitAt(const QString& numbers, int position)
{
    return numbers.at(position).digitValue();
}

} // namespace

// Keeps a reference to the calendar, which must outlive this object.
PlanBook::PlanBook(const DrawCalendar& calendar) : m_calendar(calendar)
{
    // Columns follow the fields of Plan: id, name, kind, first position, width, count. The id also
    // goes into the random seed, so changing one changes that plan's whole record. The order here
    // is the order catalogue returns.
    m_plans = {
        {QStringLiteral("1"), QStringLiteral("万位五码"), Kind::Position, 0, 1, 5},
        {QStringLiteral("2"), QStringLiteral("千位五码"), Kind::Position, 1, 1, 5},
        {QStringLiteral("3"), QStringLiteral("百位五码"), Kind::Position, 2, 1, 5},
        {QStringLiteral("4"), QStringLiteral("十位五码"), Kind::Position, 3, 1, 5},
        {QStringLiteral("5"), QStringLiteral("个位五码"), Kind::Position, 4, 1, 5},
        {QStringLiteral("6"), QStringLiteral("前二和值"), Kind::Sum, 0, 2, 7},
        {QStringLiteral("7"), QStringLiteral("后二和值"), Kind::Sum, 3, 2, 7},
        {QStringLiteral("8"), QStringLiteral("前三直选30注"), Kind::Straight, 0, 3, 30},
        {QStringLiteral("9"), QStringLiteral("中三直选30注"), Kind::Straight, 1, 3, 30},
        {QStringLiteral("10"), QStringLiteral("后三直选30注"), Kind::Straight, 2, 3, 30},
        {QStringLiteral("11"), QStringLiteral("前二直选20注"), Kind::Straight, 0, 2, 20},
        {QStringLiteral("12"), QStringLiteral("后二直选20注"), Kind::Straight, 3, 2, 20},
        {QStringLiteral("13"), QStringLiteral("万位大小"), Kind::BigSmall, 0, 1, 1},
        {QStringLiteral("14"), QStringLiteral("个位单双"), Kind::OddEven, 4, 1, 1},
        {QStringLiteral("15"), QStringLiteral("龙虎"), Kind::DragonTiger, 0, 5, 1},
    };
}

QJsonArray PlanBook::catalogue() const
{
    QJsonArray entries;
    for (const Plan& plan : m_plans)
        entries.append(
            QJsonObject{{QStringLiteral("planName"), plan.name}, {QStringLiteral("planId"), plan.id}});
    return entries;
}

bool PlanBook::hasPlan(const QString& planId) const
{
    return std::any_of(m_plans.begin(), m_plans.end(),
                       [&planId](const Plan& plan) { return plan.id == planId; });
}

PlanBook::Prediction PlanBook::predict(const Plan& plan, const QString& letter, qint64 firstDraw) const
{
    // The seed joins id, letter and period with bars, so id "1" and id "11" cannot run into the
    // fields after them. The number and order of draws taken from the generator matter too:
    // changing either changes past predictions.
    DeterministicRandom random(plan.id.toUtf8() + '|' + letter.toUtf8() + '|' +
                               m_calendar.period(firstDraw).toUtf8());
    QStringList picks;
    switch (plan.kind) {
    case Kind::Position:
        for (const int digit : distinctPicks(random, 10, plan.count))
            picks.append(QString::number(digit));
        break;
    case Kind::Sum:
        // Two digits add up to 0 through 18, which gives 19 possible sums.
        for (const int sum : distinctPicks(random, 19, plan.count))
            picks.append(twoDigits(sum));
        break;
    case Kind::Straight: {
        // The range is ten to the power of width, so a straight plan of another width needs its
        // own case here. Padding to width turns 7 into "007" for three positions, the form hits
        // cuts out of the draw.
        for (const int combination : distinctPicks(random, plan.width == 3 ? 1000 : 100, plan.count))
            picks.append(QStringLiteral("%1").arg(combination, plan.width, 10, QLatin1Char('0')));
        QStringList lines;
        // Breaks the list into lines of ten: 30 picks give three lines and 20 give two. The set of
        // picks is built from the unbroken list.
        for (int i = 0; i < picks.size(); i += straightsPerLine)
            lines.append(picks.mid(i, straightsPerLine).join(QLatin1Char(' ')));
        return Prediction{lines.join(QLatin1Char('\n')), QSet<QString>(picks.begin(), picks.end())};
    }
    case Kind::BigSmall:
        picks.append(random.below(2) ? QStringLiteral("大") : QStringLiteral("小"));
        break;
    case Kind::OddEven:
        picks.append(random.below(2) ? QStringLiteral("单") : QStringLiteral("双"));
        break;
    case Kind::DragonTiger:
        picks.append(random.below(2) ? QStringLiteral("龙") : QStringLiteral("虎"));
        break;
    }
    return Prediction{picks.join(QLatin1Char(' ')), QSet<QString>(picks.begin(), picks.end())};
}

bool PlanBook::hits(const Plan& plan, const Prediction& prediction, const QString& numbers)
{
    switch (plan.kind) {
    case Kind::Position:
        return prediction.picks.contains(numbers.mid(plan.position, 1));
    case Kind::Sum:
        // For draw "12345" and position 3 this adds 4 and 5 and looks up "09".
        return prediction.picks.contains(
            twoDigits(digitAt(numbers, plan.position) + digitAt(numbers, plan.position + 1)));
    case Kind::Straight:
        return prediction.picks.contains(numbers.mid(plan.position, plan.width));
    case Kind::BigSmall:
        return prediction.picks.contains(digitAt(numbers, plan.position) >= 5 ? QStringLiteral("大")
                                                                              : QStringLiteral("小"));
    case Kind::OddEven:
        return prediction.picks.contains(digitAt(numbers, plan.position) % 2 ? QStringLiteral("单")
                                                                             : QStringLiteral("双"));
    case Kind::DragonTiger: {
        const int first = digitAt(numbers, 0);
        const int last = digitAt(numbers, 4);
        // A tie is neither: it misses both.
        return first != last &&
               prediction.picks.contains(first > last ? QStringLiteral("龙") : QStringLiteral("虎"));
    }
    }
    return false;
}

qint64 PlanBook::spanEnd(qint64 first, int phase) const
{
    // With first 100 and phase 3 the span ends at 102, or at 101 if that is the day's last draw.
    return std::min(first + phase - 1, m_calendar.lastOfDay(first));
}

qint64 PlanBook::settle(const Plan& plan, const QString& letter, int phase, qint64 firstDraw,
                        qint64 lastKnown, QVector<Row>* settled) const
{
    qint64 first = firstDraw;
    // Each span starts where the one before it ended, and its start seeds its prediction.
    // firstDraw must therefore be the first draw of a day, or the whole chain would come out
    // differently.
    while (first <= lastKnown) {
        const qint64 last = spanEnd(first, phase);
        const Prediction prediction = predict(plan, letter, first);
        qint64 hit = -1;
        bool found = false;
        // Stops at the first hit, leaving hit on that draw. Draws after lastKnown are not looked
        // at, even if the span reaches further.
        for (qint64 draw = first; draw <= std::min(last, lastKnown) && !found; ++draw) {
            found = hits(plan, prediction, m_calendar.numbers(draw));
            hit = draw;
        }
        if (found) {
            // The row keeps the planned end although the span stopped early. With phase 3, first
            // 10 and a hit at 11, it covers 10 to 12 with award 11, and the next span starts at
            // 12.
            settled->append(Row{first, last, hit, QStringLiteral("1"), prediction.text});
            first = hit + 1;
        } else if (last <= lastKnown) {
            settled->append(Row{first, last, last, QStringLiteral("0"), prediction.text});
            first = last + 1;
        } else {
            // No hit so far and draws still to come: the span stays open and first is returned as
            // its start.
            break;
        }
    }
    return first;
}

QJsonArray PlanBook::rows(const QString& planId, const QString& letter, int phase, qint64 settledDraw) const
{
    const auto plan = std::find_if(m_plans.begin(), m_plans.end(),
                                   [&planId](const Plan& candidate) { return candidate.id == planId; });
    if (plan == m_plans.end())
        return QJsonArray();
    const qint64 coming = settledDraw + 1;
    // Taken from the coming draw, not the settled one. Right after a day's last draw this is
    // already the new day, settle finds nothing to do, and the open row starts there.
    qint64 dayFirst = m_calendar.firstOfDay(coming);
    QVector<Row> day;
    const qint64 openFirst = settle(*plan, letter, phase, dayFirst, settledDraw, &day);

    QJsonArray result;
    result.append(toJson(*plan, Row{openFirst, spanEnd(openFirst, phase), coming, QStringLiteral("2"),
                                    predict(*plan, letter, openFirst).text}));
    // Today's settled rows, then whole earlier days, newest first.
    while (result.size() < rowsPerReply) {
        // settle appends oldest first, so reading backwards gives newest first. The waiting row
        // already counts towards rowsPerReply, which leaves room for 19 settled ones.
        for (auto row = day.crbegin(); row != day.crend() && result.size() < rowsPerReply; ++row)
            result.append(toJson(*plan, *row));
        day.clear();
        const qint64 previousFirst = dayFirst - m_calendar.drawsPerDay();
        // A past day leaves no span open, because spanEnd stops at its last draw and that draw is
        // known. The returned start is therefore not needed.
        settle(*plan, letter, phase, previousFirst, dayFirst - 1, &day);
        dayFirst = previousFirst;
    }
    return result;
}

QJsonObject PlanBook::toJson(const Plan& plan, const Row& row) const
{
    QString payPhase = m_calendar.numberInDay(row.first);
    // A span of one draw shows a single number, a longer one "first-last".
    if (row.last > row.first)
        payPhase += QLatin1Char('-') + m_calendar.numberInDay(row.last);
    return QJsonObject{{QStringLiteral("payPhase"), payPhase},
                       {QStringLiteral("planName"), plan.name},
                       {QStringLiteral("planNumber"), row.planNumber},
                       {QStringLiteral("awardPhase"), m_calendar.numberInDay(row.award)},
                       {QStringLiteral("isWinning"), row.isWinning}};
}

} // namespace PlanService
