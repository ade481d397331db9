/*
 * Runs hand-built picture bytes through PictureDecode and checks the format recognised, the size
 * of the decoded still and the canvas a GIF would be played on. The tests come in pairs: a _data
 * method fills a table, and Qt Test calls the method of the same name once per row, which fetches
 * the columns by name. An invalid QSize in the last column stands for a refusal. The side, scan,
 * canvas and frame limits each have a row at the bound and one just past it.
 */
#include "imagebytes.h"
#include "pictures/picturedecode.h"

#include <QtTest>

namespace {

// The place of a picture in the advertisement strip.
const QSize place(628, 160);

// A GIF signature is six bytes long, so mid(6) drops the one gif() wrote and the rest stays as it
// was. The GIF87a rows therefore differ from their GIF89a neighbours in the signature alone.
QByteArray gif87(const QColor& color)
{
    return "GIF87a" + ImageBytes::gif(color).mid(6);
}

// A GIF of one 1 x 1 frame at frameAt on a logical screen of screen. Qt's reader does not believe a
// screen without a size: it draws the frames on the first frame's extent, from the top left corner to
// the frame's far edges.
QByteArray gifWithFrameAt(const QPoint& frameAt, const QSize& screen = QSize(0, 0))
{
    // What counts later is the offset plus the size: a frame at (9, 4) reaches 10 x 5, one at
    // (4000, 4000) reaches 4001 x 4001. With the default screen of 0 x 0 that extent is the only
    // size to go by.
    return ImageBytes::gifDeclaring(screen, Qt::red, QSize(1, 1), frameAt);
}

} // namespace

// What an advertisement picture from any host may cost before any pixel of it is decoded: only the
// formats the service uses, only the sizes within the limits, and for a GIF the whole canvas its
// frames are drawn on.
class TestPictureDecode : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void stillLimits_data();
    void stillLimits();
    void gifCanvas_data();
    void gifCanvas();
};

void TestPictureDecode::formats_data()
{
    // QFETCH looks columns up by name and type at run time, so a column renamed or retyped here
    // needs the same change in formats().
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("still"); // invalid: no picture

    const QByteArray png = ImageBytes::png(QSize(4, 2), Qt::red, Qt::blue);
    QTest::newRow("PNG") << png << QByteArray("png") << QSize(4, 2);
    QTest::newRow("JPEG") << ImageBytes::picture(QSize(6, 4), Qt::red, "JPEG") << QByteArray("jpeg")
                          << QSize(6, 4);
    QTest::newRow("GIF89a") << ImageBytes::gif(Qt::red) << QByteArray("gif") << QSize(1, 1);
    QTest::newRow("GIF87a") << gif87(Qt::red) << QByteArray("gif") << QSize(1, 1);
    // Qt has readers for BMP and ICO, yet both must give no format and no picture: the accepted
    // formats are a list of their own, not whatever Qt can read.
    QTest::newRow("BMP") << ImageBytes::picture(QSize(4, 4), Qt::red, "BMP") << QByteArray() << QSize();
    QTest::newRow("ICO") << ImageBytes::picture(QSize(4, 4), Qt::red, "ICO") << QByteArray() << QSize();
    // The signature counts only at the very start of the data, not behind other text.
    QTest::newRow("text") << QByteArray("<html>GIF89a</html>") << QByteArray() << QSize();
    QTest::newRow("empty") << QByteArray() << QByteArray() << QSize();
    // A PNG signature is eight bytes; seven of them must not be enough.
    QTest::newRow("PNG signature cut short") << png.left(7) << QByteArray() << QSize();
    QTest::newRow("GIF signature of another version")
        << "GIF90a" + ImageBytes::gif(Qt::red).mid(6) << QByteArray() << QSize();
    // Read by the PNG reader alone, which finds no PNG behind its signature.
    QTest::newRow("GIF behind a PNG signature")
        << png.left(8) + ImageBytes::gif(Qt::red) << QByteArray("png") << QSize();
}

void TestPictureDecode::formats()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(QSize, still);

    QCOMPARE(PictureDecode::formatOf(data), format);
    // A null QImage reports 0 x 0 while a default QSize is -1 x -1, so a refusal has to be
    // translated before the sizes can compare equal.
    QCOMPARE(PictureDecode::decodeStill(data, place).size(), still.isValid() ? still : QSize(0, 0));
}

