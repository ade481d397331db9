/*
 * Opens a MainWindow against a scripted local service and checks its dragging, focus, tabs, status
 * link, period dialog and first filling. init() builds a new window in a new working directory for
 * each test; cleanup() destroys the window and sets the three service paths to 404, so that
 * replies of one test do not fill the window of the next. A test that needs other replies or
 * another official site sets them and then builds a window of its own. Input is sent as mouse
 * events, the chosen tab is read from painted pixels, and repeated requests are triggered through
 * RequestRetry objects found by name.
 */
#include "globalvariable.h"
#include "mainwindow.h"
#include "mouseinput.h"
#include "network/networkrequest.h"
#include "network/requestretry.h"
#include "quenfoldversion.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/dialog_period.h"
#include "widgets/frametitlebar.h"
#include "widgets/pushbuttonplanid.h"
#include "widgets/tabbar_plans.h"
#include "workingfolder/deployment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.5");
const QString kHistoryPath = QStringLiteral("/VQLot/lot/type/pagelist");
const QString kCataloguePath = QStringLiteral("/vq/app/plan_info/all");
const QString kNextTimePath = QStringLiteral("/vq/app/common/next_time");

// Receives the URLs handed to the desktop while it is installed as their handler.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Handlers are registered for the whole application and called by method name, so open() has
    // to remain a slot and only one catcher should exist at a time.
    UrlCatcher()
    {
        for (const QString& scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Without this, QDesktopServices would keep pointing at an object that is gone.
    ~UrlCatcher() override
    {
        for (const QString& scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // "file" is included so that a local address opened by mistake is recorded here instead of
    // being started on the desktop.
    static QStringList schemes() { return {"http", "https", "file"}; }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Makes address the official site, as deployment.ini sets it.
void setOfficialSite(const QString& address)
{
    {
        // The inner block matters: QSettings writes the file at the latest when it is destroyed,
        // and load() has to find the new address there. The name is relative, so the file lands in
        // the current directory.
        QSettings ini(QStringLiteral("deployment.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Deployment/officialSiteUrl"), address);
    }
    Deployment::load();
}

} // namespace

// The main window's frame: its first state, dragging, the status-line link, the period dialog.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void beforeAnyReply_showsItsFirstState();
    void draggingTheTitleBar_movesTheWindowByTheDrag();
    void dragStartedOnAWindowButton_doesNotMove();
    void statusLink_opensTheOfficialSite_data();
    void statusLink_opensTheOfficialSite();
    void clickOnTheWindow_closesThePeriodDialog();
    void firstLayout_selectsTheFirstTab_laterResizeKeepsTheChosenOne();
    void failedFirstRequests_areAskedAgainUntilTheWindowFills();
    void openingOrRestoring_framesNoButton();

private:
    // Searches the hub of the current window, so a pointer kept from before m_window is replaced
    // is no longer valid. An unknown name gives null.
    RequestRetry* retry(const char* name) const
    {
        return m_window->hub()->findChild<RequestRetry*>(QLatin1String(name));
    }

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    // Declared after m_workDir and so destroyed before it, the order cleanup() follows too.
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
}

void TestMainWindow::init()
{
    // Comes before the window, so that the window is built inside the test's own directory.
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_window = std::make_unique<MainWindow>();
    // The test supplies the version text itself; beforeAnyReply_showsItsFirstState() looks for it
    // in the label.
    m_window->setVersionText(QStringLiteral(QUENFOLD_VERSION));
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_workDir.reset();
    // The service outlives the test, and without this its last replies would reach the next
    // window.
    for (const QString& path : {kHistoryPath, kCataloguePath, kNextTimePath})
        m_service->setReply(path, QByteArray(), 404);
}

// Checks at once, without running the event loop, so no reply can have replaced the placeholders
// yet.
void TestMainWindow::beforeAnyReply_showsItsFirstState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quenfold"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("label_currentPeriod"))->text(),
             QStringLiteral("........"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("label_timeSecond"))->text(),
             QStringLiteral("0:0:0"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("label_version"))->text(),
             QStringLiteral(QUENFOLD_VERSION));
    QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(m_window->size(), QSize(1280, 748));
}

