#ifndef IMAGEBYTES_H
#define IMAGEBYTES_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPoint>
#include <QSize>
#include <QtEndian>

// Small pictures, well formed or made to cross a limit, for the advertisement tests.
namespace ImageBytes {

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose left half is left and whose right half is right.
inline QByteArray png(const QSize& size, const QColor& left, const QColor& right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, right);
    }
    return encoded(image, "PNG");
}

// Little-endian 16-bit and big-endian 32-bit numbers, as GIF and PNG write them.
inline QByteArray littleEndian16(int value)
{
    return QByteArray(1, char(value & 0xff)) + char((value >> 8) & 0xff);
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A GIF89a whose logical screen declares screen and whose only frame declares frame (by default the
// screen's size) placed at frameAt, of one colour but with a single pixel of picture data (Qt reads
// GIFs but cannot write them). Decoded as declared, it takes all of the screen's pixels.
inline QByteArray gifDeclaring(const QSize& screen, const QColor& color = Qt::red,
                               const QSize& frame = QSize(), const QPoint& frameAt = QPoint())
{
    const QByteArray width = littleEndian16(frame.isValid() ? frame.width() : screen.width());
    const QByteArray height = littleEndian16(frame.isValid() ? frame.height() : screen.height());
    QByteArray bytes("GIF89a");
    bytes += littleEndian16(screen.width()) + littleEndian16(screen.height());
    bytes += QByteArray::fromHex("800000"); // global colour table of two entries
    bytes += char(color.red());
    bytes += char(color.green());
    bytes += char(color.blue());
    bytes += QByteArray::fromHex("000000");
    bytes += ',' + littleEndian16(frameAt.x()) + littleEndian16(frameAt.y()) + width + height +
             '\0';                              // one image covering the frame
    bytes += QByteArray::fromHex("0202440100"); // LZW: clear, index 0, end
    bytes += ';';
    return bytes;
}

// A 1x1 GIF89a of one colour.
inline QByteArray gif(const QColor& color)
{
    return gifDeclaring(QSize(1, 1), color);
}

inline quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc32(type + data));
}

// A PNG whose header declares size (8-bit RGB) and whose picture data holds only its first rows, a
// few hundred bytes however large the size.
inline QByteArray pngDeclaring(const QSize& size)
{
    const QByteArray header = bigEndian32(quint32(size.width())) + bigEndian32(quint32(size.height())) +
                              QByteArray::fromHex("0802000000");
    const QByteArray firstRows(4 * (1 + 3 * size.width()), '\0');
    const QByteArray zlibStream = qCompress(firstRows).mid(4); // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlibStream) +
           pngChunk("IEND", QByteArray());
}

// A picture of one colour in format (as Qt names it), for formats other than GIF.
inline QByteArray picture(const QSize& size, const QColor& color, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, format);
}

// A progressive JPEG of one colour as an encoder writes it (10 scans), followed by extraScans more
// copies of its last scan. Each scan passes over every block of the picture again, so the copies
// make it slow to decode; the decoder takes them with a warning.
inline QByteArray progressiveJpeg(const QSize& size, const QColor& color, int extraScans = 0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    const int lastScan = bytes.lastIndexOf("\xff\xda");
    const int end = bytes.lastIndexOf("\xff\xd9");
    const QByteArray scan = bytes.mid(lastScan, end - lastScan);
    return bytes.left(end) + scan.repeated(extraScans) + bytes.mid(end);
}

// A PNG of one colour with 16 bits a channel.
inline QByteArray deepPng(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGBA64);
    image.fill(color);
    return encoded(image, "PNG");
}

// A 1x1 GIF89a of frames frames, each asking to be shown for delay hundredths of a second and
// alternating between two colours.
inline QByteArray gifOfFrames(int frames, int delay = 10)
{
    QByteArray bytes("GIF89a");
    bytes += QByteArray::fromHex("01000100800000ff00000000ff");
    bytes += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000");
    for (int frame = 0; frame < frames; ++frame) {
        bytes += QByteArray::fromHex("21f90400") + char(delay) + QByteArray::fromHex("000000");
        bytes += QByteArray::fromHex("2c000000000100010000");
        bytes += QByteArray::fromHex(frame % 2 ? "02024c0100" : "0202440100");
    }
    bytes += ';';
    return bytes;
}

// A 1x1 GIF89a that loops for ever between two colours, 10 ms a frame.
inline QByteArray animatedGif(const QColor& first, const QColor& second)
{
    QByteArray bytes("GIF89a");
    bytes += QByteArray::fromHex("01000100800000");
    for (const QColor& color : {first, second}) {
        bytes += char(color.red());
        bytes += char(color.green());
        bytes += char(color.blue());
    }
    bytes += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000");
    // Each frame: a graphic control block (delay 1/100 s), then the image of colour index 0 or 1.
    for (const char* pixel : {"0202440100", "02024c0100"}) {
        bytes += QByteArray::fromHex("21f90400010000002c000000000100010000");
        bytes += QByteArray::fromHex(pixel);
    }
    bytes += ';';
    return bytes;
}

// A GIF89a of one frame showing image, an 8-bit indexed image of 256 colours. The pixels go out as
// 9-bit codes with a clear code before the decoder's table would need wider ones: valid LZW that
// any decoder reads, though nothing is compressed.
inline QByteArray gif(const QImage& image)
{
    QByteArray bytes("GIF89a");
    auto word = [&bytes](int value) {
        bytes += char(value & 0xff);
        bytes += char(value >> 8);
    };
    word(image.width());
    word(image.height());
    bytes += QByteArray::fromHex("f70000"); // global colour table of 256 entries
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = image.color(i);
        bytes += char(qRed(colour));
        bytes += char(qGreen(colour));
        bytes += char(qBlue(colour));
    }
    bytes += ',';
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    bytes += char(0);
    bytes += char(8); // code size of the pixels: clear is 256, end 257

    QByteArray codes;
    quint32 pending = 0;
    int pendingBits = 0;
    auto put = [&](int code) {
        pending |= quint32(code) << pendingBits;
        for (pendingBits += 9; pendingBits >= 8; pendingBits -= 8) {
            codes += char(pending & 0xff);
            pending >>= 8;
        }
    };
    put(256);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (++sinceClear == 250) {
                put(256);
                sinceClear = 1;
            }
            put(image.pixelIndex(x, y));
        }
    }
    put(257);
    if (pendingBits > 0)
        codes += char(pending & 0xff);
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    bytes += char(0);
    bytes += ';';
    return bytes;
}

} // namespace ImageBytes

#endif // IMAGEBYTES_H
