/*
 * Builds a small set of pages and pictures once, in the constructor, and afterwards only looks
 * them up by path. drawBanner yields one palette index per pixel, row by row; makePalette yields
 * the colours for those indexes; encodePng and encodeAnimatedGif turn the two into image bytes.
 * Indexes and palette must agree on the split at backgroundShades, and the GIF encoder depends on
 * indexes below paletteSize. Carousel entries, pages and pictures are linked by position: the
 * first entry leads to /ad/1 and shows /img/ad1.gif.
 */
#include "advertisementsite.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace PlanService {

namespace {

constexpr int paletteSize = 128;
constexpr int backgroundShades = 64; // indexes 0..63 the background, 64..127 the balls

void appendLittleEndian16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// Mixes red, green and blue separately and leaves the top byte 0. With t at 0.5, black and
// 0x0000ff give 0x000080, as 127.5 rounds up.
quint32 blend(quint32 from, quint32 to, double t)
{
    const auto channel = [&](int shift) {
        const double a = (from >> shift) & 0xff;
        const double b = (to >> shift) & 0xff;
        return static_cast<quint32>(std::lround(a + (b - a) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A background ramp between two colours and a ball ramp from dark to bright.
QVector<quint32> makePalette(quint32 backgroundFrom, quint32 backgroundTo, quint32 ballDark,
                             quint32 ballBright)
{
    QVector<quint32> palette;
    // Dividing by 63 rather than 64 makes the first and last entries exactly the two given
    // colours.
    for (int i = 0; i < backgroundShades; ++i)
        palette.append(blend(backgroundFrom, backgroundTo, i / double(backgroundShades - 1)));
    for (int i = 0; i < paletteSize - backgroundShades; ++i)
        palette.append(blend(ballDark, ballBright, i / double(paletteSize - backgroundShades - 1)));
    return palette;
}

// Five shaded lottery balls over a diagonal gradient; phase moves the balls up and down.
QByteArray drawBanner(int width, int height, double phase)
{
    QByteArray pixels(width * height, 0);
    const double radius = height / 4.5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The integer divisions give 0..39 across and 0..22 down, so the sum ends at 61,
            // inside the background half.
            int index = (x * 40 / width + y * 23 / height) % backgroundShades;
            for (int ball = 0; ball < 5; ++ball) {
                const double cx = (ball + 1) * width / 6.0;
                // At height 80 the radius is 17.8 and the centre swings 16 either side of 40, so a
                // ball stays inside the picture. Adding ball to the phase sets the five out of
                // step.
                const double cy = height / 2.0 + std::sin(phase + ball) * height / 5.0;
                // Lit from the upper left.
                const double distance = std::hypot(x - cx + radius / 3, y - cy + radius / 3);
                // The highlight sits a third of the radius left of and above the centre. There
                // distance is 0 and the index 127; at the centre it is about 0.47 radius, giving
                // 64 + 41 = 105; at the far rim the value drops below 0 and is clamped, giving 64.
                if (std::hypot(x - cx, y - cy) <= radius)
                    index = backgroundShades + std::clamp(int((1.0 - distance / (radius * 1.4)) * 63), 0, 63);
            }
            pixels[y * width + x] = static_cast<char>(index);
        }
    }
    return pixels;
}

QByteArray encodePng(int width, int height, const QVector<quint32>& palette, const QByteArray& pixels)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    // Without the alpha byte the entries would be fully transparent, since blend leaves it 0.
    for (const quint32 colour : palette)
        colours.append(0xff000000u | colour);
    image.setColorTable(colours);
    // Copied row by row, because QImage pads each scan line to a multiple of four bytes while
    // pixels has no gaps.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.constData() + y * width, width, reinterpret_cast<char*>(image.scanLine(y)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray htmlPage(const QString& title, const QString& body)
{
    return (QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>") +
            title + QStringLiteral("</title></head>\n<body style=\"font-family:sans-serif;margin:2em\">\n") +
            body + QStringLiteral("\n</body></html>\n"))
        .toUtf8();
}

// A minimal animated GIF encoder for 128-colour frames: every frame holds width * height palette
// indexes, each below 128, shown for delay hundredths of a second, in an endless loop.
QByteArray encodeAnimatedGif(int width, int height, const QVector<quint32>& palette,
                             const QVector<QByteArray>& frames, int delay)
{
    QByteArray gif("GIF89a");
    appendLittleEndian16(gif, width);
    appendLittleEndian16(gif, height);
    gif.append('\xf6'); // global colour table of 128 entries, 8-bit colour resolution
    gif.append('\0');   // background colour index
    gif.append('\0');   // pixel aspect ratio
    // The header promises 128 entries, so a shorter palette is filled up with black; otherwise a
    // decoder would take the following blocks for colours.
    for (int i = 0; i < paletteSize; ++i) {
        const quint32 colour = i < palette.size() ? palette.at(i) : 0;
        gif.append(static_cast<char>((colour >> 16) & 0xff));
        gif.append(static_cast<char>((colour >> 8) & 0xff));
        gif.append(static_cast<char>(colour & 0xff));
    }
    gif.append(QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000"));
    constexpr char minimumCodeSize = 7;
    constexpr char clearCode = 0x80;
    constexpr char endCode = 0x81;
    // With 7-bit pixels every code is one byte wide as long as the decoder's table stays below 256
    // entries: a clear code before every 126 pixels keeps it there, so no compression is needed.
    constexpr int pixelsPerClear = 126;
    for (const QByteArray& frame : frames) {
        gif.append(QByteArray::fromHex("21f904"));
        gif.append('\x04'); // leave the frame in place
        appendLittleEndian16(gif, delay);
        gif.append('\0');
        gif.append('\0');
        gif.append('\x2c');
        appendLittleEndian16(gif, 0);
        appendLittleEndian16(gif, 0);
        appendLittleEndian16(gif, width);
        appendLittleEndian16(gif, height);
        gif.append('\0');
        gif.append(minimumCodeSize);
        QByteArray codes;
        // After a clear code the first free table entry is 130, and 126 pixels add 125 entries, up
        // to 254. A frame of 314 by 80 has 25120 pixels and becomes 25321 codes: 200 clear codes,
        // the pixels and the end code.
        for (int i = 0; i < frame.size(); ++i) {
            if (i % pixelsPerClear == 0)
                codes.append(clearCode);
            // The mask keeps a pixel from being taken for the clear or end code.
            codes.append(static_cast<char>(frame.at(i) & 0x7f));
        }
        codes.append(endCode);
        // A block's length has to fit in one byte. The 25321 codes fill 99 blocks of 255 and one
        // of 76; the zero length after the loop ends the frame's data.
        for (int i = 0; i < codes.size(); i += 255) {
            const QByteArray block = codes.mid(i, 255);
            gif.append(static_cast<char>(block.size()));
            gif.append(block);
        }
        gif.append('\0');
    }
    gif.append('\x3b');
    return gif;
}

} // namespace

AdvertisementSite::AdvertisementSite(const QString& siteUrl, const QString& latestVersion)
{
    constexpr int gifWidth = 314;
    constexpr int gifHeight = 80;
    constexpr int gifFrames = 12;
    constexpr int pngWidth = 628;
    constexpr int pngHeight = 160;
    constexpr double pi = 3.14159265358979323846;

    const QVector<quint32> blue = makePalette(0x0b3d91, 0x00a0e9, 0x8a1c00, 0xffd27a);
    QVector<QByteArray> frames;
    // The twelve phases stop one step short of a full turn, which would repeat the first frame, so
    // the loop runs on without a jump. With a delay of 10 it lasts 1.2 seconds.
    for (int i = 0; i < gifFrames; ++i)
        frames.append(drawBanner(gifWidth, gifHeight, 2 * pi * i / gifFrames));
    m_resources.insert(QStringLiteral("/img/ad1.gif"),
                       Resource{encodeAnimatedGif(gifWidth, gifHeight, blue, frames, 10), "image/gif"});
    m_resources.insert(
        QStringLiteral("/img/ad2.png"),
        Resource{encodePng(pngWidth, pngHeight, makePalette(0xf37800, 0xffd000, 0x003a70, 0x9fdcff),
                           drawBanner(pngWidth, pngHeight, 0.0)),
                 "image/png"});
    m_resources.insert(
        QStringLiteral("/img/ad3.png"),
        Resource{encodePng(pngWidth, pngHeight, makePalette(0x1f6f3f, 0x9be15d, 0x6a0080, 0xffb3ff),
                           drawBanner(pngWidth, pngHeight, pi / 2)),
                 "image/png"});

    const QStringList images{QStringLiteral("/img/ad1.gif"), QStringLiteral("/img/ad2.png"),
                             QStringLiteral("/img/ad3.png")};
    QString list;
    for (int i = 0; i < images.size(); ++i) {
        const QString page = QStringLiteral("/ad/%1").arg(i + 1);
        m_advertisements.append(QJsonObject{{QStringLiteral("url"), QString(siteUrl + page)},
                                            {QStringLiteral("img"), QString(siteUrl + images.at(i))}});
        const QString title = QStringLiteral("广告 %1").arg(i + 1);
        m_resources.insert(
            page, Resource{htmlPage(title, QStringLiteral("<h1>") + title +
                                               QStringLiteral("</h1>\n<p><img src=\"") + images.at(i) +
                                               QStringLiteral("\" alt=\"") + title +
                                               QStringLiteral("\"></p>\n<p><a href=\"/\">返回首页</a></p>")),
                           "text/html; charset=utf-8"});
        list += QStringLiteral("<li><a href=\"") + page + QStringLiteral("\">") + title +
                QStringLiteral("</a></li>");
    }
    m_resources.insert(
        QStringLiteral("/"),
        Resource{
            htmlPage(QStringLiteral("Quenfold 官方网站"),
                     QStringLiteral(
                         "<h1>Quenfold 官方网站</h1>\n<p>本页由本地替身服务提供，仅供开发和测试使用。</p>\n"
                         "<p>最新版本：") +
                         latestVersion.toHtmlEscaped() + QStringLiteral("</p>\n<ul>") + list +
                         QStringLiteral("</ul>")),
            "text/html; charset=utf-8"});
}

// The path must match a key exactly: /ad/1/ is not found. On a miss body and contentType stay as
// they were.
bool AdvertisementSite::find(const QString& path, QByteArray* body, QByteArray* contentType) const
{
    const auto found = m_resources.constFind(path);
    if (found == m_resources.constEnd())
        return false;
    *body = found->body;
    *contentType = found->contentType;
    return true;
}

} // namespace PlanService
