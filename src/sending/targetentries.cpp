#include "sending/targetentries.h"

namespace {

const QChar entrySeparator = QLatin1Char(',');
const QChar fieldSeparator = QLatin1Char('|');

} // namespace

namespace TargetEntries {

QStringList listed(const char* windowsInfo)
{
    // Split only once decoded: in GBK the second byte of a character may be a "|" (東 is 0x96 0x7C).
    const QString text = windowsInfo ? QString::fromLocal8Bit(windowsInfo) : QString();
    if (text.size() <= 1)
        return {};
    return text.split(entrySeparator);
}

TargetEntry read(const QString& entry)
{
    const int at = entry.indexOf(fieldSeparator);
    if (at < 0)
        return TargetEntry{entry, std::nullopt};
    const int end = entry.indexOf(fieldSeparator, at + 1);
    return TargetEntry{entry.left(at), entry.mid(at + 1, end < 0 ? -1 : end - at - 1)};
}

QStringList ids(const QStringList& entries)
{
    QStringList result;
    for (const QString& entry : entries) {
        const std::optional<QString> id = read(entry).id;
        if (id)
            result.append(*id);
    }
    return result;
}

} // namespace TargetEntries
