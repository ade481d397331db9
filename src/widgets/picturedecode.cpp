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

// Points reader at device with the one format the data's signature names and checks the size the
// data declares, which the readers take from the header alone.
bool openWithinLimits(QImageReader* reader, QIODevice* device)
{
    const QByteArray format = formatOf(device->peek(pngSignature.size()));
    if (format.isEmpty())
        return false;
    reader->setDevice(device);
    reader->setFormat(format);
    reader->setAutoDetectImageFormat(false);
    return isWithinLimits(reader->size());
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
    if (!openWithinLimits(&reader, &buffer))
        return QImage();
    const QSize declared = reader.size();
    if (!shownSize.isEmpty() && declared != declared.boundedTo(shownSize))
        reader.setScaledSize(declared.boundedTo(shownSize));
    const QImage image = reader.read();
    return isWithinLimits(image.size()) ? image : QImage();
}

bool isPlayableGif(QIODevice* device)
{
    QImageReader reader;
    if (!openWithinLimits(&reader, device) || reader.format() != gifFormat)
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
