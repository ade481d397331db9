#include "httpexchange.h"
#include "planservicetest.h"
#include "quenfoldversion.h"
#include "workingfolder/deployment.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The ports are fixed, so a loopback address of its own keeps this service apart from those the
// other tests start.
const QString host = QStringLiteral("127.0.0.21");
// The three origins differ by port: the plain service, the history over TLS, and the site with
// advertisements and pages. Some rows below send a path to the wrong one to see it refused.
const QString service = QStringLiteral("http://127.0.0.21:8889");
const QString secure = QStringLiteral("https://127.0.0.21:8443");
const QString site = QStringLiteral("http://127.0.0.21:8888");
} // namespace

// The plan service stand-in as a client meets it: accounts, refusals, advertisements, the log.
class TestPlanService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps standard locations in Qt's test directories, away from the user's own files; it
        // must come before the service starts.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_data.isValid());
        startService();
    }

    void endpointReplies_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("reply");

        const QByteArray post = "POST";
        const QString login = service + QStringLiteral("/vq/app/user/login");
        const QString plan =
            service + QStringLiteral("/vq/app/plan/select?planInfoId=%1&planNum=%2&phase=%3&uid=%4&appId=10");
        QTest::newRow("login of the seeded account, password decoded")
            << post << login + QStringLiteral("?username=seeded&appId=10&pwd=s%26e%2Bd%20%23%25") << 200
            << QByteArray(R"({"status":"0","data":{"uid":"10001"}})");
        QTest::newRow("login with a wrong password")
            << post << login + QStringLiteral("?username=seeded&appId=10&pwd=s%26e") << 200
            << QByteArray(R"({"status":"1","msg":"密码错误"})");
        QTest::newRow("login of an unknown account")
            << post << login + QStringLiteral("?username=nobody&appId=10&pwd=x") << 200
            << QByteArray(R"({"status":"1","msg":"账号不存在"})");
        QTest::newRow("login with an empty password")
            << post << login + QStringLiteral("?username=seeded&appId=10&pwd=") << 200
            << QByteArray(R"({"status":"1","msg":"账号或密码不能为空"})");
        QTest::newRow("login without any query")
            << post << login << 200 << QByteArray(R"({"status":"1","msg":"应用编号无效"})");
        QTest::newRow("registration of an existing account")
            << post
            << service + QStringLiteral("/vq/app/user/register?username=seeded&appId=10&pwd=x&qq=12345")
            << 200 << QByteArray(R"({"status":"1","msg":"账号已存在"})");
        QTest::newRow("registration without a QQ number")
            << post << service + QStringLiteral("/vq/app/user/register?username=newcomer&appId=10&pwd=x&qq=")
            << 200 << QByteArray(R"({"status":"1","msg":"请填写正确的QQ号码"})");
        QTest::newRow("registration with a name of 33 characters")
            << post
            << service + QStringLiteral("/vq/app/user/register?username=") + QString(33, QLatin1Char('n')) +
                   QStringLiteral("&appId=10&pwd=x&qq=12345")
            << 200 << QByteArray(R"({"status":"1","msg":"账号须为1到32个字符，且不能含控制字符"})");
        QTest::newRow("reset of an account without a QQ number on record")
            << post << service + QStringLiteral("/vq/app/user/resetPwd?username=seeded&appId=10&pwd=x&qq=")
            << 200 << QByteArray(R"({"status":"1","msg":"该账号没有登记QQ号码，无法重置密码"})");
        QTest::newRow("version") << post << service + QStringLiteral("/vq/app/os/version?os=1&appId=10")
                                 << 200 << QByteArray(R"({"status":"0","data":")" QUENFOLD_VERSION R"("})");
        QTest::newRow("catalogue of another application")
            << post << service + QStringLiteral("/vq/app/plan_info/all?appId=11") << 200
            << QByteArray(R"({"status":1,"msg":"应用编号无效"})");
        QTest::newRow("plans of an unknown user")
            << post
            << plan.arg(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("99"))
            << 200 << QByteArray(R"({"status":"1","msg":"用户不存在，请重新登录"})");
        QTest::newRow("unknown plan") << post
                                      << plan.arg(QStringLiteral("999"), QStringLiteral("A"),
                                                  QStringLiteral("3"), QStringLiteral("10001"))
                                      << 200 << QByteArray(R"({"status":"1","msg":"计划不存在"})");
        QTest::newRow("plan letter after L")
            << post
            << plan.arg(QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("3"),
                        QStringLiteral("10001"))
            << 200 << QByteArray(R"({"status":"1","msg":"计划类型无效，应为A到L"})");
        for (const QString& phase :
             {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("-1"), QStringLiteral("x")}) {
            QTest::addRow("phase %s", qPrintable(phase))
                << post << plan.arg(QStringLiteral("1"), QStringLiteral("A"), phase, QStringLiteral("10001"))
                << 200 << QByteArray(R"({"status":"1","msg":"期数只能是1、2或3"})");
        }
        QTest::newRow("next draw of another lottery")
            << post << service + QStringLiteral("/vq/app/common/next_time?lotteryName=bjpk10") << 200
            << QByteArray(R"({"status":1,"msg":"未知的彩种"})");
        for (const QString& size : {QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("abc")}) {
            QTest::addRow("history with PageSize %s", qPrintable(size))
                << post
                << secure + QStringLiteral("/VQLot/lot/type/pagelist?PageNum=1&PageSize=") + size +
                       QStringLiteral("&table_name=cqssc")
                << 400 << QByteArray(R"({"status":"1","msg":"PageSize 须为正整数"})");
        }
        QTest::newRow("history on the plain service port")
            << post
            << service + QStringLiteral("/VQLot/lot/type/pagelist?PageNum=1&PageSize=5&table_name=cqssc")
            << 404 << QByteArray(R"({"status":"1","msg":"接口不存在"})");
        QTest::newRow("unknown path") << post << service + QStringLiteral("/vq/app/user/logout") << 404
                                      << QByteArray(R"({"status":"1","msg":"接口不存在"})");
        QTest::newRow("GET of a service endpoint")
            << QByteArray("GET") << service + QStringLiteral("/vq/app/os/version?os=1&appId=10") << 405
            << QByteArray(R"({"status":"1","msg":"请求方法不被允许，请用 POST"})");
        QTest::newRow("advertisements of another application")
            << post << site + QStringLiteral("/app/common/advertising?appId=1&os=1") << 200
            << QByteArray(R"({"status":"1","msg":"应用编号无效"})");
        QTest::newRow("unknown page") << QByteArray("GET") << site + QStringLiteral("/ad/4") << 404
                                      << QByteArray(R"({"status":"1","msg":"页面不存在"})");
    }

    void endpointReplies()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, url);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, reply);

        const HttpExchange answer = exchange(m_manager, method, QUrl(url));
        QVERIFY(answer.finished);
        QCOMPARE(answer.httpStatus, httpStatus);
        // Parsed objects are compared, so spacing and key order in the reply don't matter, but
        // value types do.
        QCOMPARE(answer.json(), QJsonDocument::fromJson(reply).object());
        // Parsing would accept trailing white space, so the raw body is checked to end with the
        // closing brace.
        QVERIFY(answer.body.endsWith('}'));
    }

    void catalogueListsPlansWithTextFields()
    {
        const QJsonObject reply =
            exchange(m_manager, "POST", QUrl(service + QStringLiteral("/vq/app/plan_info/all?appId=10")))
                .json();
        // A number, unlike the string status of the login and version replies.
        QCOMPARE(reply.value(QStringLiteral("status")), QJsonValue(0));
        const QJsonArray plans = reply.value(QStringLiteral("data")).toArray();
        // A missing or malformed list becomes an empty array and fails here, so the loop can't
        // pass by having nothing to check.
        QVERIFY(plans.size() >= 12);
        for (const QJsonValue& plan : plans) {
            // The id must be text as well, even where it consists of digits; a JSON number fails
            // isString().
            QVERIFY(plan[QStringLiteral("planName")].isString());
            QVERIFY(plan[QStringLiteral("planId")].isString());
        }
    }

    // Registers an account with a Chinese name and a password containing a space, restarts the
    // service on the same directory, and expects the same uid and the same CA certificate. It then
    // looks at the account file itself for how the password is kept.
    void registrationSurvivesRestart()
    {
        // The percent sequences are the UTF-8 bytes of 张三, the name that loginUid() is given as
        // plain text below.
        const QJsonObject registered = post(QStringLiteral(
            "/vq/app/user/register?username=%E5%BC%A0%E4%B8%89&appId=10&pwd=first%20one&qq=10086001"));
        QCOMPARE(registered.value(QStringLiteral("status")).toString(), QStringLiteral("0"));
        QCOMPARE(registered.value(QStringLiteral("data")).toString(), QStringLiteral("注册成功，请登录"));
        const QString uid = loginUid(QStringLiteral("张三"), QStringLiteral("first one"));
        QVERIFY(!uid.isEmpty());

        const QString caFile = m_service->caCertificatePath();
        // Read before the restart, so that a certificate generated anew would differ from it.
        const QByteArray ca = readFile(caFile);
        startService();

        QCOMPARE(loginUid(QStringLiteral("张三"), QStringLiteral("first one")), uid);
        // An unchanged certificate means that clients which already trust it can go on after a
        // restart.
        QCOMPARE(readFile(caFile), ca);
        const QByteArray stored = readFile(m_data.filePath(QStringLiteral("accounts.json")));
        // The prefix of an encoded Argon2id hash. An unreadable file gives empty bytes and fails
        // here, so the next check can't pass merely because nothing was read.
        QVERIFY(stored.contains("$argon2id$"));
        QVERIFY(!stored.contains("first one"));
        // Masks out everything but the read rights of group and others, and expects none of them
        // to be set.
        QCOMPARE(QFile::permissions(m_data.filePath(QStringLiteral("accounts.json"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // An empty message marks the row in which the reset should succeed.
    void resetNeedsTheQqGivenAtRegistration_data()
    {
        QTest::addColumn<QString>("qq");
        QTest::addColumn<QString>("message");
        QTest::newRow("another QQ number")
            << QStringLiteral("20001") << QStringLiteral("QQ号码与注册时填写的不一致");
        // A number is on record here, so leaving it out counts as a mismatch, not as the missing
        // record that the seeded account reports.
        QTest::newRow("no QQ number") << QString() << QStringLiteral("QQ号码与注册时填写的不一致");
        QTest::newRow("the registered QQ number") << QStringLiteral("10001") << QString();
    }

    void resetNeedsTheQqGivenAtRegistration()
    {
        QFETCH(QString, qq);
        QFETCH(QString, message);
        // Rows share the stored accounts, so each one registers a name of its own: reset0, reset1,
        // reset2.
        const QString name = QStringLiteral("reset%1").arg(m_resets++);
        QCOMPARE(post(QStringLiteral("/vq/app/user/register?username=%1&appId=10&pwd=old&qq=10001").arg(name))
                     .value(QStringLiteral("status"))
                     .toString(),
                 QStringLiteral("0"));

        const QJsonObject reset =
            post(QStringLiteral("/vq/app/user/resetPwd?username=%1&appId=10&pwd=new&qq=%2").arg(name, qq));
        if (message.isEmpty()) {
            QCOMPARE(reset.value(QStringLiteral("status")).toString(), QStringLiteral("0"));
            QCOMPARE(reset.value(QStringLiteral("data")).toString(),
                     QStringLiteral("密码已重置，请用新密码登录"));
            // Both passwords are tried, because a reset must replace the old one and not just add
            // another.
            QVERIFY(!loginUid(name, QStringLiteral("new")).isEmpty());
            QVERIFY(loginUid(name, QStringLiteral("old")).isEmpty());
        } else {
            QCOMPARE(reset.value(QStringLiteral("status")).toString(), QStringLiteral("1"));
            QCOMPARE(reset.value(QStringLiteral("msg")).toString(), message);
            // A refused reset must leave the old password working.
            QVERIFY(!loginUid(name, QStringLiteral("old")).isEmpty());
        }
    }

    // Follows the links in the advertisement list as a client would: each image must decode, and
    // each page must be HTML.
    void advertisementsServeTheirImagesAndPages()
    {
        const QJsonObject list =
            exchange(m_manager, "POST", QUrl(site + QStringLiteral("/app/common/advertising?appId=10&os=1")))
                .json();
        QCOMPARE(list.value(QStringLiteral("status")).toString(), QStringLiteral("0"));
        const QJsonArray ads = list.value(QStringLiteral("data")).toArray();
        QCOMPARE(ads.size(), 3);
        int animated = 0;
        for (const QJsonValue& ad : ads) {
            const HttpExchange image = exchange(m_manager, "GET", QUrl(ad[QStringLiteral("img")].toString()));
            QCOMPARE(image.httpStatus, 200);
            QBuffer buffer;
            // The reader opens the buffer itself, and the buffer is declared first so that it
            // outlives the reader.
            buffer.setData(image.body);
            QImageReader reader(&buffer);
            // Decoding the image shows that the bytes are a real picture, which a status of 200
            // alone would not.
            QVERIFY(!reader.read().isNull());
            if (ad[QStringLiteral("img")].toString().endsWith(QStringLiteral(".gif"))) {
                QCOMPARE(image.contentType, QByteArray("image/gif"));
                // More than one frame is what makes the GIF an animation.
                QVERIFY(reader.imageCount() > 1);
                ++animated;
            }
            const HttpExchange page = exchange(m_manager, "GET", QUrl(ad[QStringLiteral("url")].toString()));
            QCOMPARE(page.httpStatus, 200);
            QVERIFY(page.contentType.startsWith("text/html"));
        }
        // Without this count, a list with no GIF would skip the animation checks unnoticed.
        QCOMPARE(animated, 1);
        QCOMPARE(exchange(m_manager, "GET", QUrl(site + QStringLiteral("/"))).httpStatus, 200);
    }

    void historyIsServedOverVerifiedHttps()
    {
        const HttpExchange history = exchange(
            m_manager, "POST",
            QUrl(secure + QStringLiteral("/VQLot/lot/type/pagelist?PageNum=1&PageSize=50&table_name=cqssc")));
        // No certificate errors means that the chain was accepted through the CA that
        // startService() made trusted.
        QCOMPARE(history.sslErrors, 0);
        QCOMPARE(history.httpStatus, 200);
        // Exactly PageSize rows, so the history must hold at least 50 draws and the limit must be
        // applied.
        QCOMPARE(history.json().value(QStringLiteral("datas")).toArray().size(), 50);
    }

    void logNamesQueryKeysButNoValues()
    {
        // This login supplies both the newest log line and a password to search for.
        loginUid(QStringLiteral("seeded"), QStringLiteral("s&e+d #%"));
        const QStringList lines = m_log.lines();
        QVERIFY(!lines.isEmpty());
        // The keys appear in alphabetical order, although loginUid() sends username first. The
        // values are left out.
        QVERIFY(
            lines.last().contains(QStringLiteral("POST :8889 /vq/app/user/login?appId&pwd&username 200")));
        // Covers the whole run so far, including the password "first one" used by
        // registrationSurvivesRestart(), which is declared earlier.
        for (const QString& line : lines)
            QVERIFY2(!line.contains(QStringLiteral("s&e")) && !line.contains(QStringLiteral("first one")),
                     qPrintable(line));
    }

private:
    // Starts the service, or restarts it on the same data directory, clock and log, so state kept
    // on disk carries over and the log goes on growing.
    void startService()
    {
        // Destroys the old service first. The assignment alone would construct the new one while
        // the old still existed, with both on the same address and directory.
        m_service.reset();
        m_service = std::make_unique<PlanService::Service>(testOptions(host, m_data.path(), m_clock, m_log));
        QString error;
        QVERIFY2(m_service->start(&error), qPrintable(error));
        // Done after each start, once the service can name its certificate file.
        QVERIFY(Deployment::trustCaCertificates(m_service->caCertificatePath()));
    }

    // Sends to the plain service port. The path and query must already be percent-encoded where
    // needed.
    QJsonObject post(const QString& pathAndQuery)
    {
        return exchange(m_manager, "POST", QUrl(service + pathAndQuery)).json();
    }

    // The uid of a successful login, empty when refused.
    QString loginUid(const QString& name, const QString& password)
    {
        // Name and password are passed as plain text, so callers can use values such as "s&e+d #%"
        // directly.
        const QUrl url = ServiceRequest::addressUrl(
            service, QStringLiteral("/vq/app/user/login?username=%1&appId=10&pwd=%2"), {name, password});
        const QJsonObject reply = exchange(m_manager, "POST", url).json();
        // Each missing level yields an empty value, so a refusal or a body that is not JSON ends
        // as an empty string.
        return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("uid")).toString();
    }

    // Returns empty bytes when the file can't be opened, so callers that need content must check
    // for it.
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the manager goes first, then the service, and only
    // then the log, clock and directory that the service was given.
    QTemporaryDir m_data;
    // Starts from a fixed China time instead of the system clock, so the service does not depend
    // on when the test is run.
    ManualClock m_clock{chinaTime(QStringLiteral("2026-12-16 10:00:30"))};
    LogCapture m_log;
    std::unique_ptr<PlanService::Service> m_service;
    QNetworkAccessManager m_manager;
    // Supplies the number in the account names of the reset rows; it is never set back, so the
    // names don't repeat within a run.
    int m_resets = 0;
};

QTEST_MAIN(TestPlanService)
#include "test_planservice.moc"
