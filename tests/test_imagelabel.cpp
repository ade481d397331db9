#include "advertisementfixture.h"
#include "widgets/imagelabel.h"

#include <QBuffer>
#include <QDir>
#include <QMovie>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString host = QStringLiteral("127.0.0.41");
const QString origin = QStringLiteral("http://127.0.0.41:8888");
const QSize labelSize(628, 160);

bool waitForDownload(ImageLabel& label)
{
    QSignalSpy finished(&label, &ImageLabel::downloadFinished);
    return finished.wait(10000);
}

// The label's own member named pixmap hides QLabel's accessor.
QPixmap shownPixmap(const QLabel& label)
{
    return label.pixmap(Qt::ReturnByValue);
}

QStringList cachedFiles()
{
    return QDir(ImageLabel::gifCacheFolder).entryList(QDir::Files | QDir::Hidden);
}

QByteArray cachedBytes(const QString& name)
{
    QFile file(ImageLabel::gifCacheFolder + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of many colours: a grid of 16 x 16 blocks whose colour shifts from each block to the
// next, so that a frame misplaced, cut or stretched by another filter shows.
QImage colourGrid()
{
    QImage image(QSize(192, 96), QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int column = 0; column < 16; ++column)
        for (int row = 0; row < 16; ++row)
            colours.append(qRgb(16 * column + 8, 16 * row + 8, 255 - 8 * column));
    image.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x / 12) * 16 + y / 6));
    return image;
}

} // namespace

class TestImageLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::useService(host); }

    void init()
    {
        fixture = std::make_unique<AdvertisementFixture>(host);
        QVERIFY(fixture->service.isListening());
    }

    void cleanup() { fixture.reset(); }

    void onlyAddressesEndingInGifAreAnimated_data()
    {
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
            QCOMPARE(cachedBytes(servedPath.section(QLatin1Char('/'), -1)), ImageBytes::gif(Qt::red));
        } else {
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
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(middle - 2, size.height() - 1), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(middle + 2, 0), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));
    }

    void opaqueImageHidesWhatLiesUnder_data()
    {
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
        QCOMPARE(label.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
    }

    void movieFrameLooksAsQMovieScalesIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("scaled down") << QSize(80, 40);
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
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QBuffer buffer;
        buffer.setData(body);
        QMovie scaled(&buffer);
        scaled.setScaledSize(size);
        QVERIFY(scaled.jumpToFrame(0));
        const QImage expected = scaled.currentImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), size);
        QCOMPARE(shown.size(), size);
        const int difference = TestSupport::largestChannelDifference(shown, expected);
        QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));
    }

    void secondStartShowsCachedGifUnchanged()
    {
        const QString address = origin + QStringLiteral("/img/ad.gif");
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), ImageBytes::gif(Qt::red), 200, "image/gif");
        {
            ImageLabel first(address);
            first.setFixedSize(labelSize);
            QVERIFY(waitForDownload(first));
        }
        fixture->service.setReply(QStringLiteral("/img/ad.gif"), ImageBytes::gif(Qt::blue), 200, "image/gif");

        ImageLabel second(address);
        second.setFixedSize(labelSize);
        QVERIFY(waitForDownload(second));

        QCOMPARE(fixture->service.requests(QStringLiteral("/img/ad.gif")).size(), 2);
        QCOMPARE(cachedFiles(), QStringList{QStringLiteral("ad.gif")});
        QCOMPARE(cachedBytes(QStringLiteral("ad.gif")), ImageBytes::gif(Qt::red));
        QVERIFY(second.movie());
        QCOMPARE(second.movie()->fileName(), ImageLabel::gifCacheFolder + QStringLiteral("/ad.gif"));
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
        QTRY_COMPARE(label.movie()->state(), QMovie::Paused);

        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QTRY_COMPARE(label.movie()->state(), QMovie::Running);
        const int frame = label.movie()->currentFrameNumber();
        QTRY_VERIFY(label.movie()->currentFrameNumber() != frame);

        label.hide();
        QTRY_COMPARE(label.movie()->state(), QMovie::Paused);
    }

    void unsafeCacheNamePlaysFromMemory()
    {
        fixture->service.setReply(QStringLiteral("/img/c:ad.gif"), ImageBytes::gif(Qt::green), 200,
                                  "image/gif");

        ImageLabel label(origin + QStringLiteral("/img/c:ad.gif"));
        label.setFixedSize(labelSize);
        QVERIFY(waitForDownload(label));

        QVERIFY(label.movie());
        QVERIFY(label.movie()->fileName().isEmpty());
        QCOMPARE(label.movie()->currentImage().pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(cachedFiles().isEmpty());
    }

    void failedGifDownloadIsNotCached_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("not found") << 404 << QByteArray();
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

        QCOMPARE(refusedFinished.count(), 0);
        QVERIFY(!refused.movie());
        QVERIFY(!QFile::exists(ImageLabel::gifCacheFolder + QStringLiteral("/local.gif")));
    }

private:
    std::unique_ptr<AdvertisementFixture> fixture;
};

QTEST_MAIN(TestImageLabel)
#include "test_imagelabel.moc"