void TestMainWindow::draggingTheTitleBar_movesTheWindowByTheDrag()
{
    m_window->move(100, 100);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Read after the window is exposed, as the window system may have placed it elsewhere than
    // asked.
    const QPoint start = m_window->pos();
    auto* bar = m_window->findChild<FrameTitleBar*>();
    QVERIFY(bar);

    // The point inside the bar stays the same while the global one moves, as it does when a window
    // follows the pointer; only the global positions tell how far the drag went.
    const QPoint grip(200, 15);
    const QPoint global(600, 300);
    TestSupport::sendMouse(bar, QEvent::MouseButtonPress, grip, global, Qt::LeftButton, Qt::LeftButton);
    TestSupport::sendMouse(bar, QEvent::MouseMove, grip, global + QPoint(4, 2), Qt::NoButton, Qt::LeftButton);
    // Offsets count from the press, not from the previous move. The window has to end at (10, 5)
    // from its start; adding up the two moves would give (14, 7).
    TestSupport::sendMouse(bar, QEvent::MouseMove, grip, global + QPoint(10, 5), Qt::NoButton,
                           Qt::LeftButton);
    TestSupport::sendMouse(bar, QEvent::MouseButtonRelease, grip, global + QPoint(10, 5), Qt::LeftButton,
                           Qt::NoButton);
    QCOMPARE(m_window->pos(), start + QPoint(10, 5));
}

void TestMainWindow::dragStartedOnAWindowButton_doesNotMove()
{
    m_window->move(100, 100);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPoint start = m_window->pos();
    auto* minimise = m_window->findChild<QPushButton*>(QStringLiteral("pushButton_min"));
    QVERIFY(minimise);
    const QPoint global(600, 300);
    TestSupport::sendMouse(minimise, QEvent::MouseButtonPress, QPoint(5, 5), global, Qt::LeftButton,
                           Qt::LeftButton);
    // Far enough to be a drag if the title bar took part in it. No release follows, so the button
    // is not clicked and the window is not minimised.
    TestSupport::sendMouse(minimise, QEvent::MouseMove, QPoint(5, 5), global + QPoint(30, 30), Qt::NoButton,
                           Qt::LeftButton);
    QCOMPARE(m_window->pos(), start);
}

void TestMainWindow::statusLink_opensTheOfficialSite_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("web address") << "http://192.0.2.7:8888/" << true;
    // The quote would end the link's href and the tag would insert a picture if the address went
    // into the label unescaped.
    QTest::newRow("quotes and a picture tag")
        << "http://192.0.2.7/\"><img src=\"//192.0.2.1/s/a.png\">" << true;
    QTest::newRow("local file") << "file:///C:/Windows/System32/calc.exe" << false;
    // Has no scheme, yet it names a share on another machine, so it must not open either.
    QTest::newRow("UNC path") << "//192.0.2.1/share/page.html" << false;
}

void TestMainWindow::statusLink_opensTheOfficialSite()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    // The window is built between the two calls and so starts with the test address. The usual one
    // is restored before any check can end the test early.
    const QString usual = GlobalVariable::officialSiteUrl;
    setOfficialSite(address);
    MainWindow window;
    setOfficialSite(usual);
    UrlCatcher catcher;
    auto* link = window.findChild<QLabel*>(QStringLiteral("label_super_link"));

    // The address is the link's only target and its only text: it adds no markup of its own.
    QTextDocument shown;
    // Parses the label's text as rich text: markup that was escaped comes back as plain
    // characters, while markup that was not would turn into an element and be missing from the
    // plain text.
    shown.setHtml(link->text());
    QCOMPARE(shown.toPlainText(), address);
    QCOMPARE(shown.toHtml().count(QStringLiteral("<img")), 0);
    // The first fragment of the first block, whose format carries the link's target.
    const QTextCharFormat format = shown.begin().begin().fragment().charFormat();
    QCOMPARE(format.anchorHref(), address);
    // Emitted by hand, as the label does when its link is clicked, with the target the label
    // really holds.
    emit link->linkActivated(format.anchorHref());

    // Comparing whole lists also rules out an address opened twice.
    QCOMPARE(catcher.opened, opens ? QList<QUrl>{QUrl(address, QUrl::TolerantMode)} : QList<QUrl>());
}

