#include "widgets/picturedecode.h"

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

// The canvas Qt's GIF reader draws every frame on is the logical screen, or, for a screen it does
// not believe, the first frame's extent; QImageReader::size() tells only the frame's size. So the
// size declared here is the larger of the two on each side, read from the header, the extensions
// and the first image descriptor. An invalid size when the data ends or breaks off before that.
QSize readGifCanvas(QIODevice* device)
{
    const QByteArray header = device->read(13);
    if (header.size() < 13)
        return QSize();
    const QSize screen(littleEndian16(header, 6), littleEndian16(header, 8));
    const quint8 flags = quint8(header.at(10));
    const qint64 globalColourTable = (flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0;
    if (device->skip(globalColourTable) != globalColourTable)
        return QSize();
    for (;;) {
        char introducer = 0;
        if (!device->getChar(&introducer))
            return QSize();
        if (introducer == ',') {
            const QByteArray descriptor = device->read(8);
            if (descriptor.size() < 8)
                return QSize();
            const QSize extent(littleEndian16(descriptor, 0) + littleEndian16(descriptor, 4),
                               littleEndian16(descriptor, 2) + littleEndian16(descriptor, 6));
            return screen.expandedTo(extent);
        }
        char label = 0;
        if (introducer != '!' || !device->getChar(&label))
            return QSize();
        const bool readByQtAsOneBlock = quint8(label) == 0xf9 || quint8(label) == 0xff;
        if (!skipSubBlocks(device, !readByQtAsOneBlock))
            return QSize();
    }
}

QSize gifCanvas(QIODevice* device)
{
    const qint64 start = device->pos();
    const QSize canvas = readGifCanvas(device);
    device->seek(start);
    return canvas;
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
    return format == gifFormat ? gifCanvas(device) : reader->size();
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
    if (!isWithinLimits(declared))
        return QImage();
    if (!shownSize.isEmpty() && declared != declared.boundedTo(shownSize))
        reader.setScaledSize(declared.boundedTo(shownSize));
    const QImage image = reader.read();
    return isWithinLimits(image.size()) ? image : QImage();
}

bool isPlayableGif(QIODevice* device)
{
    QImageReader reader;
    if (!isWithinLimits(openDeclaringSize(&reader, device)) || reader.format() != gifFormat)
        return false;
    return isWithinLimits(reader.read().size());
}

bool isPlayableGif(const QByteArray& data)
{
    QBuffer buffer;
    openForReading(&buffer, data);
    return isPlayableGif(&buffer);
}

} // namespace PictureDecode
