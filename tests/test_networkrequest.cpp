/*
 * Exercises NetWorkRequest, the hub, against a scripted service on a loopback address, checking
 * both what the service receives and what the hub emits. A test scripts the replies by path,
 * builds a hub, lets the event loop run until replies have been handled, and then compares signal
 * spies and recorded requests with what it expects. The script has to be in place before the hub
 * is built, because the constructor already sends the history request. One service is shared by
 * the whole run, so its replies and recorded requests are reset before every test and every data
 * row.
 */
#include "network/networkrequest.h"
#include "network/requestretry.h"
#include "network/servicerequest.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

using ReplyJson::Draw;

namespace {

// The scripted service and TestSupport::useService are given this same address; if the two
// differed, the hub's requests would not reach the script.
const QString host = QStringLiteral("127.0.0.30");
const QString historyPath = QStringLiteral("/VQLot/lot/type/pagelist");
const QString cataloguePath = QStringLiteral("/vq/app/plan_info/all");
const QString nextTimePath = QStringLiteral("/vq/app/common/next_time");

// Builds the text form in which getData carries a draw, period and numbers joined by an
// underscore: {"20190101023", "12345"} becomes "20190101023_12345".
QStringList records(const QVector<Draw>& draws)
{
    QStringList result;
    for (const Draw& draw : draws) {
        result.append(draw.first + QLatin1Char('_') + draw.second);
    }
    return result;
}

// A hub that counts the replies its handlers are done with, so that a test can wait for a reply
// that must change nothing.
class CountingHub : public NetWorkRequest
{
public:
    // Slots run in the order they were connected, and the base constructor has finished by now, so
    // a handler connected there is done with the reply when the count goes up. That order is what
    // lets a test check right after the count that nothing was emitted. Managers created after
    // construction would not be counted.
    CountingHub()
    {
        for (QNetworkAccessManager* manager : findChildren<QNetworkAccessManager*>()) {
            connect(manager, &QNetworkAccessManager::finished, this, [this] { ++handled; });
        }
    }
    // Counts finished replies of every manager found, failed ones too. The history reply to the
    // constructor's request is normally the first, so tests of other requests wait for 2.
    int handled = 0;
};

// Sends the hub's request of path (the history request is sent by the hub's constructor) and
// returns the retry that asks for it again.
RequestRetry* askFor(NetWorkRequest& hub, const QString& path)
{
    QString retryName = QStringLiteral("historyRetry");
    if (path == cataloguePath) {
        hub.requestPlansAll();
        retryName = QStringLiteral("catalogueRetry");
    } else if (path == nextTimePath) {
        hub.requestTimeSecond(QStringLiteral("cqssc"));
        retryName = QStringLiteral("nextDrawRetry");
    }
    // The retry is found by its object name, so renaming it in the hub makes this return null;
    // callers verify the pointer before they use it.
    return hub.findChild<RequestRetry*>(retryName);
}

// Holds the replies of hub's managers back, in arrival order, so that a test can hand them to the
// hub in another order.
QList<QNetworkReply*>* holdReplies(NetWorkRequest& hub, QObject* context)
{
    auto* replies = new QList<QNetworkReply*>;
    // The list lives exactly as long as context, so a reference that a test keeps to it must not
    // be used after context is gone.
    QObject::connect(context, &QObject::destroyed, [replies] { delete replies; });
    for (QNetworkAccessManager* manager : hub.findChildren<QNetworkAccessManager*>()) {
        // The null method cuts every slot that has the hub as its receiver; otherwise the hub
        // would handle a reply on arrival as well as when the test hands it over. On a CountingHub
        // this would also stop the counting. It has to happen before the event loop runs, or the
        // first reply may already have been handled.
        QObject::disconnect(manager, &QNetworkAccessManager::finished, &hub, nullptr);
        QObject::connect(manager, &QNetworkAccessManager::finished, context,
                         [replies](QNetworkReply* r) { replies->append(r); });
    }
    return replies;
}

} // namespace

// Qt Test finds the private slots by name: initTestCase runs once at the start, init before each
// test and each data row, and a slot ending in _data supplies the rows of the test named before
// that suffix.
class TestNetworkRequest : public QObject
{
    Q_OBJECT
public:
    // How the service fails a request.
    enum Failure
    {
        Scripted,    // with the scripted body and status
        HeldOpen,    // by never answering
        Endless,     // with a body that never ends
        Trickled,    // with the answer, a byte at a time, slower than the time limit allows
        ClosedShort, // with the answer, declared longer than it is, then closing the connection
    };

private slots:
    void initTestCase();
    void init();

