#include "lottery/drawrecord.h"
#include "mainwindow.h"
#include "planservice.h"
#include "testsupport.h"
#include "widgets/carouselmap.h"
#include "widgets/imagelabel.h"
#include "widgets/loginwidget.h"
#include "widgets/pushbuttonplanid.h"
#include "workingfolder/deployment.h"

#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.11");
// In seconds. The waits for a new draw are derived from it: three intervals, 4 * 3 * 1000 = 12000
// ms.
const int kDrawInterval = 4;

// The label must exist under this name: findChild returns null for an unknown one, and the result
// is used unchecked.
QString childText(QWidget* parent, const char* name)
{
    return parent->findChild<QLabel*>(QLatin1String(name))->text();
}

} // namespace

// The client against the local stand-in plan service: accounts, the draw cycle with its plans, and
// the advertisement strip, over real HTTP and verified HTTPS.
class TestEndToEndClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void registeredAccountLogsIn_andAResetPasswordReplacesTheOld();
    void drawCycle_historyCountdownNewDrawAndPlanCatchUp();
    void advertisementStrip_showsTheServiceAdvertisements();

private:
    void login(LoginWidget& window, const QString& account, const QString& password);
    void change(LoginWidget& window, const char* opener, const QString& account, const QString& qq,
                const QString& password);

    // Declared before m_service and therefore destroyed after it, so the service's data folder
    // outlives the service.
    QTemporaryDir m_data;
    std::unique_ptr<PlanService::Service> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
};

void TestEndToEndClient::initTestCase()
{
    PlanService::Options options;
    options.host = kHost;
    options.dataDir = m_data.filePath(QStringLiteral("service"));
    options.seedAccounts = {{"demo", "demo-pass"}};
    options.passwordCost = PlanService::PasswordCost::Minimum;
    options.drawIntervalSeconds = kDrawInterval;
    options.log = [](const QString&) {};
    m_service = std::make_unique<PlanService::Service>(options);
    QString error;
    // A failed start ends initTestCase here, and Qt Test then runs none of the test functions.
    QVERIFY2(m_service->start(&error), qPrintable(error));
    TestSupport::useService(kHost);
    QVERIFY(Deployment::trustCaCertificates(m_service->caCertificatePath()));
}

void TestEndToEndClient::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
}

void TestEndToEndClient::cleanup()
{
    // Torn down in the reverse order of init().
    m_boxes.reset();
    m_workDir.reset();
}

void TestEndToEndClient::cleanupTestCase()
{
    m_service->stop();
}

// Returns right after the click, before the service has answered. The caller has to wait, either
// for the main window to become visible or for another message box.
void TestEndToEndClient::login(LoginWidget& window, const QString& account, const QString& password)
{
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(account);
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->setText(password);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("pushButton_login")), Qt::LeftButton);
}

// Registration and password reset share these fields; opener names the button that selects between
// them. The password goes into both password fields, so a mismatch is not something this helper
// can produce. Like login(), it does not wait for the answer.
void TestEndToEndClient::change(LoginWidget& window, const char* opener, const QString& account,
                                const QString& qq, const QString& password)
{
    QTest::mouseClick(window.findChild<QToolButton*>(QLatin1String(opener)), Qt::LeftButton);
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_changed_account"))->setText(account);
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_change_qq"))->setText(qq);
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_changed_passwd"))->setText(password);
    window.findChild<QLineEdit*>(QStringLiteral("lineEdit_changed_confirm"))->setText(password);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("pushButton_finish")), Qt::LeftButton);
}

void TestEndToEndClient::registeredAccountLogsIn_andAResetPasswordReplacesTheOld()
{
    // Chinese characters here, and the ampersand and the space in the passwords below, all need
    // escaping in URLs and form data, so the logins also exercise the encoding.
    const QString account = QStringLiteral("新用户e2e");
    {
        LoginWidget window;
        window.show();
        change(window, "toolButton_register", account, QStringLiteral("123456"), QStringLiteral("first&pw"));
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes->shown.size(), 1, 10000);
        QCOMPARE(m_boxes->shown.last().title, QStringLiteral("信息"));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("widget_login"))->isVisible());

        login(window, account, QStringLiteral("first&pw"));
        QTRY_VERIFY_WITH_TIMEOUT(window.mainWindow() && window.mainWindow()->isVisible(), 10000);
        // The test disposes of the main window itself, before the login window goes out of scope.
        delete window.mainWindow();
    }
    // Starts the count again, so the second half can expect exactly 1, 2 and 3 boxes after its
    // first three requests.
    m_boxes->shown.clear();
    {
        LoginWidget window;
        window.show();
        // The account was registered with 123456, so a reset naming 654321 has to be refused.
        change(window, "toolButton_change", account, QStringLiteral("654321"), QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes->shown.size(), 1, 10000);
        QCOMPARE(m_boxes->shown.last().title, QStringLiteral("错误"));
        QVERIFY(!m_boxes->shown.last().text.isEmpty());

        change(window, "toolButton_change", account, QStringLiteral("123456"), QStringLiteral("second pw"));
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes->shown.size(), 2, 10000);
        QCOMPARE(m_boxes->shown.last().title, QStringLiteral("信息"));

        login(window, account, QStringLiteral("first&pw"));
        QTRY_COMPARE_WITH_TIMEOUT(m_boxes->shown.size(), 3, 10000);
        QCOMPARE(m_boxes->shown.last().title, QStringLiteral("错误"));
        // Meaningful only after the error box has arrived; before that, the window would be
        // missing simply because the answer was pending.
        QVERIFY(!window.mainWindow());

        login(window, account, QStringLiteral("second pw"));
        QTRY_VERIFY_WITH_TIMEOUT(window.mainWindow() && window.mainWindow()->isVisible(), 10000);
        delete window.mainWindow();
    }
}

