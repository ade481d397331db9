#include "advertisementfixture.h"
#include "replyjson.h"
#include "widgets/carouselmap.h"
#include "widgets/imagelabel.h"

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

// count advertisements whose pictures the service serves.
QJsonArray advertisements(int count)
{
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        data.append(QJsonObject{
            {QStringLiteral("url"), link(i)},
            {QStringLiteral("img"), QString(QStringLiteral("http://127.0.0.40:8888") + imagePath(i))}});
    }
    return data;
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