void TestMainWindow::clickOnTheWindow_closesThePeriodDialog()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // No dialog open: a click does nothing special.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(640, 700));
    QVERIFY(!m_window->periodDialog());

    m_window->widget_period_clicked();
    QPointer<Dialog_Period> dialog = m_window->periodDialog();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(640, 700));
    // The window forgets the dialog at once, while the object itself may be deleted later through
    // the event loop, hence the wait in the next check.
    QVERIFY(!m_window->periodDialog());
    QTRY_VERIFY(dialog.isNull());
}

namespace {

// The tab whose caption is drawn in pure white (the chosen one), or -1 when not exactly one is.
int whiteCaptionTab(TabBar_Plans& tabs)
{
    // Takes each fifth of the picture as one tab and searches it until the first pure white pixel.
    // A second white tab turns the result into -2, which no later tab can change back: white in
    // tabs 0 and 2 gives 0, then -2, and so -1 is returned.
    const QImage image = tabs.grab().toImage();
    const int tabWidth = image.width() / 5;
    int white = -1;
    for (int tab = 0; tab < 5; ++tab) {
        bool found = false;
        // Leaves out the outermost column on each side, so that a pixel on the border between two
        // tabs is not counted for either.
        for (int x = tab * tabWidth + 1; x < (tab + 1) * tabWidth - 1 && !found; ++x)
            for (int y = 0; y < image.height() && !found; ++y)
                found = image.pixelColor(x, y) == QColor(255, 255, 255);
        if (found)
            white = white == -1 ? tab : -2;
    }
    return white < 0 ? -1 : white;
}

// The tab painted in the highlight colour, or -1 when not exactly one is.
int highlightedTab(TabBar_Plans& tabs)
{
    // One pixel per tab is enough for the background: row 3, four pixels left of where the next
    // tab begins. With tabs 100 wide, tab 2 is read at x = 296.
    const QImage image = tabs.grab().toImage();
    const int tabWidth = image.width() / 5;
    int highlighted = -1;
    for (int tab = 0; tab < 5; ++tab) {
        if (image.pixelColor(tab * tabWidth + tabWidth - 4, 3) == QColor(246, 137, 40))
            highlighted = highlighted == -1 ? tab : -2;
    }
    return highlighted < 0 ? -1 : highlighted;
}

} // namespace

// The window is laid out when it is first shown: that selects the first tab and its letter. A
// later resize keeps the tab the user chose.
void TestMainWindow::firstLayout_selectsTheFirstTab_laterResizeKeepsTheChosenOne()
{
    auto* tabs = m_window->findChild<TabBar_Plans*>(QStringLiteral("widget_tabBar_plans"));
    tabs->setCurrentIndex(3);
    // Emitted by hand as a click would do it, so that the window takes over the letter; index 3 is
    // "D".
    emit tabs->itemClicked(3);
    QCOMPARE(m_window->planLetter(), QStringLiteral("D"));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The choice made before showing is gone: the first layout selects tab 0 in the painting and
    // in the window's letter alike.
    QCOMPARE(whiteCaptionTab(*tabs), 0);
    QCOMPARE(highlightedTab(*tabs), 0);
    QCOMPARE(m_window->planLetter(), QStringLiteral("A"));

    // The middle of the third tab, two pixels above the lower edge: with tabs 100 wide, x = 250.
    const int tabWidth = tabs->width() / 5;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(2 * tabWidth + tabWidth / 2, tabs->height() - 2));
    QCOMPARE(whiteCaptionTab(*tabs), 2);
    QCOMPARE(m_window->planLetter(), QStringLiteral("C"));
    m_window->resize(m_window->width(), m_window->height() - 40);
    QCOMPARE(whiteCaptionTab(*tabs), 2);
    QCOMPARE(highlightedTab(*tabs), 2);
    QCOMPARE(m_window->planLetter(), QStringLiteral("C"));
}

