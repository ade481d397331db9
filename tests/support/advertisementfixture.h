#ifndef ADVERTISEMENTFIXTURE_H
#define ADVERTISEMENTFIXTURE_H

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include "scriptedservice.h"
#include "testsupport.h"

// The scripted service with a fresh working directory, so that every test starts with an empty
// picture cache.
struct AdvertisementFixture
{
    explicit AdvertisementFixture(const QString& host) : service(host) {}

    TestSupport::WorkingDirectory workingDirectory;
    ScriptedService service;
};

// Small images for the scripted service to serve as advertisement pictures.
namespace ImageBytes {

// A PNG whose left half is left and whose right half is right.
inline QByteArray png(const QSize& size, const QColor& left, const QColor& right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, right);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 1x1 GIF89a of one colour, written byte by byte (Qt reads GIFs but cannot write them).
inline QByteArray gif(const QColor& color)
{
    QByteArray bytes("GIF89a");
    bytes += QByteArray::fromHex("01000100"); // 1 x 1 pixels
    bytes += QByteArray::fromHex("800000");   // global colour table of two entries
    bytes += char(color.red());
    bytes += char(color.green());
    bytes += char(color.blue());
    bytes += QByteArray::fromHex("000000");
    bytes += QByteArray::fromHex("2c000000000100010000"); // one image covering the frame
    bytes += QByteArray::fromHex("0202440100");           // LZW: clear, index 0, end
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

} // namespace ImageBytes

#endif // ADVERTISEMENTFIXTURE_H
