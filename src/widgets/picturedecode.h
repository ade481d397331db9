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

// The format the data's signature names: "png", "jpeg" or "gif"; empty for any other data.
QByteArray formatOf(const QByteArray& head);

// Whether a size is known, not empty and within maxSide on both sides.
bool isWithinLimits(const QSize& size);

// The still picture of data (of a GIF its first frame), each side decoded at most as long as it is
// shown at (shownSize), so a large picture is never held at full size; an empty shownSize leaves the
// picture at its own size. A null image when the data is of another format,
// declares a size beyond the limits or does not decode.
QImage decodeStill(const QByteArray& data, const QSize& shownSize);

// Whether device, from its current position, holds a GIF whose first frame decodes within the
// limits. All frames of a GIF are drawn on the one canvas that its header and first frame declare,
// so that check bounds every later frame as well.
bool isPlayableGif(QIODevice* device);
bool isPlayableGif(const QByteArray& data);

} // namespace PictureDecode

#endif // PICTUREDECODE_H