void TestMainWindow::failedFirstRequests_areAskedAgainUntilTheWindowFills()
{
    // Records boxes through the whole test, since failed background requests must not show any.
    TestSupport::MessageBoxRecorder boxes;
    const QByteArray history = ReplyJson::history(ReplyJson::draws(50));
    const QByteArray time = ReplyJson::envelope(0, 300);
    // Three kinds of failure: an error status, an empty body, and JSON that lacks its last byte.
    m_service->setReply(kHistoryPath, "<html>busy</html>", 503);
    m_service->setReply(kCataloguePath, QByteArray());
    m_service->setReply(kNextTimePath, time.left(time.size() - 1));
    // The window from init() has sent its requests under the old replies. It is destroyed before
    // the new one is built, so the two never ask side by side.
    m_window.reset();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    auto* period = m_window->findChild<QLabel*>(QStringLiteral("label_currentPeriod"));
    auto* countdown = m_window->findChild<QLabel*>(QStringLiteral("label_timeSecond"));

    QTRY_VERIFY_WITH_TIMEOUT(retry("historyRetry")->isScheduled(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(retry("catalogueRetry")->isScheduled(), 10000);
    // Asks at once instead of waiting out the delay. The replies are still bad, so both have to be
    // scheduled again: one failed repeat does not end the attempts.
    retry("historyRetry")->retryNow();
    retry("catalogueRetry")->retryNow();
    QTRY_VERIFY_WITH_TIMEOUT(retry("historyRetry")->isScheduled() && retry("catalogueRetry")->isScheduled(),
                             10000);
    QCOMPARE(period->text(), QStringLiteral("........"));
    QVERIFY(m_window->findChildren<PushButtonPlanId*>().isEmpty());

    // The service is back: the window fills as after a first answer.
    m_service->clearRequests();
    // The requests were cleared just before, so the counts at the end cover only what is asked
    // after the service recovered.
    m_service->setReply(kHistoryPath, history);
    m_service->setReply(
        kCataloguePath,
        ReplyJson::envelope(0, QJsonArray{QJsonObject{{"planName", "五星定位"}, {"planId", "7"}},
                                          QJsonObject{{"planName", "前三直选"}, {"planId", "8"}}}));
    retry("historyRetry")->retryNow();
    retry("catalogueRetry")->retryNow();
    // The label takes the last of the 50 generated draws, number 050.
    QTRY_COMPARE_WITH_TIMEOUT(period->text(), QStringLiteral("20190101-050"), 10000);
    QCOMPARE(m_window->drawList().size(), 50);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->findChildren<PushButtonPlanId*>().size(), 2, 10000);

    // The history asked for the countdown, whose cut reply is asked again too.
    QTRY_VERIFY_WITH_TIMEOUT(retry("nextDrawRetry")->isScheduled(), 10000);
    QCOMPARE(countdown->text(), QStringLiteral("0:0:0"));
    // Until here the countdown's reply was still the cut one, so its retry is tested apart from
    // the other two.
    m_service->setReply(kNextTimePath, time);
    retry("nextDrawRetry")->retryNow();
    // 300 seconds are five minutes; the label is awaited one second later, at 04:59, which shows
    // that it is running.
    QTRY_COMPARE_WITH_TIMEOUT(countdown->text(), QStringLiteral("04:59"), 10000);

    QVERIFY(boxes.shown.isEmpty());
    // A success has to end the repetition; one left scheduled would go on asking.
    for (const char* name : {"historyRetry", "catalogueRetry", "nextDrawRetry"})
        QVERIFY(!retry(name)->isScheduled());
    QCOMPARE(m_service->requests(kHistoryPath).size(), 1);
    QCOMPARE(m_service->requests(kCataloguePath).size(), 1);
}

// A button with the focus is drawn framed: neither the lottery name in the header nor the title
// bar's buttons may have it when the window opens or comes back from the task bar.
void TestMainWindow::openingOrRestoring_framesNoButton()
{
    // The name of the focused button, or an empty string when something else or nothing has the
    // focus; qobject_cast accepts null, so no separate check is needed.
    const auto focusedButton = [] {
        const auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return button ? button->objectName() : QString();
    };
    m_window->show();
    // QApplication::focusWidget() is null while no window of the application is active, so without
    // activating and waiting the check would pass whatever the focus.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(focusedButton(), QString());

    auto* minimise =
        m_window->findChild<FrameTitleBar*>()->findChild<QPushButton*>(QStringLiteral("pushButton_min"));
    // A click may give the button the focus, so the check after restoring also covers a focus left
    // on this very button.
    QTest::mouseClick(minimise, Qt::LeftButton);
    QVERIFY(m_window->isMinimized());
    m_window->showNormal();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(focusedButton(), QString());
    // Asked of the button itself, apart from what the application reports as its focus widget.
    QVERIFY(!m_window->findChild<QPushButton*>(QStringLiteral("pushButton_type"))->hasFocus());
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