    void construction_sendsOneHistoryRequestOverHttps();
    void fullHistory_isHandedOnInReplyOrder();
    void historyReply_data();
    void historyReply();
    void polling_handsOnOnlyNewNumbers();
    void polling_withNothingHandedOnYet_handsOnTheFirstRecord();
    void polling_replyOvertakenByANewerOne_isDropped();
    void polling_overtakenPoll_letsTheNextPollGo();
    void polling_stalledPollIsNotJoinedByAnother_data();
    void polling_stalledPollIsNotJoinedByAnother();
    void polling_missedDraws_handOnTheWholeHistoryAsTheDraw();
    void historyReply_contributesNoMoreRecordsThanAskedFor();
    void periodTimer_pollsOnceASecondUntilStopped();
    void requests_data();
    void requests();
    void catalogueReply_data();
    void catalogueReply();
    void catalogueIsBoundedToPlansWithIds_data();
    void catalogueIsBoundedToPlansWithIds();
    void timeReply_data();
    void timeReply();
    void unusableReply_isAskedAgainUntilAnswered_data();
    void unusableReply_isAskedAgainUntilAnswered();
    void answer_isNotAskedAgain_data();
    void answer_isNotAskedAgain();
    void failedPoll_isNotAskedAgain();

private:
    // Created in initTestCase and kept until the test object goes, so it outlives the hubs, which
    // are locals of the test functions.
    std::unique_ptr<ScriptedService> m_service;
};

// Lets a Failure travel through QVariant, which addColumn and QFETCH need. It has to stand outside
// the class and after it, which is why the enum is public.
Q_DECLARE_METATYPE(TestNetworkRequest::Failure)

void TestNetworkRequest::initTestCase()
{
    TestSupport::useService(host);
    m_service = std::make_unique<ScriptedService>(host);
    QVERIFY(m_service->isListening());
}

void TestNetworkRequest::init()
{
    // An empty body hands nothing on, so a test that scripts just one path gets no signal from the
    // history request that the constructor sends anyway. It counts as a failed request, though,
    // and not as an answer without records.
    m_service->setReply(historyPath, QByteArray());
    m_service->setReply(cataloguePath, QByteArray());
    m_service->setReply(nextTimePath, QByteArray());
    // Emptying the record lets tests compare absolute numbers of requests, counted from their own
    // first one.
    m_service->clearRequests();
}

void TestNetworkRequest::construction_sendsOneHistoryRequestOverHttps()
{
    m_service->setReply(historyPath, ReplyJson::history(ReplyJson::draws(2)));
    CountingHub hub;
    // Waiting for the handled reply, and not just for the request, leaves the hub time to send a
    // second request by mistake before the count is compared.
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);

    const QList<RecordedRequest> sent = m_service->requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QStringLiteral("POST"));
    QCOMPARE(sent.first().port, quint16(8443));
    QCOMPARE(sent.first().path, historyPath);
    // The parameters travel in the query although the method is POST, which is why the body is
    // expected to be empty. A page size of 50 marks a history request; a poll asks for 1.
    QCOMPARE(sent.first().rawQuery, QByteArray("PageNum=1&PageSize=50&table_name=cqssc"));
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(sent.first().body.isEmpty());
}

void TestNetworkRequest::fullHistory_isHandedOnInReplyOrder()
{
    const QVector<Draw> draws = ReplyJson::draws(50);
    m_service->setReply(historyPath, ReplyJson::history(draws));
    NetWorkRequest hub;
    // The request is already under way here, but its reply is delivered by the event loop, which
    // first runs inside wait(), so the spy cannot miss the signal.
    QSignalSpy data(&hub, &NetWorkRequest::getData);

    QVERIFY(data.wait(10000));
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first().first().toStringList(), records(draws));
    // A literal checks the joined form independently of records(), and shows that the newest draw,
    // number 050 of 50, comes first.
    QCOMPARE(data.first().first().toStringList().first(), QStringLiteral("20190101050_95950"));
}

