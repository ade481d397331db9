#include "advertisementfixture.h"
#include "network/weblink.h"
#include "replyjson.h"
#include "widgets/carouselmap.h"
#include "widgets/imagelabel.h"
#include "widgets/widget_carouselfigure.h"

#include <QDesktopServices>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString host = QStringLiteral("127.0.0.42");
const QString advertisingPath = QStringLiteral("/app/common/advertising");
const QString firstLink = QStringLiteral("https://example.com/first");
const QString secondLink = QStringLiteral("http://example.com/second");
const QString shownStyle =
    QStringLiteral("QToolButton{background-color: rgba(255, 0, 0, 125);color: white;border-radius:6px;};");
const QString otherStyle = QStringLiteral(
    "QToolButton{background-color: rgba(245, 245, 245, 125);color: rgb(163,11,10);border-radius:6px;};");

QJsonObject advertisement(const QString& url, const QString& image)
{
    return QJsonObject{{QStringLiteral("url"), url},
                       {QStringLiteral("img"), QString(QStringLiteral("http://127.0.0.42:8888") + image)}};
}

QJsonArray twoAdvertisements()
{
    return QJsonArray{advertisement(firstLink, QStringLiteral("/img/first.png")),
                      advertisement(secondLink, QStringLiteral("/img/second.png"))};
}

QScrollBar* scrollBar(Widget_CarouselFigure& strip)
{
    return strip.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->horizontalScrollBar();
}

QTimer* slideTimer(Widget_CarouselFigure& strip)
{
    return strip.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<QToolButton*> indicators(Widget_CarouselFigure& strip)
{
    return strip.findChildren<QToolButton*>();
}

QList<QPropertyAnimation*> runningSlides(Widget_CarouselFigure& strip)
{
    QList<QPropertyAnimation*> running;
    for (QPropertyAnimation* slide : strip.findChildren<QPropertyAnimation*>()) {
        if (slide->state() == QAbstractAnimation::Running)
            running.append(slide);
    }
    return running;
}

// Runs every slide in progress to its end at once, which emits its finished() signal.
void finishSlides(Widget_CarouselFigure& strip)
{
    for (QPropertyAnimation* slide : runningSlides(strip))
        slide->setCurrentTime(slide->duration());
}

// Clicks the strip where the user sees it: on an advertisement picture.
void clickStrip(Widget_CarouselFigure& strip)
{
    QTest::mouseClick(strip.findChildren<ImageLabel*>().first(), Qt::LeftButton);
}

} // namespace

