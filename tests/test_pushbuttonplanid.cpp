#include "gui/containterpushbutton.h"
#include "network/servicerequest.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/pushbuttonplanid.h"

#include <QHBoxLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QtTest>

#include <memory>

using ReplyJson::planRow;

namespace {

const QString host = QStringLiteral("127.0.0.31");
const QString selectPath = QStringLiteral("/vq/app/plan/select");
// Both styles are compared as whole strings, so any change to the button's style, even in spacing,
// must be repeated here. Released and pressed differ in the text colour and in the normal border
// colour.
const QString releasedStyle = QStringLiteral(
    "QPushButton{background-color:white; color:#4d4d4d; font:16px; border-radius:14px; border:4px solid "
    "#00a0e9;}QPushButton:hover{background-color:white; border-radius:14px; border:4px solid "
    "#f68928;}QPushButton:pressed{background-color:white; border-radius:14px; border:4px solid #f68928;};");
const QString pressedStyle = QStringLiteral(
    "QPushButton{background-color:white; color:#00a0e9; font:16px; border-radius:14px; border:4px solid "
    "#f68928;}QPushButton:hover{background-color:white; border-radius:14px; border:4px solid "
    "#f68928;}QPushButton:pressed{background-color:white; border-radius:14px; border:4px solid #f68928;};");

const QJsonArray rows{planRow("024-026", "P1", "3", "024", "2"), planRow("021-023", "P1", "5", "022", "1")};
// The plan text of rows, oldest row first.
const QString rowsText = QStringLiteral("\r\n--------------计划开始----------------\r\n"
                                        "021-023 P1 【5 】022期 中\r\n"
                                        "024-026 P1 【3 】024期 开奖中\r\n"
                                        "--------------计划结束----------------\r\n");

} // namespace

class TestPushButtonPlanId : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void construction_leavesTheButtonReleased();
    void press_sendsOnePlanRequestAndComposesItsReply();
    void pressAgain_releasesWithoutSending();
    void reply_data();
    void reply();
    void buildRows_data();
    void buildRows();

private:
    std::unique_ptr<ScriptedService> m_service;
};

void TestPushButtonPlanId::initTestCase()
{
    // The client side gets the same host that the scripted service listens on; otherwise the
    // button's requests would not reach it.
    TestSupport::useService(host);
    m_service = std::make_unique<ScriptedService>(host);
    QVERIFY(m_service->isListening());
}

// Runs before each test and data row. It puts back the normal reply, which the reply cases
// replace, and empties the request list so that each test counts its own requests from zero.
void TestPushButtonPlanId::init()
{
    m_service->setReply(selectPath, ReplyJson::envelope(QStringLiteral("0"), rows));
    m_service->clearRequests();
}

void TestPushButtonPlanId::construction_leavesTheButtonReleased()
{
    PushButtonPlanId button(QStringLiteral("五星定位"), QStringLiteral("7"));

    QCOMPARE(button.text(), QStringLiteral("五星定位"));
    QVERIFY(!button.isPressed());
    QCOMPARE(button.styleSheet(), releasedStyle);
    QCOMPARE(button.size(), QSize(110, 80));
    // Equal minimum and maximum sizes mean that the size is fixed and a layout cannot stretch the
    // button.
    QCOMPARE(button.minimumSize(), button.maximumSize());
    QVERIFY(button.planText().isEmpty());
}

void TestPushButtonPlanId::press_sendsOnePlanRequestAndComposesItsReply()
{
    PushButtonPlanId button(QStringLiteral("五星定位"), QStringLiteral("7"));
    QSignalSpy newData(&button, &PushButtonPlanId::requestNewData);

    button.setRequestParams(QStringLiteral("42"), QStringLiteral("A"), QStringLiteral("3"));
    button.buttonPressed();
    QVERIFY(button.isPressed());
    QCOMPARE(button.styleSheet(), pressedStyle);
    QVERIFY(newData.wait(10000));

    const QList<RecordedRequest> sent = m_service->requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QStringLiteral("POST"));
    QCOMPARE(sent.first().port, quint16(8889));
    QCOMPARE(sent.first().path, selectPath);
    QCOMPARE(sent.first().rawQuery, QByteArray("planInfoId=7&planNum=A&phase=3&uid=42&appId=10"));
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(sent.first().body.isEmpty());
    QCOMPARE(button.planContent(), rows);
    QCOMPARE(button.planText(), rowsText);
    QCOMPARE(button.latestAwardPhase, QStringLiteral("024"));
}

