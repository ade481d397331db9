#include "network/drawrecord.h"

namespace {

const QChar separator = QLatin1Char('_');

} // namespace

QString DrawRecord::text() const
{
    return period + separator + numbers;
}

std::optional<DrawRecord> DrawRecord::parse(const QString& text)
{
    const int at = text.indexOf(separator);
    if (at < 0 || text.indexOf(separator, at + 1) >= 0)
        return std::nullopt;
    return DrawRecord{text.left(at), text.mid(at + 1)};
}
