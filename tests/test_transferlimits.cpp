#include "network/servicerequest.h"
#include "network/transferlimits.h"
#include "scriptedservice.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const QString host = QStringLiteral("127.0.0.93");
const QString path = QStringLiteral("/vq/app/plan_info/all");

using Kind = TransferLimits::Kind;
using Limits = TestSupport::ShortTransferLimits;

// A manager that notes, each time body reaches a reply, how much of it the reply holds: watched from
// before the limits are attached, so the part of a body that made a limit abort is counted too.
class WatchingManager : public QNetworkAccessManager
{
public:
    QVector<qint64> held;

    qint64 mostHeld() const { return held.isEmpty() ? 0 : *std::max_element(held.begin(), held.end()); }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, data);
        connect(reply, &QNetworkReply::readyRead, this,
                [this, reply] { held.append(reply->bytesAvailable()); });
        return reply;
    }
};

// Sends the request of path as the client sends one of kind: the service's requests are posted, the
// pictures fetched.
QNetworkReply* send(QNetworkAccessManager* manager, Kind kind)
{
    QNetworkRequest request = ServiceRequest::formRequest();
    const QUrl url = ServiceRequest::serviceUrl(path, {});
    return kind == Kind::Json ? ServiceRequest::post(manager, request, url)
                              : ServiceRequest::getPicture(manager, request, url);
}

} // namespace

// Every transfer ends within its time and its size, whatever the other end does; what a limit cuts
// off is never read.
class TestTransferLimits : public QObject
{
    Q_OBJECT

public:
    enum Answer
    {
        Body,        // a body of the given size
        Endless,     // a body that never ends
        HeldOpen,    // no answer at all
        Trickled,    // a body of the given size, one byte every quarter of a second
        ClosedShort, // a body of the given size declared, all but its last byte sent, then closed
    };

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void transfer_data();
    void transfer();
    void bodyPastItsLimit_endsTheReplyThere_data();
    void bodyPastItsLimit_endsTheReplyThere();
    void deadline_data();
    void deadline();

private:
    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<Limits> m_limits;
};

Q_DECLARE_METATYPE(TestTransferLimits::Answer)
Q_DECLARE_METATYPE(TransferLimits::Kind)

void TestTransferLimits::initTestCase()
{
    TestSupport::useService(host);
}

// A fresh service for each case: its end must also end a request it still holds open.
void TestTransferLimits::init()
{
    m_limits = std::make_unique<Limits>();
    m_service = std::make_unique<ScriptedService>(host);
    QVERIFY(m_service->isListening());
}

void TestTransferLimits::cleanup()
{
    m_service.reset();
    m_limits.reset();
}

void TestTransferLimits::transfer_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("cut");

    QTest::newRow("json at its limit") << Kind::Json << Body << Limits::jsonBytes << false;
    QTest::newRow("json trickled past its deadline") << Kind::Json << Trickled << qint64(64) << true;
    QTest::newRow("json closed short") << Kind::Json << ClosedShort << qint64(64) << true;
    QTest::newRow("picture trickled past its deadline") << Kind::Picture << Trickled << qint64(64) << true;
    QTest::newRow("picture closed short") << Kind::Picture << ClosedShort << qint64(1024) << true;
    QTest::newRow("json one byte over its limit") << Kind::Json << Body << Limits::jsonBytes + 1 << true;
    QTest::newRow("json without end") << Kind::Json << Endless << qint64(0) << true;
    QTest::newRow("json held open") << Kind::Json << HeldOpen << qint64(0) << true;
    QTest::newRow("picture at its limit") << Kind::Picture << Body << Limits::pictureBytes << false;
    QTest::newRow("picture larger than any json") << Kind::Picture << Body << 2 * Limits::jsonBytes << false;
    QTest::newRow("picture one byte over its limit")
        << Kind::Picture << Body << Limits::pictureBytes + 1 << true;
    QTest::newRow("picture without end") << Kind::Picture << Endless << qint64(0) << true;
    QTest::newRow("picture held open") << Kind::Picture << HeldOpen << qint64(0) << true;
}

