#ifndef PICTUREDECODE_H
#define PICTUREDECODE_H

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

// Advertisement pictures may come from any host the advertisement list names. Only the formats the
// service uses are read, each by its own reader alone (no other image plugin is ever asked), and a
// picture's declared size is checked before any pixel of it is decoded.
namespace PictureDecode {

// The largest side a picture may declare; so a frame holds at most 16 M pixels.
constexpr int maxSide = 4096;
// Encoders write a progressive JPEG in 10 scans (18 for CMYK); each scan passes over every block of
// the picture again, so a few hundred kilobytes of tiny scans take minutes to decode.
constexpr int maxJpegScans = 32;
// An animated advertisement has a few dozen frames; more is a file made to keep the player busy.
constexpr int maxGifFrames = 1000;
// The player holds the whole canvas of an animation, whatever part of it its frames cover: a
// canvas larger than this many times the area it is shown at is not played.
constexpr int maxCanvasToShownArea = 4;

// The format the data's signature names: "png", "jpeg" or "gif"; empty for any other data.
QByteArray formatOf(const QByteArray& head);

// Whether a size is known, not empty and within maxSide on both sides.
bool isWithinLimits(const QSize& size);

// The still picture of data (of a GIF its first frame), each side decoded at most as long as it is
// shown at (shownSize), so a large picture is never held at full size; an empty shownSize leaves the
// picture at its own size. A null image when the data is of another format, declares a size beyond
// the limits, is a progressive JPEG of more than maxJpegScans scans, is a PNG of more than 8 bits a
// channel larger than shownSize (its reader cannot decode it smaller) or does not decode. It may
// take a while: the strip calls it on a worker thread.
QImage decodeStill(const QByteArray& data, const QSize& shownSize);

// The canvas of the GIF that device holds from its current position, when it plays within the
// limits at shownSize: a canvas within maxSide and at most maxCanvasToShownArea times the area of
// shownSize (an empty shownSize sets no such bound), no more than maxGifFrames frames, and a first
// frame that decodes. All frames of a GIF are drawn on the one canvas that its header and first
// frame declare, so that check bounds every later frame as well. An invalid size otherwise.
QSize playableGifCanvas(QIODevice* device, const QSize& shownSize);
QSize playableGifCanvas(const QByteArray& data, const QSize& shownSize);

} // namespace PictureDecode

#endif // PICTUREDECODE_H