void TestNetworkRequest::historyReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("handedOn"); // empty: nothing is emitted

    const QByteArray one = ReplyJson::history({{"20190101023", "12345"}});
    const QStringList oneRecord{QStringLiteral("20190101023_12345")};
    // The text has to end in the closing brace itself: a single character after it, even white
    // space that JSON allows, means that nothing is handed on.
    QTest::newRow("line break after the closing brace") << one + "\n" << QStringList();
    QTest::newRow("blank after the closing brace") << one + " " << QStringList();
    // The text counts up to the first zero byte, so here the object before it is complete and is
    // read. The length 8 is given because the literal would otherwise end at its own leading zero
    // byte.
    QTest::newRow("zero byte after the object") << one + QByteArray("\0garbage", 8) << oneRecord;
    // The same rule the other way round: what comes before the zero byte lacks its closing brace,
    // so the body is unusable although its last byte is a brace.
    QTest::newRow("zero byte before the closing brace")
        << one.left(one.size() - 1) + QByteArray("\0}", 2) << QStringList();
    QTest::newRow("empty body") << QByteArray() << QStringList();
    QTest::newRow("not JSON but ending in a brace") << QByteArray("<html>}") << QStringList();
    QTest::newRow("empty datas") << QByteArray(R"({"datas":[]})") << QStringList();
    QTest::newRow("datas not an array")
        << QByteArray(R"({"datas":{"period":"1","number":"2"}})") << QStringList();
    QTest::newRow("other members do not matter")
        << QByteArray(R"({"status":1,"datas":[{"period":"1","number":"2"}]})")
        << QStringList{QStringLiteral("1_2")};
    // A JSON number is not converted to text, so 12345 without quotes reads as an empty string and
    // the record becomes "20190101023_". The record is still handed on.
    QTest::newRow("numbers as a JSON number read as empty")
        << QByteArray(R"({"datas":[{"period":"20190101023","number":12345}]})")
        << QStringList{QStringLiteral("20190101023_")};
    QTest::newRow("missing period reads as empty")
        << QByteArray(R"({"datas":[{"number":"12345"}]})") << QStringList{QStringLiteral("_12345")};
}

void TestNetworkRequest::historyReply()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, handedOn);
    m_service->setReply(historyPath, body);
    CountingHub hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);

    // Several rows expect no signal, so the test cannot wait for one; it waits for the reply to be
    // handled and then looks at the spy.
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);
    QCOMPARE(data.count(), handedOn.isEmpty() ? 0 : 1);
    if (!handedOn.isEmpty()) {
        QCOMPARE(data.first().first().toStringList(), handedOn);
    }
}

void TestNetworkRequest::polling_handsOnOnlyNewNumbers()
{
    // The first entry answers the constructor's history request and the other six answer one poll
    // each, so the value of hub.handled tells how far the sequence has got. Entry 5 holds the
    // separator inside its numbers, "5_4321", and entry 7 repeats entry 6.
    m_service->setReplySequence(
        historyPath,
        {ReplyJson::history({{"20190101023", "12345"}, {"20190101022", "67890"}}),
         ReplyJson::history({{"20190101023", "12345"}}), QByteArray(R"({"datas":[]})"),
         ReplyJson::history({{"20190101024", "12345"}}), ReplyJson::history({{"20190101024", "5_4321"}}),
         ReplyJson::history({{"20190101024", "54321"}}), ReplyJson::history({{"20190101024", "54321"}})});
    CountingHub hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);
    QCOMPARE(data.count(), 1);

    // Same numbers, no records, the same numbers under a new period and a malformed record: the
    // draw is not out yet.
    for (int poll = 2; poll <= 5; ++poll) {
        // Stands in for a tick of the period timer, so the test need not wait for real seconds.
        // The next tick comes after this poll has been handled, because a poll still under way
        // would keep a new one from being sent.
        hub.newPeriod();
        QTRY_COMPARE_WITH_TIMEOUT(hub.handled, poll, 10000);
        QCOMPARE(data.count(), 1);
    }

    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 6, 10000);
    QCOMPARE(data.count(), 2);
    QCOMPARE(data.last().first().toStringList(), QStringList{QStringLiteral("20190101024_54321")});

    // The next tick compares with the record just handed on.
    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 7, 10000);
    QCOMPARE(data.count(), 2);

    const QList<RecordedRequest> sent = m_service->requests(historyPath);
    QCOMPARE(sent.size(), 7);
    // Starts at 1 to leave out the history request, which asks for 50 records; the six polls after
    // it ask for one.
    for (int i = 1; i < sent.size(); ++i) {
        QCOMPARE(sent.at(i).rawQuery, QByteArray("PageNum=1&PageSize=1&table_name=cqssc"));
    }
}

void TestNetworkRequest::polling_withNothingHandedOnYet_handsOnTheFirstRecord()
{
    // The empty first reply leaves the hub without a record to compare with, so the polled one
    // must be handed on as it is and not wait for a change.
    m_service->setReplySequence(historyPath, {QByteArray(), ReplyJson::history({{"20190101024", "54321"}})});
    CountingHub hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);

    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);
    QCOMPARE(data.count(), 1);
    QCOMPARE(data.first().first().toStringList(), QStringList{QStringLiteral("20190101024_54321")});
}