void TestPictureDecode::stillLimits_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<QSize>("still"); // invalid: refused

    // An invalid shownSize means that no place is given: the fixed limits still hold, but a still
    // is not scaled down.
    const QSize none;
    // Each side is capped on its own and nothing is enlarged: 4096 x 2 in a place of 628 x 160
    // gives min(4096, 628) x min(2, 160) = 628 x 2.
    QTest::newRow("PNG as wide as allowed, decoded at its place")
        << ImageBytes::png(QSize(4096, 2), Qt::red, Qt::blue) << place << QSize(628, 2);
    QTest::newRow("PNG as tall as allowed, without a place")
        << ImageBytes::png(QSize(2, 4096), Qt::red, Qt::blue) << none << QSize(2, 4096);
    QTest::newRow("PNG declaring one pixel too wide")
        << ImageBytes::pngDeclaring(QSize(4097, 1)) << none << QSize();
    QTest::newRow("PNG declaring one pixel too tall")
        << ImageBytes::pngDeclaring(QSize(1, 4097)) << none << QSize();
    QTest::newRow("PNG declaring 20000 x 20000")
        << ImageBytes::pngDeclaring(QSize(20000, 20000)) << place << QSize();
    // Keeping the proportions of 4096 x 1024 would give 628 x 157; the expected 628 x 160 pins
    // that the picture fills its place instead.
    QTest::newRow("JPEG larger than its place, decoded at its place")
        << ImageBytes::picture(QSize(4096, 1024), Qt::blue, "JPEG") << place << place;
    QTest::newRow("GIF declaring 4097 x 1") << ImageBytes::gifDeclaring(QSize(4097, 1)) << none << QSize();
    QTest::newRow("GIF declaring 16383 x 16383")
        << ImageBytes::gifDeclaring(QSize(16383, 16383)) << place << QSize();
    // The extent of 4001 x 4001 stays under the side limit of 4096, so it is decoded, scaled to
    // the place. The next frame ends at 4096 + 1 = 4097 and is refused.
    QTest::newRow("GIF frame placed far out, decoded at its place")
        << gifWithFrameAt(QPoint(4000, 4000)) << place << place;
    QTest::newRow("GIF frame placed past the allowed side")
        << gifWithFrameAt(QPoint(4096, 0)) << place << QSize();

    // The last argument counts scans on top of the ten the picture already has, so scansAllowed -
    // 10 lands on the limit and scansAllowed - 9 one past it. The limit must not drop below ten,
    // or the argument turns negative.
    const int scansAllowed = PictureDecode::maxJpegScans;
    QTest::newRow("progressive JPEG as encoders write it")
        << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue) << place << QSize(64, 64);
    QTest::newRow("progressive JPEG of as many scans as allowed")
        << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, scansAllowed - 10) << place << QSize(64, 64);
    QTest::newRow("progressive JPEG of one scan more")
        << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, scansAllowed - 9) << place << QSize();
    QTest::newRow("progressive JPEG of one scan more, without a place")
        << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, scansAllowed - 9) << none << QSize();
    QTest::newRow("progressive JPEG of a thousand scans")
        << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, 1000) << place << QSize();

    // A 16-bit PNG that would need scaling is refused on either axis: 629 x 8 and 8 x 161 both
    // fail, while the 8-bit 629 x 8 comes out as 628 x 8. Without a place nothing needs scaling,
    // and the 16-bit 629 x 8 passes whole.
    QTest::newRow("16-bit PNG as large as its place")
        << ImageBytes::deepPng(place, Qt::blue) << place << place;
    QTest::newRow("16-bit PNG wider than its place")
        << ImageBytes::deepPng(QSize(place.width() + 1, 8), Qt::blue) << place << QSize();
    QTest::newRow("16-bit PNG taller than its place")
        << ImageBytes::deepPng(QSize(8, place.height() + 1), Qt::blue) << place << QSize();
    QTest::newRow("16-bit PNG without a place")
        << ImageBytes::deepPng(QSize(place.width() + 1, 8), Qt::blue) << none << QSize(place.width() + 1, 8);
    QTest::newRow("8-bit PNG wider than its place, decoded at its place")
        << ImageBytes::png(QSize(place.width() + 1, 8), Qt::blue, Qt::blue) << place
        << QSize(place.width(), 8);
}

void TestPictureDecode::stillLimits()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, shownSize);
    QFETCH(QSize, still);

    const QImage image = PictureDecode::decodeStill(data, shownSize);
    QCOMPARE(image.size(), still.isValid() ? still : QSize(0, 0));
    QCOMPARE(image.isNull(), !still.isValid());
}

