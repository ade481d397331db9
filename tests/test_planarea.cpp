#include "mainwindow.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/dialog_period.h"
#include "widgets/pushbuttonplanid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.7");
const QString kCatalogPath = QStringLiteral("/vq/app/plan_info/all");
const QString kSelectPath = QStringLiteral("/vq/app/plan/select");
const QString kDrawn = QStringLiteral("20190101024_12345");

} // namespace

// The plan area: plan buttons from the catalogue, the text of the pressed plans, tabs, period
// count, copy, and the refresh after a new draw.
class TestPlanArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textsFollowTheOrderOfPressing_data();
    void textsFollowTheOrderOfPressing();
    void releasingOneOfTwo_leavesTheOtherAndCopiesIt();
    void releasingTheOnlyPlan_emptiesTheAreaAndLeavesTheClipboard();
    void secondTab_reRequestsPressedPlansWithB();
    void periodFromTheDialog_reRequestsWithThatPhase();
    void afterANewDraw_refreshRepeatsUntilCaughtUp();
    void countdownEndingBeforeTheCatchUp_stillRefreshesForTheNextDraw();
    void refusalDuringRefresh_stopsItAndIsShownAsPlainText();

private:
    PushButtonPlanId* button(const QString& name) const;
    void press(const QString& name);
    QString shownText() const { return m_window->findChild<QTextBrowser*>()->toPlainText(); }
    QString expectedText(const QString& planId, const QString& letter) const;
    int selects(const QString& planId, const QString& letter, const QString& phase) const;

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<MainWindow> m_window;
    // The award phase the service gives the newest row of every plan.
    QString m_newestAward = QStringLiteral("024");
    QString m_refusal;
};

void TestPlanArea::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
    QJsonArray catalog;
    for (int i = 1; i <= 3; ++i)
        catalog.append(QJsonObject{{QStringLiteral("planName"), QStringLiteral("P%1").arg(i)},
                                   {QStringLiteral("planId"), QString::number(i)}});
    m_service->setReply(kCatalogPath, ReplyJson::envelope(0, catalog));
    // Each plan answers with rows that name its id, letter and phase, so texts tell plans apart.
    m_service->setHandler(kSelectPath, [this](const RecordedRequest& request) {
        if (!m_refusal.isEmpty())
            return ReplyJson::body(QJsonObject{{QStringLiteral("status"), QStringLiteral("1")},
                                               {QStringLiteral("msg"), m_refusal}});
        const QString name = QStringLiteral("plan%1-%2-%3")
                                 .arg(request.query.value(QStringLiteral("planInfoId")),
                                      request.query.value(QStringLiteral("planNum")),
                                      request.query.value(QStringLiteral("phase")));
        QJsonArray rows{ReplyJson::planRow(QStringLiteral("024-026"), name, QStringLiteral("3"),
                                           m_newestAward, QStringLiteral("2")),
                        ReplyJson::planRow(QStringLiteral("021-023"), name, QStringLiteral("5"),
                                           QStringLiteral("022"), QStringLiteral("1"))};
        return ReplyJson::envelope(QStringLiteral("0"), rows);
    });
}

void TestPlanArea::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_newestAward = QStringLiteral("024");
    m_refusal.clear();
    m_service->clearRequests();
    m_window = std::make_unique<MainWindow>();
    m_window->setUid(QStringLiteral("42"));
    m_window->show();
    QTRY_COMPARE(m_window->findChildren<PushButtonPlanId*>().size(), 3);
}

void TestPlanArea::cleanup()
{
    m_window.reset();
    m_workDir.reset();
}

PushButtonPlanId* TestPlanArea::button(const QString& name) const
{
    for (PushButtonPlanId* candidate : m_window->findChildren<PushButtonPlanId*>()) {
        if (candidate->text() == name)
            return candidate;
    }
    return nullptr;
}

void TestPlanArea::press(const QString& name)
{
    QTest::mouseClick(button(name), Qt::LeftButton);
}

QString TestPlanArea::expectedText(const QString& planId, const QString& letter) const
{
    const QString name = QStringLiteral("plan%1-%2-3").arg(planId, letter);
    return PushButtonPlanId::composeText(
        QJsonArray{ReplyJson::planRow(QStringLiteral("024-026"), name, QStringLiteral("3"), m_newestAward,
                                      QStringLiteral("2")),
                   ReplyJson::planRow(QStringLiteral("021-023"), name, QStringLiteral("5"),
                                      QStringLiteral("022"), QStringLiteral("1"))});
}

int TestPlanArea::selects(const QString& planId, const QString& letter, const QString& phase) const
{
    int count = 0;
    for (const RecordedRequest& request : m_service->requests(kSelectPath)) {
        count += request.query.value(QStringLiteral("planInfoId")) == planId &&
                 request.query.value(QStringLiteral("planNum")) == letter &&
                 request.query.value(QStringLiteral("phase")) == phase;
    }
    return count;
}

void TestPlanArea::textsFollowTheOrderOfPressing_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::newRow("P1 then P2") << QStringList{QStringLiteral("P1"), QStringLiteral("P2")};
    QTest::newRow("P2 then P1") << QStringList{QStringLiteral("P2"), QStringLiteral("P1")};
}