void TestNetworkRequest::polling_replyOvertakenByANewerOne_isDropped()
{
    m_service->setReplySequence(historyPath, {ReplyJson::history({{"20190101023", "12345"}}),
                                              ReplyJson::history({{"20190101023", "12345"}}),
                                              ReplyJson::history({{"20190101024", "54321"}})});
    NetWorkRequest hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    // Hold the replies back and hand them to the hub in another order than they were sent.
    QObject context;
    // context is declared after the hub and so destroyed before it, which takes the list and the
    // connections to context away while the managers still exist.
    const QList<QNetworkReply*>& replies = *holdReplies(hub, &context);
    // Waiting for each reply before the next request is sent keeps the indexes equal to the
    // sending order: 0 is the first history, 1 the second history, 2 the poll.
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 10000);
    hub.requestData(50, QStringLiteral("cqssc"));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, 10000);
    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 3, 10000);

    hub.replyFinished(replies.at(0));
    hub.replyFinished(replies.at(2));
    // Reply 1 was sent before reply 2, which the hub has already taken. If it were not dropped,
    // the older draw 023 would be handed on over 024 and the count would be 3.
    hub.replyFinished(replies.at(1));

    QCOMPARE(data.count(), 2);
    QCOMPARE(data.at(1).first().toStringList(), QStringList{QStringLiteral("20190101024_54321")});
}

// A poll that a history request overtook is dropped, and the next tick polls again.
void TestNetworkRequest::polling_overtakenPoll_letsTheNextPollGo()
{
    m_service->setReply(historyPath, ReplyJson::history({{"20190101023", "12345"}}));
    NetWorkRequest hub;
    QObject context;
    const QList<QNetworkReply*>& replies = *holdReplies(hub, &context);
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 10000);
    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 2, 10000);
    hub.requestData(50, QStringLiteral("cqssc"));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 3, 10000);
    hub.replyFinished(replies.at(0));
    hub.replyFinished(replies.at(2));
    // Reply 1 is the poll, now older than the history at index 2. Its content is dropped, but it
    // still has to end the poll that is under way: otherwise the tick below would send nothing and
    // the service would stay at 3 requests.
    hub.replyFinished(replies.at(1));

    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requests(historyPath).size(), 4, 10000);
    QCOMPARE(m_service->requests(historyPath).last().rawQuery,
             QByteArray("PageNum=1&PageSize=1&table_name=cqssc"));
}

void TestNetworkRequest::polling_stalledPollIsNotJoinedByAnother_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("held open") << HeldOpen;
    QTest::newRow("trickled") << Trickled;
    QTest::newRow("closed short") << ClosedShort;
}

void TestNetworkRequest::polling_stalledPollIsNotJoinedByAnother()
{
    QFETCH(Failure, failure);
    // Shortened so that a stalled transfer reaches its limit within the 10 second waits below. The
    // object is declared before the hub and therefore outlives it.
    TestSupport::ShortTransferLimits limits;
    const QByteArray answer = ReplyJson::history({{"20190101023", "12345"}});
    m_service->setReply(historyPath, answer);
    CountingHub hub;
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);

    // The service takes the poll and does not answer it properly: the ticks meanwhile add no poll of
    // their own, and the poll ends with its time limit or its cut connection, as a failure.
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    // The stalled replies carry a new draw, 024 with other numbers, so a partial reply taken for
    // an answer would show up as a signal.
    if (failure == Trickled)
        m_service->setTrickledReply(historyPath, ReplyJson::history({{"20190101024", "54321"}}), 250);
    else if (failure == ClosedShort)
        m_service->setCutReply(historyPath, ReplyJson::history({{"20190101024", "54321"}}) + "  ", 0);
    m_service->holdReplies(historyPath, failure == HeldOpen);
    hub.newPeriod();
    // Makes sure that the service has the poll before the next ticks come, so that they meet a
    // poll under way.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requests(historyPath).size(), 2, 10000);
    hub.newPeriod();
    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);
    // One history and one poll. Had the two extra ticks polled as well, there would be 4.
    QCOMPARE(m_service->requests(historyPath).size(), 2);
    QCOMPARE(data.count(), 0);

    // The next tick polls again, and the service that answers again is heard.
    m_service->holdReplies(historyPath, false);
    m_service->setReply(historyPath, ReplyJson::history({{"20190101024", "54321"}}));
    hub.newPeriod();
    QVERIFY(data.wait(10000));
    QCOMPARE(data.first().first().toStringList(), QStringList{QStringLiteral("20190101024_54321")});
}

