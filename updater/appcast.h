#ifndef APPCAST_H
#define APPCAST_H

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>

// The update feed: an appcast as Sparkle and WinSparkle read it, RSS 2.0 with the sparkle
// namespace. Each item offers one installer for one platform:
//   <item><sparkle:version>1.10</sparkle:version>
//     <enclosure url="https://..." length="..." type="application/octet-stream"
//                sparkle:os="windows-x64" sparkle:edSignature="(base64)"/></item>
namespace Appcast {

struct Item
{
    QString version;
    QString os;
    QUrl url;
    qint64 length = 0;
    QByteArray signature; // the 64 signature bytes, decoded
};

// The usable items of feed. An item is usable when it has a version that reads as a number, an
// https enclosure, a length from 1 byte to the size limit of an installer download and a signature
// of 64 bytes; other items are left out, so that no larger installer is ever downloaded. Returns
// false when feed is not an RSS document.
bool parse(const QByteArray& feed, QVector<Item>* items);

// Compares two versions as decimal numbers, as the version check of the client does: "1.10" is
// newer than "1.09", "1.090" the same as "1.09". Negative, zero or positive as a is older, the same
// or newer than b.
int compareVersions(const QString& a, const QString& b);

// Digits, optionally followed by "." and digits.
bool isVersion(const QString& text);

// The newest of items for os that is newer than currentVersion; false when there is none.
bool newestUpdate(const QVector<Item>& items, const QString& os, const QString& currentVersion, Item* update);

} // namespace Appcast

#endif // APPCAST_H
