#include "advertisementfixture.h"
#include "network/requestretry.h"
#include "pictures/gifcache.h"
#include "pictures/picturequota.h"
#include "replyjson.h"
#include "widgets/carouselmap.h"
#include "widgets/imagelabel.h"

#include <QDir>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString host = QStringLiteral("127.0.0.40");
const QString advertisingPath = QStringLiteral("/app/common/advertising");

QString imagePath(int i)
{
    return QStringLiteral("/img/ad%1.png").arg(i);
}

QString link(int i)
{
    return QStringLiteral("https://example.com/ad%1").arg(i);
}

QString gifPath(int i)
{
    return QStringLiteral("/img/ad%1.gif").arg(i);
}

// count advertisements whose pictures the service serves at pathOf(i).
QJsonArray advertisements(int count, QString (*pathOf)(int) = imagePath)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        data.append(QJsonObject{
            {QStringLiteral("url"), link(i)},
            {QStringLiteral("img"), QString(QStringLiteral("http://127.0.0.40:8888") + pathOf(i))}});
    }
    return data;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime())
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    QVERIFY(file.flush());
    if (modified.isValid())
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QStringList cacheEntries()
{
    return QDir(GifCache::folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestCarouselMap : public QObject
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

    void requestsTheListOnTheAdvertisingPort()
    {
        CarouselMap map;
        QTRY_COMPARE(fixture->service.requests(advertisingPath).size(), 1);

        const RecordedRequest request = fixture->service.requests(advertisingPath).first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.port, quint16(8888));
        QCOMPARE(request.rawQuery, QByteArray("appId=10&os=1"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(request.body.isEmpty());
    }

    void listLaysOutOnePagePerAdvertisement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<uint>("pages");
        QTest::addColumn<int>("width");
        QTest::newRow("three advertisements and the copy") << 3 << 4u << 2512;
        QTest::newRow("one advertisement, no copy") << 1 << 1u << 628;
        QTest::newRow("empty list") << 0 << 0u << 628;
    }

    void listLaysOutOnePagePerAdvertisement()
    {
        QFETCH(int, count);
        QFETCH(uint, pages);
        QFETCH(int, width);
        for (int i = 0; i < count; ++i)
            fixture->service.setReply(imagePath(i), ImageBytes::png(QSize(8, 2), Qt::red, Qt::blue), 200,
                                      "image/png");
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), advertisements(count)));

        CarouselMap map;
        QSignalSpy datasCount(&map, &CarouselMap::getDatasCount);
        QVERIFY(datasCount.wait(10000));

        QCOMPARE(datasCount.first().first().toUInt(), pages);
        QCOMPARE(map.findChildren<ImageLabel*>().size(), int(pages));
        QCOMPARE(map.width(), width);
        QCOMPARE(map.height(), 160);
        // Every picture is fetched once, the first once more for the copy page.
        for (int i = 0; i < count; ++i) {
            const int fetches = i == 0 && count > 1 ? 2 : 1;
            QTRY_COMPARE(fixture->service.requests(imagePath(i)).size(), fetches);
            QCOMPARE(map.linkAt(i), link(i));
        }
        QVERIFY(map.linkAt(count).isEmpty());
    }

    void unusableReplyShowsNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::newRow("status as number 0") << ReplyJson::envelope(0, advertisements(2)) << 200;
        QTest::newRow("status text 1") << ReplyJson::envelope(QStringLiteral("1"), advertisements(2)) << 200;
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 200;
        QTest::newRow("failed request") << QByteArray() << 404;
    }

    // The reply is handed to the slot directly, so the check does not depend on when the list's own
    // reply arrives; that one is scripted the same way and must do nothing either.
    void unusableReplyShowsNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        fixture->service.setReply(advertisingPath, body, httpStatus);

        CarouselMap map;
        QSignalSpy datasCount(&map, &CarouselMap::getDatasCount);
        QNetworkAccessManager manager;
        QNetworkReply* reply =
            manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.40:8888") + advertisingPath)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        map.requestFinish(reply);

        QCOMPARE(datasCount.count(), 0);
        QVERIFY(map.findChildren<ImageLabel*>().isEmpty());
        QVERIFY(map.linkAt(0).isEmpty());
    }

    void hugeCanvasesStayWithinTheBudget_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<int>("mostPlaying");
        const qint64 movieBytes =
            2 * PictureQuota::bytesOf(QSize(1256, 320)) + PictureQuota::bytesOf(QSize(628, 160));
        QTest::newRow("4096 x 4096 canvases around 1 x 1 frames") << QSize(4096, 4096) << 0;
        QTest::newRow("canvases of 4 times their place")
            << QSize(1256, 320) << int(PictureQuota::budgetBytes / movieBytes);
    }

    // Held at their canvas size, 60 pictures of a few dozen bytes would take 4 GiB.
    void hugeCanvasesStayWithinTheBudget()
    {
        QFETCH(QSize, canvas);
        QFETCH(int, mostPlaying);
        const int count = 60;
        for (int i = 0; i < count; ++i)
            fixture->service.setReply(gifPath(i), ImageBytes::gifDeclaring(canvas, Qt::red, QSize(1, 1)), 200,
                                      "image/gif");
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), advertisements(count, gifPath)));
        const qint64 residentBefore = TestSupport::memoryStatusKiB("VmRSS");

        CarouselMap map;
        // The labels are made right after the list is announced; a queued look at them comes before
        // any of their downloads can end, however fast the loopback answers.
        int finished = 0;
        connect(
            &map, &CarouselMap::getDatasCount, this,
            [&] {
                for (ImageLabel* label : map.findChildren<ImageLabel*>())
                    connect(label, &ImageLabel::downloadFinished, this, [&] { ++finished; });
            },
            Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(map.findChildren<ImageLabel*>().size(), count + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(finished, count + 1, 20000);
        QTest::qWait(100);

        int playing = 0;
        for (ImageLabel* label : map.findChildren<ImageLabel*>())
            playing += label->movie() ? 1 : 0;
        QCOMPARE(playing, mostPlaying);
        if (residentBefore > 0) {
            const qint64 growth = TestSupport::memoryStatusKiB("VmRSS") - residentBefore;
            qInfo("memory growth with %d advertisements of %dx%d canvases: %lld KiB", count, canvas.width(),
                  canvas.height(), growth);
            QVERIFY2(growth < 100 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(growth)));
        }
    }

    void atMostFourPicturesAreFetchedAtOnce()
    {
        const int count = 10;
        for (int i = 0; i < count; ++i) {
            fixture->service.setReply(imagePath(i), ImageBytes::png(QSize(8, 2), Qt::red, Qt::blue), 200,
                                      "image/png");
            fixture->service.holdReplies(imagePath(i), true);
        }
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), advertisements(count)));
        auto picturesAsked = [this] { return fixture->service.requests().size() - 1; };

        CarouselMap map;
        QTRY_COMPARE_WITH_TIMEOUT(picturesAsked(), PictureQuota::maxFetches, 10000);
        QTest::qWait(300);
        QCOMPARE(picturesAsked(), PictureQuota::maxFetches);

        for (int i = 0; i < count; ++i)
            fixture->service.holdReplies(imagePath(i), false);
        // Every picture, and the first once more for the copy page.
        QTRY_COMPARE_WITH_TIMEOUT(picturesAsked(), count + 1, 10000);
    }

    // A planted or outdated name must not stay in the folder for ever; whatever the client did not
    // put there stays.
    void cacheKeepsOnlyWhatTheListNames()
    {
        QVERIFY(QDir().mkpath(GifCache::folder() + QStringLiteral("/folder.gif")));
        for (const char* name : {"ad0.gif", "ad1.GIF", "planted.gif", "notes.txt", "ad0.gif.tmp"})
            writeFile(GifCache::folder() + QLatin1Char('/') + name, ImageBytes::gif(Qt::red));
        fixture->service.setReply(gifPath(0), ImageBytes::gif(Qt::blue), 200, "image/gif");
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), advertisements(1, gifPath)));

        CarouselMap map;
        QSignalSpy datasCount(&map, &CarouselMap::getDatasCount);
        QVERIFY(datasCount.wait(10000));

        QCOMPARE(cacheEntries(), (QStringList{"ad0.gif", "ad0.gif.tmp", "folder.gif", "notes.txt"}));
    }

    void cacheIsCappedOldestFirst_data()
    {
        QTest::addColumn<int>("maxFiles");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("within both") << 3 << qint64(3000) << QStringList{"a.gif", "b.gif", "c.gif"};
        QTest::newRow("one file too many") << 2 << qint64(3000) << QStringList{"b.gif", "c.gif"};
        QTest::newRow("one byte too many") << 3 << qint64(2999) << QStringList{"b.gif", "c.gif"};
    }

    void cacheIsCappedOldestFirst()
    {
        QFETCH(int, maxFiles);
        QFETCH(qint64, maxBytes);
        QFETCH(QStringList, kept);
        QVERIFY(QDir().mkpath(GifCache::folder()));
        const QDateTime now = QDateTime::currentDateTime();
        // c is the newest, a the oldest; the names sort otherwise.
        writeFile(GifCache::folder() + QStringLiteral("/b.gif"), QByteArray(1000, 'b'), now.addSecs(-20));
        writeFile(GifCache::folder() + QStringLiteral("/a.gif"), QByteArray(1000, 'a'), now.addSecs(-30));
        writeFile(GifCache::folder() + QStringLiteral("/c.gif"), QByteArray(1000, 'c'), now.addSecs(-10));
        writeFile(GifCache::folder() + QStringLiteral("/other"), QByteArray(5000, 'o'), now.addSecs(-40));

        GifCache::prune({"http://host/c.gif", "http://host/a.gif", "http://host/b.gif"},
                        {maxFiles, maxBytes});

        QCOMPARE(cacheEntries(), kept + QStringList{"other"});
        QCOMPARE(GifCache::hasRoomFor(0, {maxFiles, maxBytes}), kept.size() < maxFiles);
    }

    // A blip at start must not leave the strip empty until the next start.
    void listWithoutAnswerIsAskedAgain()
    {
        TestSupport::ShortTransferLimits limits;
        fixture->service.setReply(imagePath(0), ImageBytes::png(QSize(8, 2), Qt::red, Qt::blue), 200,
                                  "image/png");
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), advertisements(1)));
        fixture->service.holdReplies(advertisingPath, true);

        CarouselMap map;
        QSignalSpy datasCount(&map, &CarouselMap::getDatasCount);
        auto* retry = map.findChild<RequestRetry*>(QStringLiteral("advertisementRetry"));
        QVERIFY(retry);
        QTRY_VERIFY_WITH_TIMEOUT(retry->isScheduled(), 10000);
        QCOMPARE(retry->pause(), 2 * RequestRetry::firstPauseMs);
        QCOMPARE(datasCount.count(), 0);

        fixture->service.holdReplies(advertisingPath, false);
        retry->retryNow();
        QVERIFY(datasCount.wait(10000));
        QCOMPARE(datasCount.first().first().toUInt(), 1u);
        QCOMPARE(retry->pause(), RequestRetry::firstPauseMs);
        QCOMPARE(fixture->service.requests(advertisingPath).size(), 2);
    }

    void longListIsCappedToTheCarouselsPageCount()
    {
        QJsonArray data;
        for (int i = 0; i < 300; ++i)
            data.append(QJsonObject{{QStringLiteral("url"), link(i)}});
        fixture->service.setReply(advertisingPath, ReplyJson::envelope(QStringLiteral("0"), data));

        CarouselMap map;
        QSignalSpy datasCount(&map, &CarouselMap::getDatasCount);
        QVERIFY(datasCount.wait(10000));

        QCOMPARE(datasCount.first().first().toUInt(), CarouselMap::maxPageCount);
        QCOMPARE(map.findChildren<ImageLabel*>().size(), int(CarouselMap::maxPageCount));
        QCOMPARE(map.width(), int(CarouselMap::maxPageCount) * 628);
        QCOMPARE(map.linkAt(253), link(253));
        QVERIFY(map.linkAt(254).isEmpty());
    }

private:
    std::unique_ptr<AdvertisementFixture> fixture;
};

QTEST_MAIN(TestCarouselMap)
#include "test_carouselmap.moc"
