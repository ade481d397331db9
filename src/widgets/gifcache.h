#ifndef GIFCACHE_H
#define GIFCACHE_H

#include <QByteArray>
#include <QString>

// The cache of animated advertisement pictures in the working directory. A cached file is named after
// the last "/"-separated part of the picture's address, which comes from the advertisement list: a
// name that could lead outside the folder or open a device is never used, and a file is kept only
// while it plays within the picture limits.
namespace GifCache {

// The cache folder, relative to the working directory.
QString folder();

// Whether Windows takes name for a device rather than a file: CON, PRN, AUX, NUL, COM0 to COM9 and
// LPT0 to LPT9 (the superscript digits ¹ ² ³ too), CONIN$ and CONOUT$, in any case, with any
// extension and with spaces before it.
bool isWindowsDeviceName(const QString& name);

// The cache file of the picture at address, or empty when the address's last part is not a plain
// file name of modest length on every platform (such a picture is played from memory).
QString pathFor(const QString& address);

// Whether path holds a GIF that plays within the picture limits. A file that does not is removed, so
// that the download takes its place.
bool holdsPlayable(const QString& path);

// Writes data to path, making the folder when missing. A failure leaves no file behind, since every
// later start would take a half-written file as cached.
bool store(const QString& path, const QByteArray& data);

} // namespace GifCache

#endif // GIFCACHE_H