// A polled draw that is not the next after the one shown means the service or the client was away
// for more than one draw: the history is asked for again, with the polls paused meanwhile, and handed
// on whole, as the new draw.
void TestNetworkRequest::polling_missedDraws_handOnTheWholeHistoryAsTheDraw()
{
    const QVector<Draw> before = ReplyJson::draws(50);
    // The first 50 of 52 draws, newest first, so the newest is 052 while the hub shows 050. Draw
    // 051 lies between them, which is the gap that makes the hub ask for the history again.
    const QVector<Draw> after = ReplyJson::draws(52).mid(0, 50);
    m_service->setReply(historyPath, ReplyJson::history(before));
    NetWorkRequest hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QVERIFY(data.wait(10000));

    // The history asked for again waits until the test lets it go.
    auto letGo = std::make_shared<QAtomicInt>(0);
    m_service->setHandler(historyPath, [after, letGo](const RecordedRequest& request) {
        if (request.query.value(QStringLiteral("PageSize")) == QLatin1String("1"))
            return ReplyJson::history(after.mid(0, 1));
        // Bounds the wait, so that a check failing before the flag is set does not leave the
        // service blocked for good.
        QDeadlineTimer bound(10000);
        while (!letGo->loadAcquire() && !bound.hasExpired())
            QThread::msleep(10);
        return ReplyJson::history(after);
    });
    QList<bool> handedOnAsDraw;
    // Samples isPolling() while the signal is being emitted. That is when a listener can tell a
    // new draw from a plain history, since the flag is false again afterwards. Connected after the
    // first history, so it records just the later hand-ons.
    connect(&hub, &NetWorkRequest::getData, this, [&] { handedOnAsDraw.append(hub.isPolling()); });
    hub.newPeriod();
    // Request 1 is the constructor's history, 2 the poll that reveals the gap and 3 the history
    // that the hub asks for by itself.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requests(historyPath).size(), 3, 10000);
    QCOMPARE(m_service->requests(historyPath).last().rawQuery,
             QByteArray("PageNum=1&PageSize=50&table_name=cqssc"));
    // A tick while the history is outstanding must send nothing; the count of 3 below would
    // otherwise be 4.
    hub.newPeriod();
    letGo->storeRelease(1);
    QVERIFY(data.wait(10000));

    QCOMPARE(data.last().first().toStringList(), records(after));
    // A single entry also shows that the polled record 052 was not handed on by itself before the
    // history.
    QCOMPARE(handedOnAsDraw, QList<bool>{true});
    QCOMPARE(m_service->requests(historyPath).size(), 3);
    QVERIFY(!hub.isPolling());
}

// A reply far larger than the request is read only as far as the records asked for: 50 for the
// history, 1 for a poll.
void TestNetworkRequest::historyReply_contributesNoMoreRecordsThanAskedFor()
{
    const QVector<Draw> draws = ReplyJson::draws(5000);
    QVector<Draw> newDraws = draws;
    // Changing the numbers makes the poll bring something new; with the same numbers it would be
    // ignored. The period stays the one already shown, so no draw is missed and the history is not
    // asked for again.
    newDraws.first().second = QStringLiteral("54321");
    m_service->setReplySequence(historyPath, {ReplyJson::history(draws), ReplyJson::history(newDraws)});
    NetWorkRequest hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QVERIFY(data.wait(10000));
    QCOMPARE(data.first().first().toStringList(), records(draws.mid(0, 50)));

    hub.newPeriod();
    QVERIFY(data.wait(10000));
    QCOMPARE(data.last().first().toStringList(), records(newDraws.mid(0, 1)));
}

void TestNetworkRequest::periodTimer_pollsOnceASecondUntilStopped()
{
    CountingHub hub;
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);
    // Looked up by type alone, so this relies on the period timer being the first QTimer found
    // among the hub's children.
    QTimer* timer = hub.findChild<QTimer*>();
    QVERIFY(timer);
    // Building a hub sends the history request but does not start the polling; startPeriodTimer()
    // has to be called for that.
    QVERIFY(!timer->isActive());

    hub.startPeriodTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!timer->isSingleShot());
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);
    QCOMPARE(m_service->requests(historyPath).last().rawQuery,
             QByteArray("PageNum=1&PageSize=1&table_name=cqssc"));

    hub.stopPeriodTimer();
    QVERIFY(!timer->isActive());
}

void TestNetworkRequest::requests_data()
{
    // Chooses the method under test: 0 calls requestPlansAll(), 1 calls requestTimeSecond().
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("rawQuery");

    QTest::newRow("catalogue") << 0 << cataloguePath << QByteArray("appId=10");
    QTest::newRow("time to the next draw") << 1 << nextTimePath << QByteArray("lotteryName=cqssc");
}

