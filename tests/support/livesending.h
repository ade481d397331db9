#ifndef LIVESENDING_H
#define LIVESENDING_H

#include "clock/wallclock.h"
#include "globalvariable.h"
#include "groupsending.h"
#include "httpexchange.h"
#include "lottery/drawrecord.h"
#include "mainwindow.h"
#include "network/networkrequest.h"
#include "planareafixture.h"
#include "planservice.h"
#include "planservicetest.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"
#include "widgets/pushbuttonplanid.h"
#include "workingfolder/deployment.h"
#include "workingfolder/sendjob.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// Group sending end to end against the real stand-ins: the plan service in this process, the
// mass-texting library listing groups.txt and the message sender appending every job to outbox.log,
// both in the working directory. Expectations come from the service's own draw calendar, never from
// how long something took.
namespace LiveSending {

// How the draws come. On the real clock they fall every few seconds and the client's own timers
// take it through them. Driven, the service's clock stands still until the test brings the next
// draw, and the test then runs the client's countdown, poll and refresh by calling their slots, so a
// draw costs a few round trips instead of an interval.
enum class Pace
{
    RealClock,
    Driven
};

// The draw interval of the service on the real clock. The client takes a new draw in two to three
// seconds after it is due (the countdown counts whole seconds, announces the draw a second after
// 00:00 and polls a second later) and asks for the plans two seconds after that. The stand-in
// publishes a draw a quarter interval after it is due and settles the plans half an interval after,
// so with five seconds the next draw is neither published before that poll nor settled before those
// plans, with about two seconds to spare for a slow machine. At two seconds the client takes only
// every other draw.
constexpr int realDrawIntervalSeconds = 5;
// Driven, the interval costs no time; at five minutes the client's own countdown never runs out
// between two driven draws, so only the test moves the draw cycle.
constexpr int drivenDrawIntervalSeconds = 300;

// Bounds for waiting on the client. They are generous, since on the real clock the draws keep their
// pace however slowly a loaded machine serves the client; a wait ends as soon as its condition holds.
inline int waitForDrawsMs(int draws)
{
    return (draws + 2) * realDrawIntervalSeconds * 1000 + 20000;
}

// One entry of outbox.log.
struct Job
{
    QString ids;
    QString format;
    QString message;
};

// The complete entries of outbox.log in the working directory, in the order they were appended.
inline QList<Job> outbox()
{
    QFile file(QStringLiteral("outbox.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression entry(
        QStringLiteral("--- job [^\n]* ---\nids: ([^\n]*)\nformat: ([^\n]*)\n(?:image: [^\n]*\n)?"
                       "message:\n(.*?)\n--- end ---\n"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<Job> jobs;
    QRegularExpressionMatchIterator it = entry.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        jobs.append(Job{match.captured(1), match.captured(2), match.captured(3)});
    }
    return jobs;
}

// Waits for the main window to catch up with a new draw: a draw becomes pending and then the pressed
// plans have caught up with it. The countdown to the next draw has just begun at that moment.
inline void waitForCatchUp(const MainWindow& window)
{
    QTRY_VERIFY_WITH_TIMEOUT(window.isDrawPending(), waitForDrawsMs(1));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isDrawPending(), waitForDrawsMs(1));
}

// The plan service stand-in on host, with one account logged in as the client's login would.
class Service
{
public:
    explicit Service(const QString& host, Pace pace = Pace::RealClock) : m_host(host)
    {
        PlanService::Options options;
        options.host = host;
        options.dataDir = m_data.path();
        options.seedAccounts = {{"sender", "sender-password"}};
        options.passwordCost = PlanService::PasswordCost::Minimum;
        options.drawIntervalSeconds = realDrawIntervalSeconds;
        if (pace == Pace::Driven) {
            m_clock.emplace(QDateTime::currentDateTime());
            options.clock = m_clock->clock();
            options.drawIntervalSeconds = drivenDrawIntervalSeconds;
            // The client's countdown keeps to the same clock as the service.
            WallClock::setSource(m_clock->clock());
        }
        options.log = [](const QString&) {};
        m_service = std::make_unique<PlanService::Service>(options);
    }

    ~Service()
    {
        if (m_clock)
            WallClock::setSource({});
    }

    // Starts listening, points the client at the service and logs in.
    void start()
    {
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_service->start(&error), qPrintable(error));
        QVERIFY(Deployment::trustCaCertificates(m_service->caCertificatePath()));
        Deployment::setServiceHost(m_host);
        QNetworkAccessManager manager;
        const HttpExchange login = exchange(
            manager, "POST",
            ServiceRequest::serviceUrl(
                QStringLiteral("/vq/app/user/login?username=%2&appId=%3&pwd=%4"),
                {QStringLiteral("sender"), GlobalVariable::appId, QStringLiteral("sender-password")}));
        m_uid = login.json().value(QStringLiteral("data")).toObject().value(QStringLiteral("uid")).toString();
        QVERIFY2(!m_uid.isEmpty(), login.body.constData());
    }

    QString uid() const { return m_uid; }
    const PlanService::DrawCalendar& calendar() const { return m_service->calendar(); }

    // The index of the recent draw with this period, or -1.
    qint64 drawOf(const QString& period) const
    {
        const qint64 newest = calendar().latestPublished(now());
        for (qint64 draw = newest; draw > newest - 1000; --draw) {
            if (calendar().period(draw) == period)
                return draw;
        }
        return -1;
    }

    // The draw-number line that a job sent for draw names.
    QString drawLine(qint64 draw) const
    {
        return QStringLiteral("重庆时时彩 第【%1】期 开奖号码【%2】\r\n")
            .arg(calendar().period(draw), calendar().numbers(draw));
    }

    // Lets the window take the next draw: waits for it on the real clock, brings it when driven.
    void nextDraw(MainWindow& window)
    {
        if (m_clock)
            driveNextDraw(window);
        else
            waitForCatchUp(window);
    }

private:
    qint64 now() const { return m_clock ? m_clock->clock()() : QDateTime::currentMSecsSinceEpoch(); }

    // Publishes the next draw and settles its plans at once, then takes the window through it as its
    // timers would: the countdown, past its moment, announces the draw, the hub polls, the draw arrives with
    // the countdown to the one after it, and the refresh asks for the pressed plans, which have caught up.
    void driveNextDraw(MainWindow& window)
    {
        const qint64 draw = calendar().latestPublished(now()) + 1;
        m_clock->set(QDateTime::fromMSecsSinceEpoch(calendar().dueMs(draw) + calendar().settleDelayMs()));
        window.updateTimeLabel();
        QVERIFY(window.hub()->isPolling());
        QSignalSpy countdowns(window.hub(), &NetWorkRequest::getTimeSecond);
        window.hub()->newPeriod();
        const QString record = DrawRecord{calendar().period(draw), calendar().numbers(draw)}.text();
        QTRY_COMPARE_WITH_TIMEOUT(window.drawList().first(), record, waitForDrawsMs(1));
        QTRY_VERIFY_WITH_TIMEOUT(!countdowns.isEmpty(), waitForDrawsMs(1));
        window.requestPressedButtonData();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isDrawPending(), waitForDrawsMs(1));
    }

