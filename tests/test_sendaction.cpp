#include "groupsending.h"
#include "mainwindow.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"
#include "widgets/pushbuttonplanid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kHost = QStringLiteral("127.0.0.8");
const QString kSelectPath = QStringLiteral("/vq/app/plan/select");

int jobsInOutbox()
{
    QFile outbox(QStringLiteral("outbox.log"));
    return outbox.open(QIODevice::ReadOnly) ? outbox.readAll().count("--- job ") : 0;
}

} // namespace

// The main window's send action: opening the send dialog with the pressed plans, and sending again
// after every draw while the dialog is sending.
class TestSendAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noPressedPlan_showsMessageAndNoDialog();
    void dialogGetsPressedPlansInOrderAndTheTabLetter();
    void newDraw_sendsOnceWhileSendingAndNeverWhileIdle_data();
    void newDraw_sendsOnceWhileSendingAndNeverWhileIdle();
    void dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore_data();
    void dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore();
    void resetWhileSendingWithADrawPending_sendsNothing();

private:
    void press(const QString& name);
    // Runs check inside the send dialog's modal loop, then closes the dialog.
    void withSendDialog(const std::function<void(Dialog_Send&)>& check);
    void newDrawCaughtUp();

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
    std::unique_ptr<MainWindow> m_window;
    QString m_newestAward;
};

void TestSendAction::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
    QJsonArray catalog;
    for (int i = 1; i <= 2; ++i)
        catalog.append(QJsonObject{{QStringLiteral("planName"), QStringLiteral("P%1").arg(i)},
                                   {QStringLiteral("planId"), QString::number(i)}});
    m_service->setReply(QStringLiteral("/vq/app/plan_info/all"), ReplyJson::envelope(0, catalog));
    m_service->setHandler(kSelectPath, [this](const RecordedRequest& request) {
        const QString name = QStringLiteral("计划%1").arg(request.query.value(QStringLiteral("planInfoId")));
        return ReplyJson::envelope(
            QStringLiteral("0"),
            QJsonArray{ReplyJson::planRow(QStringLiteral("024-026"), name, QStringLiteral("12345"),
                                          m_newestAward, QStringLiteral("2"))});
    });
}

void TestSendAction::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    QVERIFY(TestSupport::writeGroups("群一|11\n群二|22\n"));
    m_newestAward = QStringLiteral("024");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QTRY_COMPARE(m_window->findChildren<PushButtonPlanId*>().size(), 2);
}

void TestSendAction::cleanup()
{
    m_window.reset();
    m_boxes.reset();
    m_workDir.reset();
}

void TestSendAction::press(const QString& name)
{
    for (PushButtonPlanId* button : m_window->findChildren<PushButtonPlanId*>()) {
        if (button->text() == name)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

void TestSendAction::withSendDialog(const std::function<void(Dialog_Send&)>& check)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        Dialog_Send* dialog = m_window->sendDialog();
        if (dialog) {
            ran = true;
            check(*dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_close")),
                              Qt::LeftButton);
        }
    });
    m_window->widget_send_clicked();
    QVERIFY(ran);
    QVERIFY(!m_window->sendDialog());
}

void TestSendAction::newDrawCaughtUp()
{
    m_window->updateTimeSecond(0);
    m_window->updateTimeLabel();
    m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
    m_window->setItems({QStringLiteral("20190101024_13579")});
    m_newestAward = QStringLiteral("025");
    m_window->requestPressedButtonData();
    QTRY_VERIFY(!m_window->isDrawPending());
}

void TestSendAction::noPressedPlan_showsMessageAndNoDialog()
{
    m_window->widget_send_clicked();
    QCOMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("消息对话框"));
    QCOMPARE(m_boxes->shown.first().text,
             QStringLiteral("没有找到发送的计划.\n请选择需要发送的计划后重试！"));
    QCOMPARE(m_boxes->shown.first().parent, m_window.get());
    QVERIFY(!m_window->sendDialog());
}

