#include "lottery/drawrecord.h"

#include <QDate>

namespace {

const QChar separator = QLatin1Char('_');

// A period's day and its draw's number within the day.
struct Period
{
    QDate day;
    qint64 number = 0;
};

std::optional<Period> readPeriod(const QString& period)
{
    const QString number = period.mid(8);
    if (number.isEmpty() || number.size() > 6)
        return std::nullopt;
    for (const QChar c : number) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const QDate day = QDate::fromString(period.left(8), QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return std::nullopt;
    return Period{day, number.toLongLong()};
}

} // namespace

QString DrawRecord::text() const
{
    return period + separator + numbers;
}

std::optional<DrawRecord> DrawRecord::parse(const QString& text)
{
    if (text.count(separator) != 1)
        return std::nullopt;
    return readLeniently(text);
}

std::optional<DrawRecord> DrawRecord::readLeniently(const QString& text)
{
    const int at = text.indexOf(separator);
    if (at < 0)
        return std::nullopt;
    const int end = text.indexOf(separator, at + 1);
    return DrawRecord{text.left(at), text.mid(at + 1, end < 0 ? -1 : end - at - 1)};
}

bool DrawRecord::skipsDraws(const QString& period, const QString& previous)
{
    const std::optional<Period> next = readPeriod(period);
    const std::optional<Period> before = readPeriod(previous);
    if (!next || !before)
        return false;
    const QDate dayAfter = before->day.addDays(1);
    if (next->day == before->day)
        return next->number > before->number + 1;
    if (next->day == dayAfter)
        return next->number > 1;
    return next->day > dayAfter;
}