void TestPictureDecode::gifCanvas_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<QSize>("canvas"); // invalid: not played

    const QSize none;
    QTest::newRow("1 x 1") << ImageBytes::gif(Qt::red) << place << QSize(1, 1);
    QTest::newRow("GIF87a") << gif87(Qt::red) << place << QSize(1, 1);
    QTest::newRow("animation") << ImageBytes::animatedGif(Qt::red, Qt::blue) << place << QSize(1, 1);
    // Only a GIF has a canvas to play on, so a PNG that decodeStill() would accept is refused
    // here.
    QTest::newRow("PNG") << ImageBytes::png(QSize(4, 4), Qt::red, Qt::red) << place << QSize();
    // Thirteen bytes hold the signature and the logical screen descriptor. The screen size can
    // still be read, but without a frame there is nothing to play.
    QTest::newRow("cut after its header") << ImageBytes::gif(Qt::red).left(13) << place << QSize();
    QTest::newRow("empty") << QByteArray() << place << QSize();

    // The logical screen against the place.
    QTest::newRow("screen of 4 times its place around a 1 x 1 frame")
        << ImageBytes::gifDeclaring(place * 2, Qt::red, QSize(1, 1)) << place << place * 2;
    // Twice the place on each side is 1256 x 320, accepted above; 1257 x 320 is refused even
    // though its frame covers a single pixel.
    QTest::newRow("screen past 4 times its place around a 1 x 1 frame")
        << ImageBytes::gifDeclaring(place * 2 + QSize(1, 0), Qt::red, QSize(1, 1)) << place << QSize();
    QTest::newRow("screen as wide as allowed, without a place")
        << ImageBytes::gifDeclaring(QSize(4096, 16), Qt::red, QSize(1, 1)) << none << QSize(4096, 16);
    QTest::newRow("screen one pixel wider than allowed, without a place")
        << ImageBytes::gifDeclaring(QSize(4097, 16), Qt::red, QSize(1, 1)) << none << QSize();
    QTest::newRow("screen of 16383 x 16383 around a 1 x 1 frame")
        << ImageBytes::gifDeclaring(QSize(16383, 16383), Qt::red, QSize(1, 1)) << place << QSize();

    // The first frame's extent, its offset with its size, against the place.
    QTest::newRow("frame reaching to 16383 x 16383 on a 1 x 1 screen")
        << ImageBytes::gifDeclaring(QSize(1, 1), Qt::red, QSize(16383, 16383)) << place << QSize();
    // 9 + 1 by 4 + 1 gives 10 x 5. The next row gets the same canvas from a 1 x 1 screen, since a
    // frame reaching past the screen enlarges the canvas.
    QTest::newRow("frame placed out on a screen without size")
        << gifWithFrameAt(QPoint(9, 4)) << place << QSize(10, 5);
    QTest::newRow("frame placed out past a 1 x 1 screen")
        << gifWithFrameAt(QPoint(9, 4), QSize(1, 1)) << place << QSize(10, 5);
    // The offset (1255, 319) plus one pixel reaches exactly 1256 x 320, the bound that also holds
    // for a screen. One column further is refused.
    QTest::newRow("frame placed to reach 4 times its place")
        << gifWithFrameAt(QPoint(place.width() * 2 - 1, place.height() * 2 - 1)) << place << place * 2;
    QTest::newRow("frame placed to reach past 4 times its place")
        << gifWithFrameAt(QPoint(place.width() * 2, place.height() * 2 - 1)) << place << QSize();
    QTest::newRow("frame placed far out") << gifWithFrameAt(QPoint(4000, 4000)) << place << QSize();
    QTest::newRow("frame placed past the allowed side, without a place")
        << gifWithFrameAt(QPoint(4096, 0)) << none << QSize();

    // The frames.
    QTest::newRow("as many frames as allowed")
        << ImageBytes::gifOfFrames(PictureDecode::maxGifFrames) << place << QSize(1, 1);
    QTest::newRow("one frame more") << ImageBytes::gifOfFrames(PictureDecode::maxGifFrames + 1) << place
                                    << QSize();
    // The frame limit does not depend on the place, so leaving the place out must not lift it.
    QTest::newRow("one frame more, without a place")
        << ImageBytes::gifOfFrames(PictureDecode::maxGifFrames + 1) << none << QSize();
    QTest::newRow("ten thousand frames") << ImageBytes::gifOfFrames(10000) << place << QSize();
}

void TestPictureDecode::gifCanvas()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, shownSize);
    QFETCH(QSize, canvas);

    // A refused canvas is the invalid QSize itself, so it compares directly, unlike the size of a
    // null image in stillLimits().
    QCOMPARE(PictureDecode::playableGifCanvas(data, shownSize), canvas);
}

// Decoding into a QImage needs no GUI application, so a core application is enough here.
QTEST_GUILESS_MAIN(TestPictureDecode)
#include "test_picturedecode.moc"