    QString m_host;
    QTemporaryDir m_data;
    std::optional<ManualClock> m_clock;
    std::unique_ptr<PlanService::Service> m_service;
    QString m_uid;
};

// The draw period a job's message names in its draw-number line, or an empty text.
inline QString periodOf(const Job& job)
{
    static const QRegularExpression line(QStringLiteral("重庆时时彩 第【(\\d+)】期 开奖号码【\\d*】\r\n"));
    return line.match(job.message).captured(1);
}

// The award phases of the plan rows in a message that still wait for their draw.
inline QStringList waitingAwardPhases(const QString& message)
{
    static const QRegularExpression row(QStringLiteral("(\\d{3})期 未开奖\r\n"));
    QStringList phases;
    QRegularExpressionMatchIterator it = row.globalMatch(message);
    while (it.hasNext())
        phases.append(it.next().captured(1));
    return phases;
}

// Checks that jobs were sent for the draws from firstDraw on, one each and in order, each naming its
// draw and carrying plans fresh for it: settled up to that draw, the newest row waiting for the next.
inline void verifyOneJobPerDraw(const QList<Job>& jobs, const Service& service, qint64 firstDraw)
{
    const PlanService::DrawCalendar& calendar = service.calendar();
    QStringList named;
    QStringList expected;
    for (int i = 0; i < jobs.size(); ++i) {
        named.append(periodOf(jobs.at(i)));
        expected.append(calendar.period(firstDraw + i));
    }
    QCOMPARE(named, expected);
    for (int i = 0; i < jobs.size(); ++i) {
        const qint64 draw = firstDraw + i;
        QVERIFY2(jobs.at(i).message.contains(service.drawLine(draw)), qPrintable(expected.at(i)));
        QCOMPARE(waitingAwardPhases(jobs.at(i).message), QStringList{calendar.numberInDay(draw + 1)});
    }
}

