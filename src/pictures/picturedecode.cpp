#include "pictures/picturedecode.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureDecode {

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
const QByteArray jpegSignature("\xff\xd8\xff", 3);
const QByteArray gif87Signature("GIF87a");
const QByteArray gif89Signature("GIF89a");

const QByteArray gifFormat("gif");

int littleEndian16(const QByteArray& bytes, int at)
{
    return quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8;
}

// Skips the data sub-blocks of a GIF extension, up to the empty block that ends them. Qt's reader
// takes the first block of a graphic control or application extension whatever its size, so an
// empty first block there, which it would read differently, is refused.
bool skipSubBlocks(QIODevice* device, bool firstMayBeEmpty)
{
    for (bool first = true;; first = false) {
        char size = 0;
        if (!device->getChar(&size))
            return false;
        if (size == 0)
            return firstMayBeEmpty || !first;
        if (device->skip(quint8(size)) != quint8(size))
            return false;
    }
}

// What a GIF declares before any pixel of it is decoded: its canvas and its number of frames.
struct GifLayout
{
    QSize canvas;
    int frames = 0;
};

bool skipColourTable(QIODevice* device, quint8 flags)
{
    const qint64 size = (flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0;
    return device->skip(size) == size;
}

// The canvas Qt's GIF reader draws every frame on is the logical screen, or, for a screen with a
// side of 0, the first frame's extent (its offset and size); QImageReader::size() tells only the
// frame's size. So the
// canvas declared here is the larger of the two on each side, read from the header, the extensions
// and the first image descriptor; an invalid canvas when the data ends or breaks off before that.
// The frames are counted up to the trailer, where the data breaks off or past maxGifFrames, whichever
// comes first: Qt plays the frames of a GIF cut short.
GifLayout readGifLayout(QIODevice* device)
{
    GifLayout layout;
    const QByteArray header = device->read(13);
    if (header.size() < 13 || !skipColourTable(device, quint8(header.at(10))))
        return layout;
    const QSize screen(littleEndian16(header, 6), littleEndian16(header, 8));
    for (;;) {
        char introducer = 0;
        if (!device->getChar(&introducer))
            return layout;
        if (introducer == ',') {
            const QByteArray descriptor = device->read(9);
            if (descriptor.size() < 9)
                return layout;
            if (++layout.frames == 1)
                layout.canvas =
                    screen.expandedTo(QSize(littleEndian16(descriptor, 0) + littleEndian16(descriptor, 4),
                                            littleEndian16(descriptor, 2) + littleEndian16(descriptor, 6)));
            if (layout.frames > maxGifFrames || !skipColourTable(device, quint8(descriptor.at(8))) ||
                device->skip(1) != 1 || !skipSubBlocks(device, true))
                return layout;
            continue;
        }
        char label = 0;
        if (introducer != '!' || !device->getChar(&label))
            return layout;
        const bool readByQtAsOneBlock = quint8(label) == 0xf9 || quint8(label) == 0xff;
        if (!skipSubBlocks(device, !readByQtAsOneBlock))
            return layout;
    }
}

GifLayout gifLayout(QIODevice* device)
{
    const qint64 start = device->pos();
    const GifLayout layout = readGifLayout(device);
    device->seek(start);
    return layout;
}

// The number of start-of-scan markers in a JPEG. Inside a scan's data every 0xff byte is followed by
// 0 or a restart marker, so each marker counted starts a scan (of the picture or of a thumbnail).
int jpegScanCount(const QByteArray& data)
{
    const QByteArray startOfScan("\xff\xda", 2);
    int count = 0;
    for (int at = data.indexOf(startOfScan); at >= 0 && count <= maxJpegScans;
         at = data.indexOf(startOfScan, at + 2))
        ++count;
    return count;
}

// The bits a channel of a PNG holds, from its header chunk, which comes first.
int pngBitDepth(const QByteArray& data)
{
    const int bitDepthAt = pngSignature.size() + 4 + 4 + 4 + 4;
    return data.size() > bitDepthAt ? quint8(data.at(bitDepthAt)) : 0;
}

bool fitsIn(const QSize& size, const QSize& shownSize)
{
    return size == size.boundedTo(shownSize);
}

// Whether decoding data as format would take far longer, or far more memory, than the picture's
// place is worth.
bool isTooCostly(const QByteArray& data, const QByteArray& format, const QSize& declared,
                 const QSize& shownSize)
{
    if (format == "jpeg")
        return jpegScanCount(data) > maxJpegScans;
    if (format == "png")
        return pngBitDepth(data) > 8 && !shownSize.isEmpty() && !fitsIn(declared, shownSize);
    return false;
}

// Points reader at device with the one format the data's signature names and returns the size the
// data declares, read before any pixel is decoded; an invalid size for data of any other format.
QSize openDeclaringSize(QImageReader* reader, QIODevice* device)
{
    const QByteArray format = formatOf(device->peek(pngSignature.size()));
    if (format.isEmpty())
        return QSize();
    reader->setDevice(device);
    reader->setFormat(format);
    reader->setAutoDetectImageFormat(false);
    return format == gifFormat ? gifLayout(device).canvas : reader->size();
}

void openForReading(QBuffer* buffer, const QByteArray& data)
{
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
}

} // namespace

QByteArray formatOf(const QByteArray& head)
{
    if (head.startsWith(pngSignature))
        return QByteArrayLiteral("png");
    if (head.startsWith(jpegSignature))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith(gif87Signature) || head.startsWith(gif89Signature))
        return gifFormat;
    return QByteArray();
}

bool isWithinLimits(const QSize& size)
{
    return !size.isEmpty() && size.width() <= maxSide && size.height() <= maxSide;
}

QImage decodeStill(const QByteArray& data, const QSize& shownSize)
{
    QBuffer buffer;
    openForReading(&buffer, data);
    QImageReader reader;
    const QSize declared = openDeclaringSize(&reader, &buffer);
    if (!isWithinLimits(declared) || isTooCostly(data, reader.format(), declared, shownSize))
        return QImage();
    if (!shownSize.isEmpty() && !fitsIn(declared, shownSize))
        reader.setScaledSize(declared.boundedTo(shownSize));
    const QImage image = reader.read();
    return isWithinLimits(image.size()) ? image : QImage();
}

QSize playableGifCanvas(QIODevice* device, const QSize& shownSize)
{
    const QByteArray format = formatOf(device->peek(pngSignature.size()));
    if (format != gifFormat)
        return QSize();
    const GifLayout layout = gifLayout(device);
    const qint64 shownArea = qint64(shownSize.width()) * shownSize.height();
    const qint64 canvasArea = qint64(layout.canvas.width()) * layout.canvas.height();
    if (!isWithinLimits(layout.canvas) || layout.frames > maxGifFrames ||
        (!shownSize.isEmpty() && canvasArea > maxCanvasToShownArea * shownArea))
        return QSize();
    QImageReader reader(device, gifFormat);
    reader.setAutoDetectImageFormat(false);
    return isWithinLimits(reader.read().size()) ? layout.canvas : QSize();
}

QSize playableGifCanvas(const QByteArray& data, const QSize& shownSize)
{
    QBuffer buffer;
    openForReading(&buffer, data);
    return playableGifCanvas(&buffer, shownSize);
}

} // namespace PictureDecode