void TestPushButtonPlanId::pressAgain_releasesWithoutSending()
{
    PushButtonPlanId button(QStringLiteral("五星定位"), QStringLiteral("7"));
    QSignalSpy newData(&button, &PushButtonPlanId::requestNewData);
    button.setRequestParams(QStringLiteral("42"), QStringLiteral("A"), QStringLiteral("3"));
    button.buttonPressed();
    QVERIFY(newData.wait(10000));
    // Gives the button another size, so that the check below proves the release sets 110 x 80
    // again.
    button.setFixedSize(200, 100);

    button.setRequestParams(QStringLiteral("42"), QStringLiteral("A"), QStringLiteral("3"));
    button.buttonPressed();

    QVERIFY(!button.isPressed());
    QVERIFY(button.planText().isEmpty());
    QCOMPARE(button.styleSheet(), releasedStyle);
    QCOMPARE(button.size(), QSize(110, 80));
    // Releasing clears the shown text but keeps the rows and the latest award phase from the last
    // reply.
    QCOMPARE(button.planContent(), rows);
    QCOMPARE(button.latestAwardPhase, QStringLiteral("024"));

    // A request sent now goes after anything the release might have sent, and shows that the
    // request values were emptied.
    button.requestPlanMsg();
    QVERIFY(newData.wait(10000));
    const QList<RecordedRequest> sent = m_service->requests();
    // One request from the first press and one from the direct call. A request sent by the release
    // would make it three.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.last().rawQuery, QByteArray("planInfoId=7&planNum=&phase=&uid=&appId=10"));
}

void TestPushButtonPlanId::reply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // null: no requestMsg
    QTest::addColumn<bool>("newText");

    const QByteArray success = ReplyJson::envelope(QStringLiteral("0"), rows);
    QTest::newRow("text status 1 passes its message on")
        << ReplyJson::body(QJsonObject{{"status", "1"}, {"msg", "账号已过期，请续费"}, {"data", rows}})
        << QStringLiteral("账号已过期，请续费") << false;
    // A JSON number read as text is empty and so does not equal the text 1 that marks a refusal.
    // The reply counts as a success, but without rows there is nothing to announce.
    QTest::newRow("number status 1 reads as success without data")
        << ReplyJson::body(QJsonObject{{"status", 1}, {"msg", "账号已过期"}}) << QString() << false;
    QTest::newRow("number status with rows") << ReplyJson::envelope(0, rows) << QString() << true;
    QTest::newRow("text status 2 with rows")
        << ReplyJson::envelope(QStringLiteral("2"), rows) << QString() << true;
    QTest::newRow("text status 0 with empty data")
        << ReplyJson::envelope(QStringLiteral("0"), QJsonArray()) << QString() << false;
    QTest::newRow("data not an array")
        << ReplyJson::envelope(QStringLiteral("0"), rows.first()) << QString() << false;
    // The body must end in a closing brace; a single line feed after it is enough to have the
    // whole reply ignored.
    QTest::newRow("line break after the closing brace") << success + "\n" << QString() << false;
    // The length 8 is given because the text starts with a zero byte, which would otherwise end it
    // at once. What follows the zero byte is not considered, so the body still ends in its brace.
    QTest::newRow("zero byte after the object") << success + QByteArray("\0garbage", 8) << QString() << true;
    QTest::newRow("empty body") << QByteArray() << QString() << false;
    // Passes the check of the last character but fails as JSON, so nothing may change.
    QTest::newRow("not JSON but ending in a brace") << QByteArray("<html>}") << QString() << false;
}

