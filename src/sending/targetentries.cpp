#include "sending/targetentries.h"

namespace {

const QChar entrySeparator = QLatin1Char(',');
const QChar fieldSeparator = QLatin1Char('|');

TargetEntry readEntry(const QString& entry)
{
    const int at = entry.indexOf(fieldSeparator);
    if (at < 0)
        return TargetEntry{entry, std::nullopt};
    const int end = entry.indexOf(fieldSeparator, at + 1);
    return TargetEntry{entry.left(at), entry.mid(at + 1, end < 0 ? -1 : end - at - 1)};
}

} // namespace

namespace TargetEntries {

QList<TargetEntry> read(const char* windowsInfo)
{
    // Split only once decoded: in GBK the second byte of a character may be a "|" (東 is 0x96 0x7C).
    const QString text = windowsInfo ? QString::fromLocal8Bit(windowsInfo) : QString();
    QList<TargetEntry> entries;
    if (text.size() <= 1)
        return entries;
    for (const QString& entry : text.split(entrySeparator))
        entries.append(readEntry(entry));
    return entries;
}

QStringList ids(const QList<TargetEntry>& entries)
{
    QStringList result;
    for (const TargetEntry& entry : entries) {
        if (entry.id)
            result.append(*entry.id);
    }
    return result;
}

} // namespace TargetEntries
