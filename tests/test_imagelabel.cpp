#include "advertisementfixture.h"
#include "network/requestretry.h"
#include "pictures/gifcache.h"
#include "pictures/picturedecode.h"
#include "pictures/stilldecoder.h"
#include "widgets/imagelabel.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QMovie>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// The fixture is built from host and the addresses from origin, so the two must keep naming the
// same machine.
const QString host = QStringLiteral("127.0.0.41");
const QString origin = QStringLiteral("http://127.0.0.41:8888");
// Also the "place" that the cost limits are measured against: the rows below derive their boundary
// sizes from it.
const QSize labelSize(628, 160);

// The spy exists only from this call on, so a signal sent earlier is missed. Call it before
// control returns to the event loop after making the label or starting a retry. It gives false
// after 10 seconds without a signal.
bool waitForDownload(ImageLabel& label)
{
    QSignalSpy finished(&label, &ImageLabel::downloadFinished);
    return finished.wait(10000);
}

// The label's own member named pixmap hides QLabel's accessor.
QPixmap shownPixmap(const QLabel& label)
{
    // Taking the label as a QLabel makes name lookup start in the base class. This overload
    // returns a null pixmap when none is set, so callers test isNull() and not a pointer.
    return label.pixmap(Qt::ReturnByValue);
}

// Hidden files are listed too, so a leftover whose name starts with a dot also breaks the tests
// that expect an empty folder. A folder that does not exist gives an empty list.
QStringList cachedFiles()
{
    return QDir(GifCache::folder()).entryList(QDir::Files | QDir::Hidden);
}

QString cachedPath(const QString& name)
{
    return GifCache::folder() + QLatin1Char('/') + name;
}

// A missing file and an empty one both give an empty array. The callers compare with the bytes of
// a real GIF, so either case fails there.
QByteArray cachedBytes(const QString& name)
{
    QFile file(cachedPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of many colours: a grid of 16 x 16 blocks whose colour shifts from each block to the
// next, so that a frame misplaced, cut or stretched by another filter shows.
QImage colourGrid()
{
    // 192 / 12 and 96 / 6 both give 16, so the blocks use up the 256 entries of the colour table,
    // one each.
    QImage image(QSize(192, 96), QImage::Format_Indexed8);
    QVector<QRgb> colours;
    // Columns are the outer loop, so an entry's index is column * 16 + row; the pixel loop below
    // relies on that order. Pixel (25, 13) lies in column 2, row 2, takes index 34 and so gets the
    // colour (40, 40, 239).
    for (int column = 0; column < 16; ++column)
        for (int row = 0; row < 16; ++row)
            colours.append(qRgb(16 * column + 8, 16 * row + 8, 255 - 8 * column));
    image.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x / 12) * 16 + y / 6));
    return image;
}

// A progressive JPEG of 2048 x 2048 pixels with as many scans as are allowed: a few tens of KiB that
// take most of a second to decode.
QByteArray slowJpeg()
{
    // The limit rows of pictureCostlierThanItsPlaceIsRefused show that maxJpegScans - 10 is the
    // highest argument still accepted. One more and the picture would be refused instead of being
    // decoded slowly.
    return ImageBytes::progressiveJpeg(QSize(2048, 2048), Qt::blue, PictureDecode::maxJpegScans - 10);
}

// A short time limit for decoding while it lives.
struct ShortDecodeTimeLimit
{
    // The limit is one static setting shared by the labels of the process, so it must be put back
    // even when a failed check returns early; the destructor does that. It restores the constant
    // and not the value found before, so objects of this type must not be nested.
    explicit ShortDecodeTimeLimit(int ms) { StillDecoder::setTimeLimit(ms); }
    ~ShortDecodeTimeLimit() { StillDecoder::setTimeLimit(StillDecoder::timeLimitMs); }
};

