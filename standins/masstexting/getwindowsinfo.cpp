#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace {
// The last answer, kept until the next call as the caller reads it in place.
QByteArray windowsInfo;
} // namespace

// Lists the group windows of groups.txt in the working directory (UTF-8, one "title|id" entry per
// line, blank lines included, a final line break ending the last entry) as entries joined by ",",
// in the local 8-bit encoding. No file gives an empty list.
extern "C" Q_DECL_EXPORT const char* GetWindowsInfo()
{
    QString entries;
    QFile file(QStringLiteral("groups.txt"));
    if (file.open(QIODevice::ReadOnly)) {
        entries = QString::fromUtf8(file.readAll());
        entries.remove(QLatin1Char('\r'));
        if (entries.endsWith(QLatin1Char('\n')))
            entries.chop(1);
        entries.replace(QLatin1Char('\n'), QLatin1Char(','));
    }
    windowsInfo = entries.toLocal8Bit();
    return windowsInfo.constData();
}