void TestNetworkRequest::requests()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, rawQuery);
    CountingHub hub;

    if (kind == 0) {
        hub.requestPlansAll();
    } else {
        hub.requestTimeSecond(QStringLiteral("cqssc"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);

    // Filtering by path leaves out the constructor's history request. Both kinds go to port 8889,
    // while the history goes to 8443.
    const QList<RecordedRequest> sent = m_service->requests(path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QStringLiteral("POST"));
    QCOMPARE(sent.first().port, quint16(8889));
    QCOMPARE(sent.first().rawQuery, rawQuery);
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(sent.first().body.isEmpty());
}

void TestNetworkRequest::catalogueReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("handedOn");

    const QJsonArray plans{QJsonObject{{"planName", "五星定位"}, {"planId", "7"}},
                           QJsonObject{{"planName", "前三直选"}, {"planId", "8"}}};
    QTest::newRow("status 0") << ReplyJson::envelope(0, plans) << true;
    // A status that is not a JSON number falls back to 0, which means success, so the text "1" is
    // accepted while the number 1 is a refusal.
    QTest::newRow("status as text reads as 0") << ReplyJson::envelope(QStringLiteral("1"), plans) << true;
    QTest::newRow("status missing reads as 0")
        << ReplyJson::body(QJsonObject{{QStringLiteral("data"), plans}}) << true;
    QTest::newRow("status 1") << ReplyJson::envelope(1, plans) << false;
    QTest::newRow("empty data") << ReplyJson::envelope(0, QJsonArray()) << false;
    QTest::newRow("data not an array") << ReplyJson::envelope(0, plans.first()) << false;
    QTest::newRow("line break after the closing brace") << ReplyJson::envelope(0, plans) + "\n" << false;
}

void TestNetworkRequest::catalogueReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, handedOn);
    m_service->setReply(cataloguePath, body);
    CountingHub hub;
    QSignalSpy plans(&hub, &NetWorkRequest::getPlansAll);

    hub.requestPlansAll();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);

    QCOMPARE(plans.count(), handedOn ? 1 : 0);
    if (handedOn) {
        // The expected value is parsed from the very body that was served, so the plans must be
        // handed on unchanged and in the same order.
        QCOMPARE(plans.first().first().toJsonArray(),
                 ServiceReply::object(QString::fromUtf8(body)).value(QStringLiteral("data")).toArray());
    }
}

void TestNetworkRequest::catalogueIsBoundedToPlansWithIds_data()
{
    QTest::addColumn<int>("withoutId");
    QTest::addColumn<int>("withId");
    QTest::addColumn<int>("handedOn");
    QTest::newRow("20000 empty entries") << 20000 << 0 << 0;
    QTest::newRow("entries without id between plans") << 20000 << 3 << 3;
    // The limit applies to plans that have an id. The entries without one do not use it up, as the
    // row above shows: its 3 plans arrive although 20000 other entries surround and follow them.
    QTest::newRow("20000 plans") << 0 << 20000 << NetWorkRequest::maxCatalogueEntries;
    QTest::newRow("exactly as many plans as buttons")
        << 0 << NetWorkRequest::maxCatalogueEntries << NetWorkRequest::maxCatalogueEntries;
}

// Each plan handed on becomes a button with its own access manager: a catalogue of tens of thousands
// of entries would take minutes and hundreds of MiB.
void TestNetworkRequest::catalogueIsBoundedToPlansWithIds()
{
    QFETCH(int, withoutId);
    QFETCH(int, withId);
    QFETCH(int, handedOn);
    QJsonArray catalogue;
    // Entries without an id come in two forms by turns: an empty object, and one whose planId is
    // the number 7, which does not count because an id has to be text. With 20000 and 3, the first
    // three rounds add one entry of each sort and the later rounds add just entries without id.
    for (int i = 0; i < qMax(withoutId, withId); ++i) {
        if (i < withoutId)
            catalogue.append(i % 2 ? QJsonObject() : QJsonObject{{"planName", "无编号"}, {"planId", 7}});
        if (i < withId)
            catalogue.append(QJsonObject{{"planName", QString::number(i)}, {"planId", QString::number(i)}});
    }
    m_service->setReply(cataloguePath, ReplyJson::envelope(0, catalogue));
    CountingHub hub;
    QSignalSpy plans(&hub, &NetWorkRequest::getPlansAll);

    hub.requestPlansAll();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);

    QCOMPARE(plans.count(), handedOn > 0 ? 1 : 0);
    if (handedOn == 0)
        return;
    const QJsonArray shown = plans.first().first().toJsonArray();
    QCOMPARE(shown.size(), handedOn);
    // The ids were numbered from 0 in catalogue order, so this shows that the first plans are the
    // ones kept, without gaps and in order.
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(shown.at(i).toObject().value("planId").toString(), QString::number(i));
}