// The folder may not exist before a first download, hence mkpath ahead of open. Opening for
// writing empties an existing file, and the QFile closes on return, so the bytes are written out
// before a label looks for them. An empty array leaves an empty file and counts as success (0 ==
// 0).
bool writeCached(const QString& name, const QByteArray& bytes)
{
    QFile file(cachedPath(name));
    return QDir().mkpath(GifCache::folder()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class TestImageLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::useService(host); }

    void init()
    {
        // A new fixture for each row keeps the request counts and cache checks below from seeing
        // what an earlier row did.
        fixture = std::make_unique<AdvertisementFixture>(host);
        // A check that fails in init() makes Qt Test skip the test function, so a service that
        // could not listen is reported here and not as a string of timeouts.
        QVERIFY(fixture->service.isListening());
    }

    // Without this, the assignment in init() would build the next fixture while the old one was
    // still alive, both for the same host. The labels are locals of the test functions and are
    // gone by now.
    void cleanup() { fixture.reset(); }

    void onlyAddressesEndingInGifAreAnimated_data()
    {
        // address is what the label is given and servedPath is what the service sees: the query is
        // cut off, while the space and the bare percent sign must arrive as written.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("servedPath");
        QTest::addColumn<bool>("animated");
        QTest::newRow("lower case") << "/img/a.gif"
                                    << "/img/a.gif" << true;
        QTest::newRow("capitals") << "/img/b.GIF"
                                  << "/img/b.GIF" << true;
        QTest::newRow("mixed case") << "/img/c.GiF"
                                    << "/img/c.GiF" << true;
        QTest::newRow("query after .gif") << "/img/d.gif?x=1"
                                          << "/img/d.gif" << false;
        QTest::newRow("png ending") << "/img/e.png"
                                    << "/img/e.png" << false;
        QTest::newRow("space and bare percent in the name") << "/img/e f 100%.png"
                                                            << "/img/e f 100%.png" << false;
    }

    void onlyAddressesEndingInGifAreAnimated()
    {
        QFETCH(QString, address);
        QFETCH(QString, servedPath);
        QFETCH(bool, animated);
        // The rows get the same GIF, even under a .png name, so nothing but the address can decide
        // between movie and still picture.
        fixture->service.setReply(servedPath, ImageBytes::gif(Qt::red), 200, "image/gif");

        ImageLabel label(origin + address);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        const QList<RecordedRequest> requests = fixture->service.requests(servedPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QStringLiteral("GET"));
        if (animated) {
            QVERIFY(label.movie());
            QVERIFY(label.movie()->isValid());
            QVERIFY(shownPixmap(label).isNull());
            // The one-pixel picture is stretched over the whole label.
            const QImage shown = label.grab().toImage();
            QCOMPARE(shown.size(), labelSize);
            QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
            QCOMPARE(shown.pixelColor(labelSize.width() - 1, labelSize.height() - 1), QColor(Qt::red));
            // The last path section is the cache name with its capitals kept: "/img/b.GIF" must be
            // stored as "b.GIF", byte for byte as served.
            QCOMPARE(cachedBytes(servedPath.section(QLatin1Char('/'), -1)), ImageBytes::gif(Qt::red));
        } else {
            // The GIF is still decoded here, but as a still picture, and still pictures leave
            // nothing in the cache.
            QVERIFY(!label.movie());
            QCOMPARE(shownPixmap(label).size(), labelSize);
            QVERIFY(cachedFiles().isEmpty());
        }
    }

    void stillImageFillsTheLabelExactly_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small square") << QSize(10, 10) << labelSize;
        QTest::newRow("wide strip") << QSize(2000, 40) << labelSize;
        QTest::newRow("tall strip") << QSize(2, 900) << labelSize;
        // 4096 is the longest side accepted for a still picture; the row "PNG one pixel too wide"
        // in hugePictureIsRefused_data tests 4097.
        QTest::newRow("as wide as allowed") << QSize(4096, 2) << labelSize;
        QTest::newRow("as tall as allowed") << QSize(2, 4096) << labelSize;
        QTest::newRow("tall label") << QSize(628, 160) << QSize(100, 300);
    }

    void stillImageFillsTheLabelExactly()
    {
        QFETCH(QSize, imageSize);
        QFETCH(QSize, size);
        fixture->service.setReply(QStringLiteral("/img/still.png"),
                                  ImageBytes::png(imageSize, Qt::red, Qt::blue), 200, "image/png");

        ImageLabel label(origin + QStringLiteral("/img/still.png"));
        label.setFixedSize(size);
        QVERIFY(waitForDownload(label));

        const QImage shown = shownPixmap(label).toImage();
        QCOMPARE(shown.size(), size);
        // Stretched, not cut or letterboxed: each half of the image covers half of the label.
        const int middle = size.width() / 2;
        // The samples keep 2 pixels away from the seam, where a smooth filter may mix the colours:
        // at a width of 628 the middle is 314, so columns 312 and 316 are read.
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(middle - 2, size.height() - 1), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(middle + 2, 0), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));
    }

    void opaqueImageHidesWhatLiesUnder_data()
    {
        // PNG keeps the alpha channel, so this picture decodes successfully and yet covers
        // nothing. It separates "has a picture" from "is opaque".
        QImage transparent(QSize(8, 8), QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        QByteArray transparentPng;
        QBuffer buffer(&transparentPng);
        buffer.open(QIODevice::WriteOnly);
        transparent.save(&buffer, "PNG");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("still picture")
            << "/img/still.png" << ImageBytes::png(QSize(4, 4), Qt::red, Qt::blue) << true;
        QTest::newRow("transparent still picture") << "/img/clear.png" << transparentPng << false;
        QTest::newRow("animation") << "/img/anim.gif" << ImageBytes::animatedGif(Qt::red, Qt::blue) << true;
        QTest::newRow("no picture") << "/img/broken.png" << QByteArray() << false;
    }

    // The strip's backgrounds are not painted under a label that an opaque picture covers; a label
    // that lets them show through must not skip them.
    void opaqueImageHidesWhatLiesUnder()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, opaque);
        fixture->service.setReply(path, body, 200, "image/png");
        ImageLabel label(origin + path);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));
        // Qt takes this attribute as a promise that the widget paints all its pixels, and paints
        // no background before it. Set on a label with transparent parts, it would leave stale
        // pixels there.
        QCOMPARE(label.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    }

    void movieFrameLooksAsQMovieScalesIt_data()
    {
        QTest::addColumn<QSize>("size");
        // 96 x 48 is half of the 192 x 96 grid each way. This is the largest canvas the label
        // accepts for that size, as the row "GIF canvas of 4 times its place" shows, so a smaller
        // size here would get no movie.
        QTest::newRow("scaled down to a quarter of the canvas") << QSize(96, 48);
        QTest::newRow("scaled up") << labelSize;
    }

    // The painter stretches each frame to the label; the picture must be the one the image reader
    // gives for that size (QMovie::setScaledSize), give or take the filters' rounding.
    void movieFrameLooksAsQMovieScalesIt()
    {
        QFETCH(QSize, size);
        const QByteArray body = ImageBytes::gif(colourGrid());
        fixture->service.setReply(QStringLiteral("/img/grid.gif"), body, 200, "image/gif");
        ImageLabel label(origin + QStringLiteral("/img/grid.gif"));
        label.setFixedSize(size);
        QVERIFY(waitForDownload(label));
        QVERIFY(label.movie());
        // grab() paints the label, so the comparison covers the painter's stretching and not just
        // the movie's frame. Both sides are turned into RGB32 so that they compare channel by
        // channel.
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The buffer is declared before the movie that reads from it, so it is destroyed after it.
        QBuffer buffer;
        buffer.setData(body);
        QMovie scaled(&buffer);
        // The size applies while a frame is being read, so it has to be set before jumpToFrame(0),
        // which makes currentImage() available without starting the movie.
        scaled.setScaledSize(size);
        QVERIFY(scaled.jumpToFrame(0));
        const QImage expected = scaled.currentImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), size);
        QCOMPARE(shown.size(), size);
        const int difference = TestSupport::largestChannelDifference(shown, expected);
        QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));
    }

    void pictureCostlierThanItsPlaceIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        // The rows with scansAllowed - 10 and scansAllowed - 9 stand on the two sides of the
        // limit, so the number handed to the helper is 10 less than the number of scans that the
        // limit counts.
        const int scansAllowed = PictureDecode::maxJpegScans;
        QTest::newRow("progressive JPEG as encoders write it")
            << "/img/p.jpg" << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue) << true;
        QTest::newRow("progressive JPEG of as many scans as allowed")
            << "/img/p.jpg" << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, scansAllowed - 10)
            << true;
        QTest::newRow("progressive JPEG of one scan more")
            << "/img/p.jpg" << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, scansAllowed - 9)
            << false;
        QTest::newRow("progressive JPEG of a thousand scans")
            << "/img/p.jpg" << ImageBytes::progressiveJpeg(QSize(64, 64), Qt::blue, 1000) << false;
        QTest::newRow("16-bit PNG as large as its place")
            << "/img/d.png" << ImageBytes::deepPng(labelSize, Qt::blue) << true;
        // Sides are compared, not areas: 629 x 8 is 5032 pixels against the label's 100480, yet
        // one pixel too wide is enough to refuse it. The next row has the same size at 8 bits and
        // is accepted, so the depth makes the difference.
        QTest::newRow("16-bit PNG wider than its place")
            << "/img/d.png" << ImageBytes::deepPng(QSize(labelSize.width() + 1, 8), Qt::blue) << false;
        QTest::newRow("8-bit PNG wider than its place")
            << "/img/d.png" << ImageBytes::png(QSize(labelSize.width() + 1, 8), Qt::blue, Qt::blue) << true;
        // Twice the label each way is 1256 x 320, or 401920 pixels, exactly 4 times 628 x 160. The
        // next row adds one column and is refused.
        QTest::newRow("GIF canvas of 4 times its place")
            << "/img/c.gif" << ImageBytes::gifDeclaring(labelSize * 2, Qt::red, QSize(1, 1)) << true;
        QTest::newRow("GIF canvas past 4 times its place")
            << "/img/c.gif" << ImageBytes::gifDeclaring(labelSize * 2 + QSize(1, 0), Qt::red, QSize(1, 1))
            << false;
        // What counts is the canvas, because a player has to hold it whole: the single frame is
        // one pixel, but the canvas has about 167 times the label's pixels.
        QTest::newRow("GIF canvas of 4096 x 4096 around a 1 x 1 frame")
            << "/img/c.gif" << ImageBytes::gifDeclaring(QSize(4096, 4096), Qt::red, QSize(1, 1)) << false;
        QTest::newRow("GIF of as many frames as allowed")
            << "/img/f.gif" << ImageBytes::gifOfFrames(PictureDecode::maxGifFrames) << true;
        QTest::newRow("GIF of one frame more")
            << "/img/f.gif" << ImageBytes::gifOfFrames(PictureDecode::maxGifFrames + 1) << false;
    }

    void pictureCostlierThanItsPlaceIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        // The type sent is image/png for the JPEG and GIF bodies too, so the accepted rows also
        // show that a wrong header does no harm.
        fixture->service.setReply(path, body, 200, "image/png");

        ImageLabel label(origin + path);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        // An accepted picture is either a movie or a pixmap, depending on the path, so one of the
        // two is enough.
        QCOMPARE(label.movie() != nullptr || !shownPixmap(label).isNull(), shown);
        // Accepted GIFs may be in the cache, so an empty folder is required only after a refusal.
        if (!shown)
            QVERIFY(cachedFiles().isEmpty());
    }

    // The countdown must go on ticking while the pictures decode. Decoded on the GUI thread, each of
    // the slow pictures would stop it for most of a second, and the slowest for half a minute.
    void slowPicturesLeaveTheWindowResponsive()
    {
        fixture->service.setReply(QStringLiteral("/img/slow.jpg"), slowJpeg(), 200, "image/jpeg");
        fixture->service.setReply(QStringLiteral("/img/slowest.jpg"),
                                  ImageBytes::progressiveJpeg(QSize(2048, 2048), Qt::blue, 1000), 200,
                                  "image/jpeg");
        std::vector<std::unique_ptr<ImageLabel>> labels;
        std::vector<std::unique_ptr<QSignalSpy>> finished;
        for (const char* path : {"/img/slow.jpg", "/img/slow.jpg", "/img/slow.jpg", "/img/slowest.jpg"}) {
            labels.push_back(std::make_unique<ImageLabel>(origin + path));
            labels.back()->setFixedSize(labelSize);
            finished.push_back(
                std::make_unique<QSignalSpy>(labels.back().get(), &ImageLabel::downloadFinished));
        }
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longestPause = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, [&] {
            longestPause = qMax(longestPause, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        clock.start();
        ticker.start();

        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(finished.begin(), finished.end(), [](const auto& spy) { return spy->count() == 1; }),
            60000);

        qInfo("longest pause of the GUI thread while pictures decoded: %lld ms", longestPause);
        QVERIFY2(longestPause < 200, qPrintable(QStringLiteral("%1 ms").arg(longestPause)));
        QVERIFY(shownPixmap(*labels.back()).isNull());
    }

    // The worker goes on decoding, but the label has given up: it stays empty, and the picture that
    // comes late is not shown.
    void pictureSlowerThanTheTimeLimitIsDropped()
    {
        // Set before the label exists, so that it is in force when the decoding begins; 1 ms is
        // far less than the picture takes.
        ShortDecodeTimeLimit limit(1);
        fixture->service.setReply(QStringLiteral("/img/slow.jpg"), slowJpeg(), 200, "image/jpeg");
        ImageLabel label(origin + QStringLiteral("/img/slow.jpg"));
        label.setFixedSize(labelSize);
        // A spy of its own instead of waitForDownload, because the count is checked again once the
        // worker is done.
        QSignalSpy finished(&label, &ImageLabel::downloadFinished);
        QVERIFY(finished.wait(10000));
        QVERIFY(shownPixmap(label).isNull());

        // Waiting for the pool makes sure that the late picture exists, and the short event loop
        // after it lets a queued result reach the label. Without both steps the checks below could
        // pass before anything had arrived.
        StillDecoder::threadPool()->waitForDone();
        QTest::qWait(50);
        QVERIFY(shownPixmap(label).isNull());
        // Giving up already sent the signal, so the late result must not send it a second time.
        QCOMPARE(finished.count(), 1);
    }

    // Browsers show frames that ask for less than 20 ms for 100 ms; played as fast as they ask,
    // they keep a core busy.
    void framesWithoutDelayPlayAtMostTenASecond()
    {
        fixture->service.setReply(QStringLiteral("/img/fast.gif"), ImageBytes::gifOfFrames(2, 0), 200,
                                  "image/gif");
        ImageLabel label(origin + QStringLiteral("/img/fast.gif"));
        label.setFixedSize(labelSize);
        // The label has to be on screen, because a movie whose label is hidden stays paused and
        // would play no frames.
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY(waitForDownload(label));
        QVERIFY(label.movie());
        QSignalSpy frames(label.movie(), &QMovie::frameChanged);
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(1000);

        // Divides by the time really spent, since qWait can overrun. Frames of 100 ms make 10 a
        // second; the bound of 11 leaves room for one more at the edges of the measured second.
        const double perSecond = frames.count() * 1000.0 / clock.elapsed();
        qInfo("frames without delay played: %.1f a second", perSecond);
        // A movie that stands still would also keep below the upper bound, so some frames must
        // have played.
        QVERIFY(frames.count() > 0);
        QVERIFY2(perSecond <= 11, qPrintable(QString::number(perSecond)));
    }

    void pictureWithoutAnswerIsAskedAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("still picture") << "/img/late.png" << ImageBytes::png(QSize(4, 4), Qt::red, Qt::red);
        QTest::newRow("animation") << "/img/late.gif" << ImageBytes::gif(Qt::red);
    }

    // A blip at start must not leave the strip empty until the next start.
    void pictureWithoutAnswerIsAskedAgain()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // Declared before the label, so it is still alive when the label is destroyed. The held
        // reply does not come, so the label can finish only by giving up, and it must do so within
        // the 10 seconds of waitForDownload.
        TestSupport::ShortTransferLimits limits;
        fixture->service.setReply(path, body, 200, "image/png");
        fixture->service.holdReplies(path, true);
        ImageLabel label(origin + path);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));
        // Found by type and object name, so renaming the object in the label makes this null.
        auto* retry = label.findChild<RequestRetry*>(QStringLiteral("pictureRetry"));
        QVERIFY(retry);
        QVERIFY(retry->isScheduled());
        // One failure has already doubled the pause by the time the retry is scheduled; the
        // success further down must set it back to firstPauseMs.
        QCOMPARE(retry->pause(), 2 * RequestRetry::firstPauseMs);
        QVERIFY(!label.movie() && shownPixmap(label).isNull());

        // The replies are released first, or the second request would be held like the first.
        // retryNow() then saves waiting for the scheduled pause.
        fixture->service.holdReplies(path, false);
        retry->retryNow();
        QVERIFY(waitForDownload(label));
        QVERIFY(label.movie() || !shownPixmap(label).isNull());
        QVERIFY(!retry->isScheduled());
        QCOMPARE(retry->pause(), RequestRetry::firstPauseMs);
        QCOMPARE(fixture->service.requests(path).size(), 2);
    }

    // An HTTP error is an answer: asked again, it would only come again.
    void refusedPictureIsNotAskedAgain()
    {
        // A refusal also ends in downloadFinished, so the wait succeeds, and the retry is looked
        // at only after the label has dealt with the answer.
        fixture->service.setReply(QStringLiteral("/img/gone.png"), QByteArray(), 404, "text/plain");
        ImageLabel label(origin + QStringLiteral("/img/gone.png"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));
        QVERIFY(!label.findChild<RequestRetry*>(QStringLiteral("pictureRetry"))->isScheduled());
    }

    void secondStartShowsCachedGifUnchanged()
    {
        const QString address = origin + QStringLiteral("/img/ad.gif");
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), ImageBytes::gif(Qt::red), 200, "image/gif");
        {
            // The first label is destroyed at the end of this block, so the second can take
            // nothing from it but the cached file.
            ImageLabel first(address);
            first.setFixedSize(labelSize);
            QVERIFY(waitForDownload(first));
        }
        // The served picture turns blue while the cached one is red, so the colour tells where the
        // second label's picture came from.
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), ImageBytes::gif(Qt::blue), 200, "image/gif");

        ImageLabel second(address);
        second.setFixedSize(labelSize);
        QVERIFY(waitForDownload(second));

        // The second label asks the service again although the file is cached, yet the red file
        // stays as it was and is the one played.
        QCOMPARE(fixture->service.requests(QStringLiteral("/img/ad.gif")).size(), 2);
        QCOMPARE(cachedFiles(), QStringList{QStringLiteral("ad.gif")});
        QCOMPARE(cachedBytes(QStringLiteral("ad.gif")), ImageBytes::gif(Qt::red));
        QVERIFY(second.movie());
        QCOMPARE(second.movie()->fileName(), GifCache::folder() + QStringLiteral("/ad.gif"));
        QCOMPARE(second.movie()->currentImage().pixelColor(0, 0), QColor(Qt::red));
    }

    // A movie decodes and scales every frame: it runs only while its label is on screen.
    void movieRunsOnlyWhileOnScreen()
    {
        fixture->service.setReply(QStringLiteral("/img/anim.gif"), ImageBytes::animatedGif(Qt::red, Qt::blue),
                                  200, "image/gif");
        ImageLabel label(origin + QStringLiteral("/img/anim.gif"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));
        QVERIFY(label.movie());
        // Paused and not stopped: the movie is loaded, but waits for its label to be shown.
        QTRY_COMPARE(label.movie()->state(), QMovie::Paused);

        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_COMPARE(label.movie()->state(), QMovie::Running);
        // A state of Running alone does not prove that frames advance, so the frame number must
        // change as well.
        const int frame = label.movie()->currentFrameNumber();
        QTRY_VERIFY(label.movie()->currentFrameNumber() != frame);

        label.hide();
        QTRY_COMPARE(label.movie()->state(), QMovie::Paused);
    }

    void unsafeCacheNamePlaysFromMemory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("drive letter") << "/img/c:ad.gif";
        QTest::newRow("device name") << "/img/NUL.gif";
        QTest::newRow("device name in small letters") << "/img/com1.gif";
        QTest::newRow("device name with two extensions") << "/img/Lpt9.backup.gif";
        // 304 bytes with the extension; cacheNames_data shows that the cache itself stops at 128.
        QTest::newRow("name longer than file systems take")
            << QString("/img/" + QString(300, QLatin1Char('a')) + ".gif");
    }

    // Names that Windows would take for another folder, a drive or a device are never files of the
    // cache; their pictures still play.
    void unsafeCacheNamePlaysFromMemory()
    {
        QFETCH(QString, path);
        fixture->service.setReply(path, ImageBytes::gif(Qt::green), 200, "image/gif");

        ImageLabel label(origin + path);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        QVERIFY(label.movie());
        // QMovie has a file name only when it was opened on a file, so an empty one shows that the
        // picture plays from a device such as a memory buffer.
        QVERIFY(label.movie()->fileName().isEmpty());
        QCOMPARE(label.movie()->currentImage().pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(cachedFiles().isEmpty());
    }

    void hugePictureIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GIF declaring 16383 x 16383")
            << "/img/huge.gif" << ImageBytes::gifDeclaring(QSize(16383, 16383));
        QTest::newRow("PNG declaring 20000 x 20000")
            << "/img/huge.png" << ImageBytes::pngDeclaring(QSize(20000, 20000));
        // A GIF states a size for its screen and one for each frame. This row and the next make
        // one of them huge and the other tiny, so checking just one of the two would let a row
        // through.
        QTest::newRow("GIF screen of 16383 x 16383 around a 1 x 1 frame")
            << "/img/screen.gif" << ImageBytes::gifDeclaring(QSize(16383, 16383), Qt::red, QSize(1, 1));
        QTest::newRow("GIF frame reaching to 16383 x 16383 on a 1 x 1 screen")
            << "/img/frame.gif" << ImageBytes::gifDeclaring(QSize(1, 1), Qt::red, QSize(16383, 16383));
        // This row and the next swap content and ending, so the limits must hold on both the movie
        // path and the still path.
        QTest::newRow("PNG declaring 20000 x 20000 as a GIF")
            << "/img/huge-png.gif" << ImageBytes::pngDeclaring(QSize(20000, 20000));
        QTest::newRow("GIF declaring 16383 x 16383 as a still picture")
            << "/img/huge-gif.png" << ImageBytes::gifDeclaring(QSize(16383, 16383));
        QTest::newRow("PNG one pixel too wide")
            << "/img/wide.png" << ImageBytes::pngDeclaring(QSize(4097, 1));
        // Small enough to decode at once, so it is refused for its format and not for its size.
        QTest::newRow("BMP, a format advertisements do not use")
            << "/img/ad.bmp" << ImageBytes::picture(QSize(4, 4), Qt::red, "BMP");
        QTest::newRow("BMP as a GIF") << "/img/bmp.gif" << ImageBytes::picture(QSize(4, 4), Qt::red, "BMP");
    }

    // Decoded as declared, these pictures would take a gigabyte and more.
    void hugePictureIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        fixture->service.setReply(path, body, 200, "image/png");
        // VmHWM is the peak resident memory of a Linux process. It does not fall when memory is
        // freed, so even a short-lived allocation shows, and the growth has to be measured from a
        // reading taken just before the label.
        const qint64 peakBefore = TestSupport::memoryStatusKiB("VmHWM");

        ImageLabel label(origin + path);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        QVERIFY(!label.movie());
        QVERIFY(shownPixmap(label).isNull());
        QVERIFY(cachedFiles().isEmpty());
        // Without a usable first reading there is nothing to compare, and the memory check is left
        // out.
        if (peakBefore > 0) {
            const qint64 growth = TestSupport::memoryStatusKiB("VmHWM") - peakBefore;
            // 64 MiB is far below what decoding would take: 16383 x 16383 pixels of 4 bytes are
            // about 1 GiB.
            QVERIFY2(growth < 64 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(growth)));
        }
    }

    void pictureLargerThanTheLabelIsShown()
    {
        const QByteArray body = ImageBytes::picture(QSize(4096, 1024), Qt::blue, "JPEG");
        fixture->service.setReply(QStringLiteral("/img/big.jpg"), body, 200, "image/jpeg");

        ImageLabel label(origin + QStringLiteral("/img/big.jpg"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        const QImage shown = shownPixmap(label).toImage();
        QCOMPARE(shown.size(), labelSize);
        // JPEG is lossy, so the blue channel may lie between 248 and 255.
        QVERIFY(qAbs(shown.pixelColor(300, 80).blue() - 255) < 8);
    }

    void badCachedGifIsReplacedByTheDownload_data()
    {
        QTest::addColumn<QByteArray>("cached");
        QTest::newRow("GIF declaring 16383 x 16383") << ImageBytes::gifDeclaring(QSize(16383, 16383));
        QTest::newRow("GIF screen of 16383 x 16383 around a 1 x 1 frame")
            << ImageBytes::gifDeclaring(QSize(16383, 16383), Qt::red, QSize(1, 1));
        QTest::newRow("PNG declaring 20000 x 20000") << ImageBytes::pngDeclaring(QSize(20000, 20000));
        // A sound picture, but no GIF: its format alone makes the cached file unusable.
        QTest::newRow("PNG within the limits") << ImageBytes::png(QSize(4, 4), Qt::red, Qt::red);
        // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, so the size can be
        // read but there is no frame.
        QTest::newRow("GIF cut after its header") << ImageBytes::gif(Qt::red).left(13);
        QTest::newRow("empty file") << QByteArray();
    }

    void badCachedGifIsReplacedByTheDownload()
    {
        QFETCH(QByteArray, cached);
        QVERIFY(writeCached(QStringLiteral("ad.gif"), cached));
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), ImageBytes::gif(Qt::blue), 200, "image/gif");

        ImageLabel label(origin + QStringLiteral("/img/ad.gif"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        // The cached rows hold no blue picture, so blue bytes can only come from the download; the
        // movie must then play from the replaced file.
        QCOMPARE(cachedBytes(QStringLiteral("ad.gif")), ImageBytes::gif(Qt::blue));
        QVERIFY(label.movie());
        QCOMPARE(label.movie()->fileName(), cachedPath(QStringLiteral("ad.gif")));
        QCOMPARE(label.movie()->currentImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // With no usable download either, the bad file goes and the label stays empty.
    void badCachedGifIsRemovedWhenTheDownloadFails()
    {
        QVERIFY(writeCached(QStringLiteral("ad.gif"), ImageBytes::gifDeclaring(QSize(16383, 16383))));
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), QByteArray(), 404, "text/plain");

        ImageLabel label(origin + QStringLiteral("/img/ad.gif"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        QVERIFY(!label.movie());
        QVERIFY(cachedFiles().isEmpty());
    }

    void failedGifDownloadIsNotCached_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("not found") << 404 << QByteArray();
        // The body is a good GIF, so only the status can keep it from being shown and cached.
        QTest::newRow("server error with a picture") << 500 << ImageBytes::gif(Qt::red);
    }

    void failedGifDownloadIsNotCached()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        const QString address = origin + QStringLiteral("/img/broken.gif");
        fixture->service.setReply(QStringLiteral("/img/broken.gif"), body, httpStatus, "image/gif");
        {
            ImageLabel label(address);
            label.setFixedSize(labelSize);
            QVERIFY(waitForDownload(label));
            QVERIFY(!label.movie());
            QVERIFY(cachedFiles().isEmpty());
        }
        // The next start downloads it again and caches the good picture.
        fixture->service.setReply(QStringLiteral("/img/broken.gif"), ImageBytes::gif(Qt::blue), 200,
                                  "image/gif");
        ImageLabel label(address);
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));
        QVERIFY(label.movie());
        QCOMPARE(cachedBytes(QStringLiteral("broken.gif")), ImageBytes::gif(Qt::blue));
    }

    void localFileAddressIsNotRead()
    {
        // The file is a valid GIF that does exist, so a label that did read it would have
        // something to show.
        QFile local(fixture->workingDirectory.filePath(QStringLiteral("local.gif")));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(ImageBytes::gif(Qt::red));
        local.close();
        ImageLabel refused(QUrl::fromLocalFile(local.fileName()).toString());
        refused.setFixedSize(labelSize);
        QSignalSpy refusedFinished(&refused, &ImageLabel::downloadFinished);

        // A local file would be read at once; a web download that follows is certainly later.
        fixture->service.setReply(QStringLiteral("/img/web.png"),
                                  ImageBytes::png(QSize(4, 4), Qt::red, Qt::red));
        ImageLabel web(origin + QStringLiteral("/img/web.png"));
        QVERIFY(waitForDownload(web));

        // The refused label sends no signal at all, so there is nothing to wait for; the finished
        // web download stands in as the proof that enough time has passed.
        QCOMPARE(refusedFinished.count(), 0);
        QVERIFY(!refused.movie());
        QVERIFY(!QFile::exists(GifCache::folder() + QStringLiteral("/local.gif")));
    }

private:
    // Null outside the span from init() to cleanup().
    std::unique_ptr<AdvertisementFixture> fixture;
};

// The class with Q_OBJECT is defined in a source file, so the code that moc makes for it has to be
// included after it.
QTEST_MAIN(TestImageLabel)
#include "test_imagelabel.moc"
