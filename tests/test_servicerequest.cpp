/*
 * Checks how request addresses are filled and encoded, which header a form request carries, and
 * how a reply body is judged. For replies the order is fixed: the raw bytes become text, the text
 * is tested for its closing brace and parsed into an object, and the status rules then work on
 * that object. The rules differ on purpose in what they accept, so each row states the result of
 * all of them for one body. No request is sent.
 */
#include "globalvariable.h"
#include "network/servicerequest.h"
#include "testsupport.h"

#include <QJsonObject>
#include <QtTest>

// A byte array of the whole literal, zero bytes included.
template <int N> QByteArray bytes(const char (&literal)[N])
{
    // N counts the terminating zero, which is dropped. The length is passed because QByteArray
    // would otherwise stop at the first zero byte: "a\0b" has N = 4 and gives 3 bytes.
    return QByteArray(literal, N - 1);
}

class TestServiceRequest : public QObject
{
    Q_OBJECT

private slots:
    void addressUrl_substitutesAllValuesInOneStep();
    void addressUrl_encodesEachValueAsQueryValue_data();
    void addressUrl_encodesEachValueAsQueryValue();
    void serviceUrl_usesHostAndPort();
    void formRequest_carriesTheOneContentType();
    void readingRules_data();
    void readingRules();
};

void TestServiceRequest::addressUrl_substitutesAllValuesInOneStep()
{
    // A value that itself looks like a placeholder must not be filled again.
    const QUrl url = ServiceRequest::addressUrl(QStringLiteral("http://h:1"), QStringLiteral("/p?a=%1&b=%2"),
                                                {QStringLiteral("%2"), QStringLiteral("x")});
    // The percent sign of the first value is encoded as %25, so "%2" becomes "%252" and "x" goes
    // to b alone.
    QCOMPARE(url.toEncoded(), QByteArray("http://h:1/p?a=%252&b=x"));
}

void TestServiceRequest::addressUrl_encodesEachValueAsQueryValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("plain letters and digits") << QStringLiteral("cqssc10") << QByteArray("cqssc10");
    QTest::newRow("query delimiters") << QStringLiteral("a&b=c#d") << QByteArray("a%26b%3Dc%23d");
    // A plus is escaped as %2B because form decoding reads a bare plus as a space. The space
    // itself becomes %20.
    QTest::newRow("plus percent space") << QStringLiteral("1+1 %") << QByteArray("1%2B1%20%25");
    // Each character is encoded as its three UTF-8 bytes.
    QTest::newRow("chinese") << QStringLiteral("密码") << QByteArray("%E5%AF%86%E7%A0%81");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestServiceRequest::addressUrl_encodesEachValueAsQueryValue()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    const QUrl url =
        ServiceRequest::addressUrl(QStringLiteral("http://h"), QStringLiteral("/p?v=%1&e=1"), {value});
    // The fixed tail &e=1 shows that the value stayed inside its parameter: an unescaped & would
    // start a new one, and an unescaped # would end the query.
    QCOMPARE(url.query(QUrl::FullyEncoded).toLatin1(), QByteArray("v=") + encoded + QByteArray("&e=1"));
}

void TestServiceRequest::serviceUrl_usesHostAndPort()
{
    TestSupport::useService(QStringLiteral("127.0.0.7"));
    // The template has %2 but no %1, and the single value still fills it: values go to the markers
    // in rising order, not by their exact number.
    const QUrl url = ServiceRequest::serviceUrl(QStringLiteral("/vq/app/os/version?os=1&appId=%2"),
                                                {GlobalVariable::appId});
    QCOMPARE(url.toString(), QStringLiteral("http://127.0.0.7:8889/vq/app/os/version?os=1&appId=10"));
}

void TestServiceRequest::formRequest_carriesTheOneContentType()
{
    const QNetworkRequest request = ServiceRequest::formRequest();
    // Comparing the whole list also fails if a second header is added.
    QCOMPARE(request.rawHeaderList(), QList<QByteArray>{"Content-Type"});
    QCOMPARE(request.rawHeader("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

void TestServiceRequest::readingRules_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("endsWithBrace");
    QTest::addColumn<bool>("numberRule");
    QTest::addColumn<bool>("textRule");
    QTest::addColumn<int>("textAsInt");

    // The number 0 passes the number rule but not the text rule, which wants the string "0". Read
    // as text it is empty, so textAsInt is 0.
    QTest::newRow("status number 0") << QByteArray(R"({"status":0,"data":1})") << true << true << false << 0;
    QTest::newRow("status text 0") << QByteArray(R"({"status":"0"})") << true << true << true << 0;
    // A text reads as 0 under the number rule but fails the text rule of the login.
    QTest::newRow("status text 1") << QByteArray(R"({"status":"1"})") << true << true << false << 1;
    QTest::newRow("status number 1") << QByteArray(R"({"status":1})") << true << false << false << 0;
    // A missing status counts as the number 0, so the number rule alone cannot tell it from a real
    // zero.
    QTest::newRow("status missing") << QByteArray(R"({"data":[]})") << true << true << false << 0;
    QTest::newRow("trailing line break") << QByteArray("{\"status\":\"0\"}\n") << false << true << true << 0;
    // The text ends at the first zero byte, so the second object is dropped and status "0" counts.
    QTest::newRow("zero byte in the middle")
        << bytes("{\"status\":\"0\"}\0{\"status\":\"1\"}") << true << true << true << 0;
    // What remains is {"status": without its end. It does not parse, and the resulting empty
    // object behaves like one with no status.
    QTest::newRow("zero byte cuts the object")
        << bytes("{\"status\":\0\"0\"}") << false << true << false << 0;
    QTest::newRow("empty body") << QByteArray() << false << true << false << 0;
    // The closing brace says nothing about valid JSON: this body passes that check and still gives
    // an empty object.
    QTest::newRow("not json") << QByteArray("<html>}") << true << true << false << 0;
}

void TestServiceRequest::readingRules()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, endsWithBrace);
    QFETCH(bool, numberRule);
    QFETCH(bool, textRule);
    QFETCH(int, textAsInt);

    const QString text = ServiceReply::text(body);
    QCOMPARE(ServiceReply::endsWithBrace(text), endsWithBrace);
    const QJsonObject object = ServiceReply::object(text);
    QCOMPARE(ServiceReply::statusNumberIsZero(object), numberRule);
    QCOMPARE(ServiceReply::statusTextIsZero(object), textRule);
    QCOMPARE(ServiceReply::statusTextAsInt(object), textAsInt);
}

// No widgets are used, so this variant runs without a GUI application object.
QTEST_GUILESS_MAIN(TestServiceRequest)
#include "test_servicerequest.moc"
