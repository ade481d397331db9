#ifndef GIFCACHE_H
#define GIFCACHE_H

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// The cache of animated advertisement pictures in the working directory. A cached file is named after
// the last "/"-separated part of the picture's address, which comes from the advertisement list: a
// name that could lead outside the folder or open a device is never used, and a file is kept only
// while it plays within the picture limits.
namespace GifCache {

// How much the folder holds at most. An animation the folder has no room for plays from memory.
struct Capacity
{
    int files;
    qint64 bytes;
};
constexpr Capacity capacity{100, 64 * 1024 * 1024};

// The cache folder, relative to the working directory.
QString folder();

// Whether Windows takes name for a device rather than a file: CON, PRN, AUX, NUL, COM0 to COM9 and
// LPT0 to LPT9 (the superscript digits ¹ ² ³ too), CONIN$ and CONOUT$, in any case, with any
// extension and with spaces before it.
bool isWindowsDeviceName(const QString& name);

// The cache file of the picture at address, or empty when the address's last part is not a plain
// file name of modest length on every platform (such a picture is played from memory).
QString pathFor(const QString& address);

// The canvas of the GIF at path when it plays within the picture limits at shownSize
// (PictureDecode::playableGifCanvas); an invalid size otherwise. A file that does not play is
// removed, so that the download takes its place.
QSize playableCanvas(const QString& path, const QSize& shownSize);

// Whether the folder has room for one more file of bytes.
bool hasRoomFor(qint64 bytes, Capacity room = capacity);

// Removes the cache's files that none of the picture addresses names, then the oldest of the rest
// until the folder is within room. Only files named as the cache names them (plain names ending in
// ".gif") are removed; anything else in the folder stays.
void prune(const QStringList& addresses, Capacity room = capacity);

// Writes data to path, making the folder when missing. A failure leaves no file behind, since every
// later start would take a half-written file as cached.
bool store(const QString& path, const QByteArray& data);

} // namespace GifCache

#endif // GIFCACHE_H