void TestNetworkRequest::timeReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("seconds"); // -1: nothing is emitted

    QTest::newRow("95 seconds") << ReplyJson::envelope(0, 95) << qint64(95);
    // An unreadable number of seconds is still emitted, as 0; it is the status or an unusable body
    // that suppresses the signal.
    QTest::newRow("seconds as text read as 0") << ReplyJson::envelope(0, QStringLiteral("95")) << qint64(0);
    QTest::newRow("data missing reads as 0") << QByteArray(R"({"status":0})") << qint64(0);
    // The signal carries an unsigned 32-bit value, in which -5 would wrap round to 4294967291
    // seconds, so negative values are raised to 0 first.
    QTest::newRow("negative seconds read as 0") << ReplyJson::envelope(0, -5) << qint64(0);
    QTest::newRow("status as text reads as 0") << ReplyJson::envelope(QStringLiteral("1"), 95) << qint64(95);
    QTest::newRow("status 1") << ReplyJson::envelope(1, 95) << qint64(-1);
    QTest::newRow("line break after the closing brace") << ReplyJson::envelope(0, 95) + "\n" << qint64(-1);
    QTest::newRow("empty body") << QByteArray() << qint64(-1);
}

void TestNetworkRequest::timeReply()
{
    QFETCH(QByteArray, body);
    QFETCH(qint64, seconds);
    m_service->setReply(nextTimePath, body);
    CountingHub hub;
    QSignalSpy time(&hub, &NetWorkRequest::getTimeSecond);

    hub.requestTimeSecond(QStringLiteral("cqssc"));
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);

    QCOMPARE(time.count(), seconds < 0 ? 0 : 1);
    if (seconds >= 0) {
        QCOMPARE(time.first().first().value<quint32>(), quint32(seconds));
    }
}

void TestNetworkRequest::unusableReply_isAskedAgainUntilAnswered_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QByteArray>("failing");
    // Matters for the rows that are scripted through setReply; the trickled, endless and cut
    // replies take no status from here.
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("answer");

    const QByteArray busy("<html>Service Unavailable</html>");
    const QByteArray history = ReplyJson::history(ReplyJson::draws(50));
    const QByteArray catalogue =
        ReplyJson::envelope(0, QJsonArray{QJsonObject{{"planName", "五星定位"}, {"planId", "7"}}});
    const QByteArray time = ReplyJson::envelope(0, 95);
    const QList<QPair<QString, QByteArray>> kinds{
        {historyPath, history}, {cataloguePath, catalogue}, {nextTimePath, time}};
    for (const auto& [path, answer] : kinds) {
        const char* kind = path == historyPath     ? "history"
                           : path == cataloguePath ? "catalogue"
                                                   : "next draw";
        QTest::addRow("%s: 503", kind) << path << Scripted << busy << 503 << answer;
        QTest::addRow("%s: empty body", kind) << path << Scripted << QByteArray() << 200 << answer;
        // Dropping the last byte removes the closing brace, as when a transfer breaks off just
        // before its end.
        QTest::addRow("%s: cut body", kind)
            << path << Scripted << answer.left(answer.size() - 1) << 200 << answer;
        // Contains an object and ends in a brace, but is not JSON as a whole, so neither sign may
        // be enough to accept it.
        QTest::addRow("%s: not JSON", kind) << path << Scripted << QByteArray("<p>{}</p>}") << 200 << answer;
        QTest::addRow("%s: held open", kind) << path << HeldOpen << QByteArray() << 200 << answer;
        // The content is the right answer, so it is the time limit alone that can make this reply
        // fail.
        QTest::addRow("%s: trickled", kind) << path << Trickled << answer << 200 << answer;
        // The two blanks count towards the declared length, but the connection closes after the
        // answer itself. The hub thus receives a complete, readable answer, and the missing bytes
        // are what marks it as failed.
        QTest::addRow("%s: closed short", kind) << path << ClosedShort << answer + "  " << 200 << answer;
        QTest::addRow("%s: body without end", kind) << path << Endless << QByteArray() << 200 << answer;
    }
    // Far more records than the 50 asked for, and far more than a JSON reply may hold.
    QTest::newRow("history: 100,000 records")
        << historyPath << Scripted << ReplyJson::history(ReplyJson::draws(100000)) << 200 << history;
}

