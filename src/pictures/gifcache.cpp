#include "pictures/gifcache.h"

#include "pictures/picturedecode.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace GifCache {

namespace {

// Characters Windows refuses in file names; "/", "\" and ":" would also name another folder, a drive
// or an alternate data stream.
bool hasCharacterRefusedInNames(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return true;
    }
    return false;
}

// Every file system takes names of this length, and it leaves room in a Windows path of 260
// characters; advertisement pictures have names of a few dozen.
const int maxNameBytes = 128;

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name.toUtf8().size() <= maxNameBytes && name != QLatin1String(".") &&
           name != QLatin1String("..") && !hasCharacterRefusedInNames(name) && !isWindowsDeviceName(name);
}

// The files of the folder named as the cache names them, oldest first.
QFileInfoList cachedFiles()
{
    QFileInfoList files;
    const QFileInfoList entries =
        QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo& entry : entries) {
        if (isPlainFileName(entry.fileName()) &&
            entry.fileName().endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            files.append(entry);
    }
    return files;
}

qint64 totalSize(const QFileInfoList& files)
{
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    return total;
}

} // namespace

QString folder()
{
    return QStringLiteral("./tmp/gif");
}

bool isWindowsDeviceName(const QString& name)
{
    // Windows looks at the part before the first dot, without the spaces that end it.
    QString base = name.section(QLatin1Char('.'), 0, 0).toUpper();
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    static const QStringList plainDevices{QStringLiteral("CON"),    QStringLiteral("PRN"),
                                          QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                          QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plainDevices.contains(base))
        return true;
    if (base.size() != 4 || !(base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return false;
    const ushort number = base.at(3).unicode();
    const bool superscript = number == 0x00b9 || number == 0x00b2 || number == 0x00b3;
    return (number >= '0' && number <= '9') || superscript;
}

QString pathFor(const QString& address)
{
    const QString name = address.section(QLatin1Char('/'), -1);
    return isPlainFileName(name) ? folder() + QLatin1Char('/') + name : QString();
}

QSize playableCanvas(const QString& path, const QSize& shownSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QSize canvas = PictureDecode::playableGifCanvas(&file, shownSize);
    if (canvas.isValid())
        return canvas;
    file.close();
    QFile::remove(path);
    return QSize();
}

bool hasRoomFor(qint64 bytes, Capacity room)
{
    const QFileInfoList files = cachedFiles();
    return files.size() < room.files && totalSize(files) + bytes <= room.bytes;
}

void prune(const QStringList& addresses, Capacity room)
{
    QStringList named;
    for (const QString& address : addresses)
        named.append(pathFor(address).section(QLatin1Char('/'), -1));
    QFileInfoList kept;
    for (const QFileInfo& file : cachedFiles()) {
        if (named.contains(file.fileName()))
            kept.append(file);
        else
            QFile::remove(file.filePath());
    }
    qint64 total = totalSize(kept);
    while (!kept.isEmpty() && (kept.size() > room.files || total > room.bytes)) {
        const QFileInfo oldest = kept.takeFirst();
        QFile::remove(oldest.filePath());
        total -= oldest.size();
    }
}

bool store(const QString& path, const QByteArray& data)
{
    QDir().mkpath(folder());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace GifCache