void TestEndToEndClient::drawCycle_historyCountdownNewDrawAndPlanCatchUp()
{
    LoginWidget window;
    window.show();
    login(window, QStringLiteral("demo"), QStringLiteral("demo-pass"));
    QTRY_VERIFY_WITH_TIMEOUT(window.mainWindow() && window.mainWindow()->isVisible(), 10000);
    // Takes ownership, so the main window is deleted even when a failed check returns early, and
    // before the login window, which was declared first.
    std::unique_ptr<MainWindow> main(window.mainWindow());

    QTRY_COMPARE_WITH_TIMEOUT(main->drawList().size(), 50, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(childText(main.get(), "label_timeSecond") != QLatin1String("0:0:0"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!main->findChildren<PushButtonPlanId*>().isEmpty(), 10000);

    // This pointer is read again after the next draw, so the button must survive the polling in
    // between.
    PushButtonPlanId* plan = main->findChildren<PushButtonPlanId*>().first();
    QTest::mouseClick(plan, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!main->planText().isEmpty(), 10000);

    // A new draw arrives through polling, keeps the history's length and follows the one before.
    const QString before = main->drawList().first();
    QTRY_VERIFY_WITH_TIMEOUT(main->drawList().first() != before, (kDrawInterval * 3) * 1000);
    QCOMPARE(main->drawList().size(), 50);
    // The list is newest first: the new draw takes index 0, the former first moves to 1, and the
    // oldest drops out to keep 50.
    QCOMPARE(main->drawList().at(1), before);
    const std::optional<DrawRecord> drawn = DrawRecord::parse(main->drawList().first());
    const std::optional<DrawRecord> previous = DrawRecord::parse(before);
    // Both parses must have succeeded before the optionals are dereferenced below.
    QVERIFY(drawn && previous);
    QCOMPARE(drawn->period.toLongLong(), previous->period.toLongLong() + 1);

    // The pressed plan catches up: its newest row no longer waits for the period just drawn.
    QTRY_VERIFY_WITH_TIMEOUT(!main->isDrawPending() && !drawn->period.endsWith(plan->latestAwardPhase),
                             (kDrawInterval * 3) * 1000);
    // The phase is matched against the end of the full period, and an empty phase would match
    // every period.
    QVERIFY(!plan->latestAwardPhase.isEmpty());
    QCOMPARE(main->planText(), plan->planText());
}

void TestEndToEndClient::advertisementStrip_showsTheServiceAdvertisements()
{
    MainWindow main;
    main.show();
    auto* map = main.findChild<CarouselMap*>();
    QVERIFY(map);
    QTRY_COMPARE_WITH_TIMEOUT(map->findChildren<ImageLabel*>().size(), 4, 10000);
    // Fetched once, while the images may still be loading; the lambda looks at the same labels
    // again on each retry.
    const QList<ImageLabel*> labels = map->findChildren<ImageLabel*>();
    auto shown = [&labels] {
        int animated = 0;
        int still = 0;
        for (ImageLabel* label : labels) {
            // A movie with one frame, or with an unknown count reported as 0, is not taken as
            // animated. A label with neither a running animation nor a pixmap counts on neither
            // side, so a sum of 4 means that all four labels have their image.
            if (label->movie() && label->movie()->frameCount() > 1)
                ++animated;
            else if (!static_cast<QLabel*>(label)->pixmap(Qt::ReturnByValue).isNull())
                ++still;
        }
        return qMakePair(animated, still);
    };
    // Three advertisements and the copy of the first: one of them animated, cached on disk.
    QTRY_VERIFY_WITH_TIMEOUT(shown().first >= 1 && shown().first + shown().second == 4, 10000);
    // The relative path resolves inside the working directory that init() set up for this test.
    QVERIFY(!QDir(QStringLiteral("tmp/gif")).entryList(QDir::Files).isEmpty());
    QVERIFY(!map->linkAt(0).isEmpty());
}

QTEST_MAIN(TestEndToEndClient)
#include "test_endtoend_client.moc"