// The reply is fetched from the scripted service by the test and handed to the button's handler,
// so that a reply which must change nothing is known to have been handled.
void TestPushButtonPlanId::reply()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, newText);
    m_service->setReply(selectPath, body);
    PushButtonPlanId button(QStringLiteral("五星定位"), QStringLiteral("7"));
    QSignalSpy newData(&button, &PushButtonPlanId::requestNewData);
    QSignalSpy refused(&button, &PushButtonPlanId::requestMsg);

    QNetworkAccessManager manager;
    QNetworkRequest request = ServiceRequest::formRequest();
    QNetworkReply* r = ServiceRequest::post(
        &manager, request,
        ServiceRequest::serviceUrl(selectPath + QStringLiteral("?appId=%2"), {QStringLiteral("10")}));
    QSignalSpy finished(r, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    button.replyFinishedPlanMsg(r);

    QCOMPARE(refused.count(), message.isNull() ? 0 : 1);
    if (!message.isNull()) {
        QCOMPARE(refused.first().first().toString(), message);
    }
    QCOMPARE(newData.count(), newText ? 1 : 0);
    QCOMPARE(button.planText(), newText ? rowsText : QString());
}

void TestPushButtonPlanId::buildRows_data()
{
    QTest::addColumn<int>("buttonCount");
    QTest::addColumn<QList<int>>("buttonsPerRow");

    QTest::newRow("no buttons") << 0 << QList<int>{};
    QTest::newRow("5 buttons fill one row") << 5 << QList<int>{5};
    QTest::newRow("6 buttons") << 6 << QList<int>{5, 1};
    QTest::newRow("12 buttons") << 12 << QList<int>{5, 5, 2};
}

void TestPushButtonPlanId::buildRows()
{
    QFETCH(int, buttonCount);
    QFETCH(QList<int>, buttonsPerRow);
    QList<PushButtonPlanId*> buttons;
    for (int i = 0; i < buttonCount; ++i) {
        buttons.append(new PushButtonPlanId(QString::number(i), QString::number(i)));
    }

    ContainterPushButton container;
    // This local list of widgets hides the JSON rows declared at the top of the file.
    const QList<QWidget*> rows = container.buildRows(buttons);
    const auto deleteRows = qScopeGuard([&rows] { qDeleteAll(rows); }); // the rows own the buttons

    QCOMPARE(rows.size(), buttonsPerRow.size());
    int next = 0;
    for (int r = 0; r < rows.size(); ++r) {
        QWidget* row = rows.at(r);
        QVERIFY(!row->parent());
        // Five buttons need 5 * 110 + 4 * 10 = 590, and with the side margins of 2 each 594, which
        // fits into the fixed width of 604.
        QCOMPARE(row->size(), QSize(604, 82));
        QCOMPARE(row->minimumSize(), row->maximumSize());
        QCOMPARE(
            row->styleSheet(),
            QStringLiteral("QWidget{background-color:white;border-radius:18px;border:0px solid #F37800;}"));
        auto* layout = qobject_cast<QHBoxLayout*>(row->layout());
        QVERIFY(layout);
        QCOMPARE(layout->spacing(), 10);
        QCOMPARE(layout->contentsMargins(), QMargins(2, 2, 2, 2));
        // One item more than the buttons: the spacer, which must come last.
        QCOMPARE(layout->count(), buttonsPerRow.at(r) + 1);
        QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());

        // The buttons sit side by side from the left edge; the spacer takes the rest.
        layout->activate();
        for (int i = 0; i < buttonsPerRow.at(r); ++i, ++next) {
            QCOMPARE(layout->itemAt(i)->widget(), buttons.at(next));
            // Each step is a width of 110 plus a spacing of 10, after the left margin of 2; the
            // third button starts at 2 + 2 * 120 = 242.
            QCOMPARE(buttons.at(next)->x(), 2 + i * 120);
            QCOMPARE(buttons.at(next)->width(), 110);
        }
    }
    // next runs on from row to row, so this shows that every button was placed, once and in the
    // order given.
    QCOMPARE(next, buttonCount);
}

QTEST_MAIN(TestPushButtonPlanId)
#include "test_pushbuttonplanid.moc"