void TestPlanArea::textsFollowTheOrderOfPressing()
{
    QFETCH(QStringList, order);
    QString expected;
    for (const QString& name : order) {
        press(name);
        expected += expectedText(name.mid(1), QStringLiteral("A"));
    }
    QTRY_COMPARE(m_window->planText(), expected);
    QCOMPARE(shownText(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QList<QByteArray> queries;
    for (const RecordedRequest& request : m_service->requests(kSelectPath))
        queries << request.rawQuery;
    QVERIFY(queries.contains(QByteArray("planInfoId=") + order.first().mid(1).toUtf8() +
                             "&planNum=A&phase=3&uid=42&appId=10"));
}

void TestPlanArea::releasingOneOfTwo_leavesTheOtherAndCopiesIt()
{
    press(QStringLiteral("P1"));
    press(QStringLiteral("P2"));
    QTRY_VERIFY(m_window->planText().contains(QStringLiteral("plan2-A-3")));
    press(QStringLiteral("P1"));
    QCOMPARE(m_window->planText(), expectedText(QStringLiteral("2"), QStringLiteral("A")));
    QTest::mouseClick(m_window->findChild<QWidget*>(QStringLiteral("widget_copy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), m_window->planText());
}

void TestPlanArea::releasingTheOnlyPlan_emptiesTheAreaAndLeavesTheClipboard()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Clipboard);
    press(QStringLiteral("P3"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    press(QStringLiteral("P3"));
    QVERIFY(m_window->planText().isEmpty());
    QVERIFY(shownText().isEmpty());
    QTest::mouseClick(m_window->findChild<QWidget*>(QStringLiteral("widget_copy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("before"));
}

void TestPlanArea::secondTab_reRequestsPressedPlansWithB()
{
    press(QStringLiteral("P1"));
    press(QStringLiteral("P3"));
    QTRY_COMPARE(m_service->requests(kSelectPath).size(), 2);
    m_window->updateType(1);
    QTRY_COMPARE(m_service->requests(kSelectPath).size(), 4);
    QCOMPARE(selects(QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("3")), 1);
    QCOMPARE(selects(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("3")), 1);
    QCOMPARE(selects(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("3")), 0);
    QTRY_VERIFY(m_window->planText().contains(QStringLiteral("plan3-B-3")));
}

void TestPlanArea::periodFromTheDialog_reRequestsWithThatPhase()
{
    press(QStringLiteral("P2"));
    QTRY_COMPARE(m_service->requests(kSelectPath).size(), 1);
    m_window->widget_period_clicked();
    Dialog_Period* dialog = m_window->periodDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_1")), Qt::LeftButton);
    QTRY_COMPARE(selects(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("2")), 1);
    QVERIFY(!m_window->periodDialog());
}

void TestPlanArea::afterANewDraw_refreshRepeatsUntilCaughtUp()
{
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    const QString before = m_window->planText();

    // The countdown reaches zero, then the new draw 024 arrives while plans still wait for it.
    m_window->updateTimeSecond(0);
    m_window->updateTimeLabel();
    QVERIFY(m_window->isDrawPending());
    m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
    m_window->setItems({kDrawn});
    QVERIFY(m_window->refreshTimer()->isActive());
    QCOMPARE(m_window->refreshTimer()->interval(), 2000);

    const int sent = m_service->requests(kSelectPath).size();
    m_window->requestPressedButtonData();
    QTRY_COMPARE(m_service->requests(kSelectPath).size(), sent + 1);
    QTest::qWait(100);
    QVERIFY(m_window->refreshTimer()->isActive());
    QCOMPARE(m_window->planText(), before);

    m_newestAward = QStringLiteral("025");
    m_window->requestPressedButtonData();
    QTRY_VERIFY(!m_window->refreshTimer()->isActive());
    QVERIFY(!m_window->isDrawPending());
    QCOMPARE(m_window->planText(), expectedText(QStringLiteral("1"), QStringLiteral("A")));
    QVERIFY(m_window->planText().contains(QStringLiteral("025期")));
}

void TestPlanArea::countdownEndingBeforeTheCatchUp_stillRefreshesForTheNextDraw()
{
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    m_window->updateTimeSecond(0);
    m_window->updateTimeLabel();
    m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
    m_window->setItems({kDrawn});

    // The countdown to draw 025 ends while the plans still wait for 024; then they catch up with 024.
    m_window->updateTimeSecond(0);
    m_window->updateTimeLabel();
    m_newestAward = QStringLiteral("025");
    m_window->requestPressedButtonData();
    QTRY_VERIFY(!m_window->isDrawPending());

    m_window->setItems({QStringLiteral("20190101025_24680")});
    QVERIFY(m_window->isDrawPending());
    QVERIFY(m_window->refreshTimer()->isActive());
    m_newestAward = QStringLiteral("026");
    m_window->requestPressedButtonData();
    QTRY_VERIFY(!m_window->isDrawPending());
    QVERIFY(m_window->planText().contains(QStringLiteral("026期")));
}

void TestPlanArea::refusalDuringRefresh_stopsItAndIsShownAsPlainText()
{
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    const QString before = m_window->planText();
    m_window->updateTimeSecond(0);
    m_window->updateTimeLabel();
    m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
    m_window->setItems({kDrawn});

    m_refusal = QStringLiteral("<b>计划不存在</b>");
    m_window->requestPressedButtonData();
    QTRY_VERIFY(!m_window->refreshTimer()->isActive());
    QVERIFY(!m_window->isDrawPending());
    QCOMPARE(shownText(), m_refusal);
    QCOMPARE(m_window->planText(), before);
}

QTEST_MAIN(TestPlanArea)
#include "test_planarea.moc"