// Ticks a box with a click on its indicator; a box stretched by its layout is wider than its text.
inline void tick(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
    QVERIFY(box->isChecked());
}

// A user at the main window, logged in to the service, in a fresh working directory whose groups.txt
// lists the group windows that the mass-texting stand-in reports.
class Session
{
public:
    explicit Session(Service& service) : m_service(service) {}

    // Starts the service if it is not running yet, writes groups.txt, shows the main window, waits
    // for its history, countdown and plan buttons, presses one plan and lets the window catch up
    // with a draw, which leaves the whole countdown to the next draw for opening the send dialog.
    void open(const QByteArray& groups)
    {
        if (m_service.uid().isEmpty())
            m_service.start();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(TestSupport::writeGroups(groups));
        // The window asks for the draw history as it is made, so the service must be up by then.
        m_window = std::make_unique<MainWindow>();
        QSignalSpy countdowns(m_window->hub(), &NetWorkRequest::getTimeSecond);
        const QString planName = QStringLiteral("万位五码");
        m_window->setUid(m_service.uid());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->drawList().size(), 50, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!countdowns.isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::planButton(*m_window, planName), 30000);
        TestSupport::pressPlan(*m_window, planName);
        QVERIFY(TestSupport::planButton(*m_window, planName)->isPressed());
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->planText().isEmpty(), 30000);
        nextDraw();
        if (QTest::currentTestFailed())
            return;
        const std::optional<DrawRecord> shown = DrawRecord::parse(m_window->drawList().first());
        QVERIFY(shown);
        m_firstDraw = m_service.drawOf(shown->period);
        QVERIFY(m_firstDraw >= 0);
    }

    // Opens the send dialog through the send action, ticks every target and the draw-number option
    // and presses "发送"; runs whileSending inside the dialog's modal run; then presses "停止发送",
    // lets the main window take the next draw, which must write no job, and presses "关闭". A failed check
    // ends with "关闭" too, which ends the modal run.
    void send(const std::function<void()>& whileSending)
    {
        // Without a dialog nothing may run later, when this frame is gone.
        QObject frame;
        bool ran = false;
        QTimer::singleShot(0, &frame, [&] {
            ran = true;
            const QPointer<Dialog_Send> dialog = m_window->sendDialog();
            QVERIFY(dialog);
            sendInDialog(*dialog, whileSending);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_close")),
                              Qt::LeftButton);
        });
        m_window->widget_send_clicked();
        QVERIFY(ran);
        QVERIFY(!m_window->sendDialog());
    }

    // Lets the window take the next draw (see Service::nextDraw).
    void nextDraw() { m_service.nextDraw(*m_window); }

    const MainWindow& window() const { return *m_window; }
    // The draw the main window shows when open() returns, which the job sent at once names.
    qint64 firstDraw() const { return m_firstDraw; }

private:
    void sendInDialog(Dialog_Send& dialog, const std::function<void()>& whileSending)
    {
        const QList<QCheckBox*> targets = TestSupport::targetBoxes(dialog);
        QVERIFY(!targets.isEmpty());
        for (QCheckBox* target : targets)
            tick(target);
        tick(dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_3")));
        auto* send = dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send"));
        QCOMPARE(send->text(), QStringLiteral("发送"));
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(send->text(), QStringLiteral("停止发送"));
        QVERIFY(dialog.sending);
        whileSending();
        if (QTest::currentTestFailed())
            return;

        const QString lastJob = SendJob::read().message;
        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(send->text(), QStringLiteral("发送"));
        QVERIFY(!dialog.sending);
        nextDraw();
        QCOMPARE(SendJob::read().message, lastJob);
    }

    Service& m_service;
    // Made current before the window exists, so that all the files of the session land there.
    TestSupport::WorkingDirectory m_workingDirectory;
    std::unique_ptr<MainWindow> m_window;
    qint64 m_firstDraw = -1;
};

} // namespace LiveSending

#endif // LIVESENDING_H