void TestTransferLimits::transfer()
{
    QFETCH(Kind, kind);
    QFETCH(Answer, answer);
    QFETCH(qint64, size);
    QFETCH(bool, cut);
    const QByteArray body(int(size), 'x');
    if (answer == Endless)
        m_service->setEndlessReply(path);
    else if (answer == Trickled)
        m_service->setTrickledReply(path, body, 250);
    else if (answer == ClosedShort)
        m_service->setCutReply(path, body, body.size() - 1);
    else
        m_service->setReply(path, body);
    m_service->holdReplies(path, answer == HeldOpen);

    WatchingManager manager;
    QNetworkReply* reply = send(&manager, kind);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));

    QCOMPARE(m_service->requests(path).size(), 1);
    QCOMPARE(ServiceReply::body(reply), cut ? QByteArray() : body);
    // A limit aborts the transfer; a connection closed early fails on its own (or, where the close
    // is noticed late, by a limit).
    if (answer == ClosedShort)
        QVERIFY(reply->error() != QNetworkReply::NoError);
    else
        QCOMPARE(reply->error(), cut ? QNetworkReply::OperationCanceledError : QNetworkReply::NoError);
    // A body without end is cut off soon after it passes the limit, however fast it comes: the
    // client holds at most twice the limit on the way.
    const qint64 limit = kind == Kind::Json ? Limits::jsonBytes : Limits::pictureBytes;
    QVERIFY2(manager.mostHeld() <= 2 * limit, QByteArray::number(manager.mostHeld()).constData());
    delete reply;
}

void TestTransferLimits::bodyPastItsLimit_endsTheReplyThere_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("json") << Kind::Json;
    QTest::newRow("picture") << Kind::Picture;
}

// With the time limits far off, a body that keeps coming ends where it passes the size limit: no
// more of it reaches the reply. Without the size check it would end only once the network thread,
// its buffer full, stopped reading and the transfer stalled.
void TestTransferLimits::bodyPastItsLimit_endsTheReplyThere()
{
    QFETCH(Kind, kind);
    TransferLimits::Limits limits = TransferLimits::limitsOf(kind);
    limits.stallTimeoutMs = limits.deadlineMs = limits.longestDeadlineMs = 10 * 60 * 1000;
    TransferLimits::setLimits(kind, limits);
    m_service->setEndlessReply(path);

    WatchingManager manager;
    QNetworkReply* reply = send(&manager, kind);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));

    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QVERIFY(!manager.held.isEmpty());
    const auto pastLimit = [&limits](qint64 bytes) { return bytes > limits.maxBodyBytes; };
    QVERIFY(pastLimit(manager.held.last()));
    QCOMPARE(std::count_if(manager.held.begin(), manager.held.end(), pastLimit), 1);
    delete reply;
}

void TestTransferLimits::deadline_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<int>("deadlineMs");
    QTest::newRow("json, any size") << Kind::Json << qint64(1024 * 1024) << 30000;
    QTest::newRow("picture, size unknown yet") << Kind::Picture << qint64(0) << 30000;
    QTest::newRow("picture of 1 MiB, 32 s more") << Kind::Picture << qint64(1024 * 1024) << 62000;
    QTest::newRow("picture at its size limit") << Kind::Picture << qint64(8 * 1024 * 1024) << 286000;
    QTest::newRow("picture of one byte") << Kind::Picture << qint64(1) << 30000;
    QTest::newRow("picture declared huge, five minutes")
        << Kind::Picture << std::numeric_limits<qint64>::max() << 300000;
    QTest::newRow("installer of 32 MiB, 1024 s more")
        << Kind::Installer << qint64(32 * 1024 * 1024) << 1054000;
    QTest::newRow("installer at its size limit, half an hour")
        << Kind::Installer << qint64(256 * 1024 * 1024) << 1800000;
}

// The real limits: 30 s for the service's answers; for a picture 30 s plus its size at a slow
// line's pace, never more than five minutes; for an installer the same, never more than half an hour.
void TestTransferLimits::deadline()
{
    QFETCH(Kind, kind);
    QFETCH(qint64, bodyBytes);
    QFETCH(int, deadlineMs);
    m_limits.reset();
    QCOMPARE(TransferLimits::deadlineMs(kind, bodyBytes), deadlineMs);
}

QTEST_GUILESS_MAIN(TestTransferLimits)
#include "test_transferlimits.moc"