void TestSendAction::dialogGetsPressedPlansInOrderAndTheTabLetter()
{
    press(QStringLiteral("P2"));
    press(QStringLiteral("P1"));
    m_window->updateType(2);
    QTRY_VERIFY(m_window->planText().contains(QStringLiteral("计划1")));
    withSendDialog([](Dialog_Send& dialog) {
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_plan_name"))->text(),
                 QStringLiteral("C计划"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        const QString message = dialog.composedText();
        QVERIFY(message.indexOf(QStringLiteral("计划2")) >= 0);
        QVERIFY(message.indexOf(QStringLiteral("计划2")) < message.indexOf(QStringLiteral("计划1")));
    });
    QTRY_COMPARE(jobsInOutbox(), 1);
}

void TestSendAction::newDraw_sendsOnceWhileSendingAndNeverWhileIdle_data()
{
    QTest::addColumn<bool>("sending");
    QTest::newRow("sending") << true;
    QTest::newRow("idle") << false;
}

void TestSendAction::newDraw_sendsOnceWhileSendingAndNeverWhileIdle()
{
    QFETCH(bool, sending);
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        if (sending) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")),
                              Qt::LeftButton);
            QTRY_COMPARE(jobsInOutbox(), 1);
        }
        newDrawCaughtUp();
        // A further reply after the plans have caught up sends nothing more.
        m_window->requestPressedButtonData();
        QTest::qWait(300);
        QTRY_COMPARE(jobsInOutbox(), sending ? 2 : 0);
        if (sending)
            QVERIFY(dialog.composedText().contains(QStringLiteral("025期")));
    });
    QTest::qWait(300);
    QCOMPARE(jobsInOutbox(), sending ? 2 : 0);
}

void TestSendAction::dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("sending");

    QTest::newRow("Escape while sending") << true << true;
    QTest::newRow("Escape while idle") << true << false;
    QTest::newRow("close() while sending") << false << true;
    QTest::newRow("close() while idle") << false << false;
}

void TestSendAction::dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, sending);
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    QPointer<Dialog_Send> closed;
    QTimer::singleShot(0, this, [&] {
        closed = m_window->sendDialog();
        if (!closed)
            return;
        if (sending)
            QTest::mouseClick(closed->findChild<QPushButton*>(QStringLiteral("pushButton_send")),
                              Qt::LeftButton);
        if (byEscape)
            QTest::keyClick(closed.data(), Qt::Key_Escape);
        else
            closed->close();
    });
    m_window->widget_send_clicked();

    QVERIFY(!m_window->sendDialog());
    QTRY_VERIFY(closed.isNull());
    QTRY_COMPARE(jobsInOutbox(), sending ? 1 : 0);
    // A send writes its job before it starts the sender: no job file, no send.
    QFile::remove(QStringLiteral("fzconfig.ini"));
    newDrawCaughtUp();
    QVERIFY(!QFile::exists(QStringLiteral("fzconfig.ini")));

    // The action opens one new dialog, the only one there is.
    withSendDialog([&](Dialog_Send& dialog) {
        QCOMPARE(m_window->findChildren<Dialog_Send*>(), QList<Dialog_Send*>{&dialog});
        QVERIFY(!dialog.sending);
    });
}

void TestSendAction::resetWhileSendingWithADrawPending_sendsNothing()
{
    press(QStringLiteral("P1"));
    QTRY_VERIFY(!m_window->planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        QTRY_COMPARE(jobsInOutbox(), 1);
        QVERIFY(QFile::remove(QStringLiteral("fzconfig.ini")));
        m_window->updateTimeSecond(0);
        m_window->updateTimeLabel();
        m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
        m_window->setItems({QStringLiteral("20190101024_13579")});
        QVERIFY(m_window->isDrawPending());

        // A resize releases every plan button while the draw is pending.
        QResizeEvent resize(m_window->size(), m_window->size());
        QApplication::sendEvent(m_window.get(), &resize);

        QVERIFY(!m_window->findChildren<PushButtonPlanId*>().first()->isPressed());
        QVERIFY(!QFile::exists(QStringLiteral("fzconfig.ini")));
        QVERIFY(dialog.sending);
    });
    QCOMPARE(jobsInOutbox(), 1);
}

QTEST_MAIN(TestSendAction)
#include "test_sendaction.moc"