// Stands in for the desktop's browser: records each URL it is asked to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestCarousel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::useService(host);
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &opened, "open");
    }

    void cleanupTestCase()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init()
    {
        opened.urls.clear();
        fixture = std::make_unique<AdvertisementFixture>(host);
        QVERIFY(fixture->service.isListening());
        const QByteArray picture = ImageBytes::png(QSize(8, 2), Qt::red, Qt::blue);
        fixture->service.setReply(QStringLiteral("/img/first.png"), picture, 200, "image/png");
        fixture->service.setReply(QStringLiteral("/img/second.png"), picture, 200, "image/png");
    }

    void cleanup() { fixture.reset(); }

    void serviceTextOpensOnlyAsWebAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://example.com/a?b=1#c" << true;
        QTest::newRow("http with port") << "http://example.com:8080/" << true;
        QTest::newRow("scheme in capitals") << "HTTP://example.com/" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "myapp://run?x=1" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "http:///path" << false;
        QTest::newRow("no slashes") << "http:example.com" << false;
        QTest::newRow("user info") << "http://user:secret@example.com/" << false;
        QTest::newRow("user name only") << "https://user@example.com/" << false;
        QTest::newRow("relative") << "example.com/ad" << false;
        QTest::newRow("space in host") << "http://exa mple.com/" << false;
        QTest::newRow("space in path") << "http://example.com/a b.png" << true;
        QTest::newRow("bare percent") << "http://example.com/100%.png" << true;
        QTest::newRow("bar in path") << "https://example.com/a|b.png" << true;
        QTest::newRow("brace and caret in query") << "https://example.com/ad?x={1}^2" << true;
    }

    void serviceTextOpensOnlyAsWebAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(!WebLink::fromServiceText(text).isEmpty(), accepted);
        QCOMPARE(!WebLink::open(text).isEmpty(), accepted);
        QCOMPARE(opened.urls.size(), accepted ? 1 : 0);
        // What the browser gets is a well-formed address, its odd characters percent-encoded.
        if (accepted)
            QVERIFY(QUrl::fromEncoded(opened.urls.first().toEncoded(), QUrl::StrictMode).isValid());
    }

    void twoAdvertisementsGiveTwoIndicatorsAndACopyPage()
    {
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip));

        const QList<QToolButton*> buttons = indicators(strip);
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("1"));
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("2"));
        QCOMPARE(buttons.at(0)->styleSheet(), shownStyle);
        QCOMPARE(buttons.at(1)->styleSheet(), otherStyle);
        QCOMPARE(strip.findChildren<ImageLabel*>().size(), 3);
        QVERIFY(slideTimer(strip)->isActive());
        QCOMPARE(slideTimer(strip)->interval(), 5000);
        QVERIFY(runningSlides(strip).isEmpty());
    }

    void slideOntoTheCopyJumpsBackToTheFirstPage()
    {
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip));
        QScrollBar* bar = scrollBar(strip);
        QSignalSpy positions(bar, &QScrollBar::valueChanged);

        strip.onTimeOut();
        QCOMPARE(runningSlides(strip).size(), 1);
        QCOMPARE(runningSlides(strip).first()->easingCurve().type(), QEasingCurve::OutInExpo);
        QCOMPARE(runningSlides(strip).first()->duration(), 1000);
        QCOMPARE(slideTimer(strip)->interval(), 6000);
        // The highlight moves when a slide ends, not when it starts.
        QCOMPARE(indicators(strip).at(0)->styleSheet(), shownStyle);
        finishSlides(strip);
        QCOMPARE(bar->value(), 628);
        QCOMPARE(indicators(strip).at(1)->styleSheet(), shownStyle);

        strip.onTimeOut();
        finishSlides(strip);
        QCOMPARE(positions.at(positions.size() - 2).first().toInt(), 1256);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(indicators(strip).at(0)->styleSheet(), shownStyle);
        QCOMPARE(indicators(strip).at(1)->styleSheet(), otherStyle);

        // The endless loop goes on from the first page.
        strip.onTimeOut();
        finishSlides(strip);
        QCOMPARE(bar->value(), 628);
    }

    // The main window lays the strip out wider than a page; the strip still shows one whole page
    // from its left edge, and nothing of its neighbours, at every step of the loop.
    void wideStripShowsOnePageAtATime()
    {
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip, 630));
        const QList<ImageLabel*> pages = strip.findChildren<ImageLabel*>();
        QCOMPARE(pages.size(), 3);
        for (int shown : {0, 1, 0}) {
            QCOMPARE(pages.at(shown)->mapTo(&strip, QPoint()), QPoint());
            for (int page = 0; page < pages.size(); ++page) {
                const QRegion visible = pages.at(page)->visibleRegion();
                QCOMPARE(visible, page == shown ? QRegion(pages.at(page)->rect()) : QRegion());
            }
            strip.onTimeOut();
            finishSlides(strip);
        }
    }

    void indicatorOneWhileSlidingOntoTheCopyStartsNoSlide()
    {
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip));
        strip.onTimeOut();
        finishSlides(strip);
        strip.onTimeOut();

        QTest::mouseClick(indicators(strip).at(0), Qt::LeftButton);
        QCOMPARE(runningSlides(strip).size(), 1);

        finishSlides(strip);
        QCOMPARE(scrollBar(strip)->value(), 0);
        QCOMPARE(indicators(strip).at(0)->styleSheet(), shownStyle);
        strip.onTimeOut();
        QCOMPARE(runningSlides(strip).first()->endValue().toInt(), 628);
    }

    void indicatorClickSlidesThereAndRestartsThePeriod()
    {
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip));
        QCOMPARE(slideTimer(strip)->interval(), 5000);

        QTest::mouseClick(indicators(strip).at(1), Qt::LeftButton);
        QCOMPARE(slideTimer(strip)->interval(), 6000);
        QVERIFY(slideTimer(strip)->isActive());
        QCOMPARE(runningSlides(strip).size(), 1);
        finishSlides(strip);
        QCOMPARE(scrollBar(strip)->value(), 628);
        QCOMPARE(indicators(strip).at(1)->styleSheet(), shownStyle);

        // The automatic sliding continues from the chosen page onto the copy.
        strip.onTimeOut();
        finishSlides(strip);
        QCOMPARE(scrollBar(strip)->value(), 0);
        QCOMPARE(indicators(strip).at(0)->styleSheet(), shownStyle);
    }

    void clickOpensTheLinkOfThePageSlidTo_data()
    {
        QTest::addColumn<int>("slides");
        QTest::addColumn<QString>("link");
        QTest::newRow("first page") << 0 << firstLink;
        QTest::newRow("sliding to the second page") << 1 << secondLink;
        QTest::newRow("sliding onto the copy") << 2 << firstLink;
    }

    void clickOpensTheLinkOfThePageSlidTo()
    {
        QFETCH(int, slides);
        QFETCH(QString, link);
        Widget_CarouselFigure strip;
        QVERIFY(startWithTwoAdvertisements(strip));
        for (int i = 0; i < slides; ++i)
            strip.onTimeOut();

        clickStrip(strip);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl(link)});
    }

    void clickOnRefusedOrMissingLinkOpensNothing_data()
    {
        QTest::addColumn<QJsonObject>("entry");
        QTest::newRow("no url") << QJsonObject{{QStringLiteral("img"), QStringLiteral("/img/first.png")}};
        QTest::newRow("local file") << advertisement(QStringLiteral("file:///etc/passwd"), "/img/first.png");
        QTest::newRow("custom scheme") << advertisement(QStringLiteral("myapp://run"), "/img/first.png");
    }

    void clickOnRefusedOrMissingLinkOpensNothing()
    {
        QFETCH(QJsonObject, entry);
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), QJsonArray{entry, entry}));
        Widget_CarouselFigure strip;
        showStrip(strip);
        QTRY_COMPARE(indicators(strip).size(), 2);

        clickStrip(strip);
        QVERIFY(opened.urls.isEmpty());
    }

    void singleAdvertisementStandsStillAndOpensItsLink()
    {
        fixture->service.setReply(
            advertisingPath,
            ReplyJson::envelope(QStringLiteral("0"), QJsonArray{twoAdvertisements().first()}));
        Widget_CarouselFigure strip;
        showStrip(strip);
        QTRY_COMPARE(fixture->service.requests(QStringLiteral("/img/first.png")).size(), 1);
        QTRY_VERIFY(!strip.findChildren<ImageLabel*>().isEmpty());

        QVERIFY(indicators(strip).isEmpty());
        QVERIFY(!slideTimer(strip)->isActive());
        strip.onTimeOut();
        QVERIFY(runningSlides(strip).isEmpty());
        clickStrip(strip);
        QCOMPARE(opened.urls, QList<QUrl>{QUrl(firstLink)});
    }

    void emptyListStartsNoSliding()
    {
        fixture->service.setReply(advertisingPath, ReplyJson::envelope(QStringLiteral("0"), QJsonArray()));
        Widget_CarouselFigure strip;
        QSignalSpy datasCount(strip.findChild<CarouselMap*>(), &CarouselMap::getDatasCount);
        QVERIFY(datasCount.wait(10000));
        QCOMPARE(datasCount.first().first().toUInt(), 0u);

        QVERIFY(indicators(strip).isEmpty());
        QVERIFY(!slideTimer(strip)->isActive());
        strip.onTimeOut();
        strip.scrollTo(0, 1);
        QVERIFY(runningSlides(strip).isEmpty());
        QTest::mouseClick(&strip, Qt::LeftButton);
        QVERIFY(opened.urls.isEmpty());
    }

    void pageCountBeyondEightBitsIsCapped()
    {
        Widget_CarouselFigure strip;
        strip.initMapWidget(256);

        QCOMPARE(indicators(strip).size(), int(CarouselMap::maxPageCount) - 1);
        QCOMPARE(indicators(strip).last()->text(), QStringLiteral("254"));
        QVERIFY(slideTimer(strip)->isActive());
        strip.onTimeOut();
        QCOMPARE(runningSlides(strip).size(), 1);
    }

private:
    void showStrip(Widget_CarouselFigure& strip, int width = 628)
    {
        strip.resize(width, 160);
        strip.show();
    }

    // Shows the strip with two advertisements and waits until the pages are laid out.
    bool startWithTwoAdvertisements(Widget_CarouselFigure& strip, int width = 628)
    {
        fixture->service.setReply(advertisingPath,
                                  ReplyJson::envelope(QStringLiteral("0"), twoAdvertisements()));
        showStrip(strip, width);
        const QWidget* view = strip.findChild<QScrollArea*>(QStringLiteral("scrollArea"))->viewport();
        return QTest::qWaitFor([&] { return scrollBar(strip)->maximum() == 3 * 628 - view->width(); },
                               10000) &&
               indicators(strip).size() == 2;
    }

    const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                              QStringLiteral("myapp"), QStringLiteral("javascript")};
    OpenedUrls opened;
    std::unique_ptr<AdvertisementFixture> fixture;
};

QTEST_MAIN(TestCarousel)
#include "test_carousel.moc"