void TestNetworkRequest::unusableReply_isAskedAgainUntilAnswered()
{
    QFETCH(QString, path);
    QFETCH(Failure, failure);
    QFETCH(QByteArray, failing);
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, answer);
    TestSupport::ShortTransferLimits limits;
    if (failure == Endless)
        m_service->setEndlessReply(path);
    else if (failure == Trickled)
        m_service->setTrickledReply(path, failing, 250);
    else if (failure == ClosedShort)
        m_service->setCutReply(path, failing, answer.size());
    else
        m_service->setReply(path, failing, httpStatus);
    // A held-open row has gone through the last branch above, with an empty body scripted; holding
    // the path keeps even that from being sent. For the other rows this switches the holding off.
    m_service->holdReplies(path, failure == HeldOpen);
    NetWorkRequest hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QSignalSpy plans(&hub, &NetWorkRequest::getPlansAll);
    QSignalSpy time(&hub, &NetWorkRequest::getTimeSecond);
    // For the history path nothing is sent here, since the constructor has already asked; the
    // other two paths send their request now.
    RequestRetry* retry = askFor(hub, path);
    QVERIFY(retry);

    // Two failures: each is asked again, after a longer pause than the one before.
    QTRY_VERIFY_WITH_TIMEOUT(retry->isScheduled(), 10000);
    // pause() stands at firstPauseMs before a failure and doubles with each one, so it reads 2
    // times the first pause here and 4 times after the next failure. retryNow() spares the test
    // the waiting.
    QCOMPARE(retry->pause(), 2 * RequestRetry::firstPauseMs);
    retry->retryNow();
    QTRY_VERIFY_WITH_TIMEOUT(retry->isScheduled(), 10000);
    QCOMPARE(retry->pause(), 4 * RequestRetry::firstPauseMs);

    // The service is back: the next retry's reply is handed on like a first one.
    m_service->holdReplies(path, false);
    m_service->setReply(path, answer);
    retry->retryNow();
    QSignalSpy& handedOn = path == historyPath ? data : path == cataloguePath ? plans : time;
    QTRY_COMPARE_WITH_TIMEOUT(handedOn.count(), 1, 20000);
    if (path == historyPath)
        QCOMPARE(data.first().first().toStringList(), records(ReplyJson::draws(50)));
    else if (path == cataloguePath)
        QCOMPARE(plans.first().first().toJsonArray().size(), 1);
    else
        QCOMPARE(time.first().first().value<quint32>(), 95u);
    QVERIFY(!retry->isScheduled());
    // Success puts the pause back to its start, so a later failure does not inherit the longer
    // pause of this one.
    QCOMPARE(retry->pause(), RequestRetry::firstPauseMs);

    const QList<RecordedRequest> sent = m_service->requests(path);
    // The first request and two retries. The equal queries show that a retry repeats the original
    // request: a history is asked for with 50 records again and not with the single one of a poll.
    QCOMPARE(sent.size(), 3);
    for (const RecordedRequest& request : sent)
        QCOMPARE(request.rawQuery, sent.first().rawQuery);
}

void TestNetworkRequest::answer_isNotAskedAgain_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("answer");
    const QJsonArray plans{QJsonObject{{"planName", "五星定位"}, {"planId", "7"}}};
    // The bodies here are readable objects with a status of 200. That is what separates them from
    // the unusable replies, which are asked for again.
    QTest::newRow("history: no records") << historyPath << QByteArray(R"({"datas":[]})");
    QTest::newRow("history: records not a list") << historyPath << QByteArray(R"({"datas":{}})");
    QTest::newRow("catalogue: empty") << cataloguePath << ReplyJson::envelope(0, QJsonArray());
    QTest::newRow("catalogue: refused") << cataloguePath << ReplyJson::envelope(1, plans);
    QTest::newRow("next draw: refused") << nextTimePath << ReplyJson::envelope(1, 95);
}

// An answer with nothing to hand on, or a refusal, is what the service has to say: it is not asked
// for again for as long as the client runs.
void TestNetworkRequest::answer_isNotAskedAgain()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, answer);
    m_service->setReply(path, answer);
    CountingHub hub;
    QSignalSpy data(&hub, &NetWorkRequest::getData);
    QSignalSpy plans(&hub, &NetWorkRequest::getPlansAll);
    QSignalSpy time(&hub, &NetWorkRequest::getTimeSecond);
    RequestRetry* retry = askFor(hub, path);
    QVERIFY(retry);

    // For the history the constructor's request is the one under test; for the other paths it
    // comes on top, so two replies must be handled. The hub has dealt with the reply by then, so a
    // retry would already be scheduled.
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, path == historyPath ? 1 : 2, 10000);
    QVERIFY(!retry->isScheduled());
    QCOMPARE(retry->pause(), RequestRetry::firstPauseMs);
    QCOMPARE(data.count() + plans.count() + time.count(), 0);
}

void TestNetworkRequest::failedPoll_isNotAskedAgain()
{
    // The empty body would set off a retry if it answered a history request. As the answer to a
    // poll it must not, because the next tick asks again anyway.
    m_service->setReplySequence(historyPath, {ReplyJson::history(ReplyJson::draws(2)), QByteArray()});
    CountingHub hub;
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 1, 10000);

    hub.newPeriod();
    QTRY_COMPARE_WITH_TIMEOUT(hub.handled, 2, 10000);

    QVERIFY(!hub.findChild<RequestRetry*>(QStringLiteral("historyRetry"))->isScheduled());
}

// Supplies main() with the application object whose event loop the network code needs. The moc
// file is included because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestNetworkRequest)
#include "test_networkrequest.moc"
