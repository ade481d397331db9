/*
 * Answers the HTTP requests of a lottery plan client: accounts, plan records, draw history, site
 * pages and update files. The host passes each request to Service::handle, which has dispatch pick
 * the answer and then logs the outcome. dispatch tries update files first, then the endpoint
 * table, then the site pages, and otherwise replies 404. The handlers share one Private object,
 * whose calendar also feeds the plan book, so records and history describe the same draws. start
 * has to prepare the data folder before it creates the host, which is given certificate files from
 * that folder.
 */
#include "planservice.h"

#include "advertisementsite.h"
#include "certificates.h"
#include "planbook.h"
#include "servicehost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <mutex>

namespace PlanService {

namespace {

using Standin::HttpReply;
using Standin::HttpRequest;

constexpr int maxPageSize = 500;
// 256 MiB. updateFile reads a file into memory whole, so this also bounds the size of one reply
// body.
constexpr qint64 maxUpdateFileBytes = 256 * 1024 * 1024;
// The closing slash matters: updateFile cuts off exactly this prefix and expects a bare file name
// to remain.
const QString updatesPath = QStringLiteral("/updates/");
// How far back from the newest draw the history goes. With 500 draws a page, page 200 is the last
// with content and page 201 has an empty list.
constexpr qint64 maxHistoryDepth = 100000;
// Compared as text, so "010" is refused.
const QString appId = QStringLiteral("10");
const QString lotteryName = QStringLiteral("cqssc");

HttpReply jsonReply(const QJsonObject& object, int httpStatus = 200)
{
    return HttpReply{httpStatus,
                     "application/json; charset=utf-8",
                     QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(),
                     {},
                     {}};
}

// Success and refusal of the endpoints whose "status" is text.
HttpReply textSuccess(const QJsonValue& data)
{
    return jsonReply(
        QJsonObject{{QStringLiteral("status"), QStringLiteral("0")}, {QStringLiteral("data"), data}});
}

// The HTTP status stays 200 unless the caller says otherwise; the client learns of the refusal
// from "status" in the body.
HttpReply textRefusal(const QString& message, int httpStatus = 200)
{
    return jsonReply(
        QJsonObject{{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("msg"), message}},
        httpStatus);
}

// Success and refusal of the endpoints whose "status" is a number.
HttpReply numberSuccess(const QJsonValue& data)
{
    return jsonReply(QJsonObject{{QStringLiteral("status"), 0}, {QStringLiteral("data"), data}});
}

HttpReply numberRefusal(const QString& message)
{
    return jsonReply(QJsonObject{{QStringLiteral("status"), 1}, {QStringLiteral("msg"), message}});
}

// Hands over the value's bytes unchanged, as the account calls take them. queryText decodes UTF-8
// instead, which would replace invalid sequences.
QByteArray queryBytes(const HttpRequest& request, const char* key)
{
    return QByteArray::fromStdString(request.queryValue(key));
}

QString queryText(const HttpRequest& request, const char* key)
{
    return QString::fromStdString(request.queryValue(key));
}

// A whole number written with digits only, -1 otherwise; very long numbers read as one billion.
qint64 wholeNumber(const QString& text)
{
    // Empty text would pass the loop below and read as 0.
    if (text.isEmpty())
        return -1;
    // Signs, spaces and digits of other scripts all lead to -1, so "+3" is not a number here.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    // Counts characters, not value: ten digits read as one billion even when they begin with
    // zeros. The ceiling lets callers multiply the result without overflow.
    return text.size() > 9 ? 1000000000 : text.toLongLong();
}

// Serves both the replies to clients and the error text for a seed account that fails at start-up.
// A new Result value needs a case here, or its refusal would carry an empty message.
QString accountMessage(AccountStore::Result result)
{
    switch (result) {
    case AccountStore::Result::Ok:
        return QString();
    case AccountStore::Result::EmptyCredentials:
        return QStringLiteral("账号或密码不能为空");
    case AccountStore::Result::InvalidName:
        return QStringLiteral("账号须为1到32个字符，且不能含控制字符");
    case AccountStore::Result::InvalidPassword:
        return QStringLiteral("密码不能超过128个字节");
    case AccountStore::Result::InvalidQq:
        return QStringLiteral("请填写正确的QQ号码");
    case AccountStore::Result::UnknownAccount:
        return QStringLiteral("账号不存在");
    case AccountStore::Result::WrongPassword:
        return QStringLiteral("密码错误");
    case AccountStore::Result::AlreadyExists:
        return QStringLiteral("账号已存在");
    case AccountStore::Result::NoQqOnRecord:
        return QStringLiteral("该账号没有登记QQ号码，无法重置密码");
    case AccountStore::Result::QqMismatch:
        return QStringLiteral("QQ号码与注册时填写的不一致");
    case AccountStore::Result::StorageFailed:
        return QStringLiteral("服务器内部错误，请稍后再试");
    }
    return QString();
}

// A storage failure is the server's own and gets HTTP 500; the other refusals are ordinary answers
// with 200.
HttpReply accountRefusal(AccountStore::Result result)
{
    return textRefusal(accountMessage(result), result == AccountStore::Result::StorageFailed ? 500 : 200);
}

// Printable ASCII only, so that a request cannot forge or break log lines.
std::string loggable(const std::string& text)
{
    std::string safe = text.substr(0, 200);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            c = '?';
    }
    return safe;
}

// Logs the names of the query parameters but not their values, since login, registration and reset
// carry passwords there. A login shows up as its path followed by something like "?username&pwd".
QString logLine(const HttpRequest& request, int status)
{
    std::string keys;
    for (const auto& [key, value] : request.query)
        keys += (keys.empty() ? "?" : "&") + loggable(key);
    return QStringLiteral("%1 %2 :%3 %4%5 %6")
        .arg(QDateTime::currentDateTime().toString(Qt::ISODate),
             QString::fromStdString(loggable(request.method)))
        .arg(request.port)
        .arg(QString::fromStdString(loggable(request.path)), QString::fromStdString(keys))
        .arg(status);
}

// The lock keeps lines from different threads whole. The flush makes each line appear at once even
// when output goes to a file or pipe, where it would otherwise wait in a buffer.
void printLine(const QString& line)
{
    static std::mutex printing;
    std::lock_guard<std::mutex> lock(printing);
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// An IPv6 address needs brackets in a URL, because its colons would be taken for the one before
// the port: "::1" becomes "[::1]".
QString urlHost(const QString& host)
{
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

} // namespace

struct Service::Private
{
    using Answer = HttpReply (Private::*)(const HttpRequest&);
    // How an endpoint refuses a request for another application.
    enum class AppIdCheck
    {
        None,
        TextStatus,
        NumberStatus
    };
    struct Endpoint
    {
        unsigned short port;
        QString path;
        const char* method;
        AppIdCheck appIdCheck;
        Answer answer;
    };

    // Members are initialised in this order, whatever the constructor's list says. options comes
    // first because the others are built from it, and calendar precedes plans, which keeps a
    // reference to it.
    Options options;
    DrawCalendar calendar;
    PlanBook plans;
    AccountStore accounts;
    AdvertisementSite site;
    QVector<Endpoint> endpoints;
    // Empty until start. Being last, it is destroyed first, while the members its request handler
    // uses still exist.
    std::unique_ptr<Standin::ServiceHost> host;

    explicit Private(Options givenOptions);

    // Relies on the constructor having filled in a clock when none was given.
    qint64 now() const { return options.clock(); }
    bool prepareDataFolder(QString* error);

    HttpReply login(const HttpRequest& request);
    HttpReply registerAccount(const HttpRequest& request);
    HttpReply resetPassword(const HttpRequest& request);
    HttpReply version(const HttpRequest& request);
    HttpReply planCatalogue(const HttpRequest& request);
    HttpReply planRows(const HttpRequest& request);
    HttpReply nextDrawTime(const HttpRequest& request);
    HttpReply drawHistory(const HttpRequest& request);
    HttpReply advertisements(const HttpRequest& request);
    HttpReply sitePage(const HttpRequest& request);
    HttpReply updateFile(const HttpRequest& request);
    HttpReply dispatch(const HttpRequest& request);
};

// The initialisers read options rather than givenOptions, which has already been moved from.
// calendar tests the clock itself because the default is set only in the body, after it is built.
Service::Private::Private(Options givenOptions)
    : options(std::move(givenOptions)),
      calendar(options.drawIntervalSeconds,
               options.clock ? options.clock() : QDateTime::currentMSecsSinceEpoch()),
      plans(calendar),
      accounts(QDir(options.dataDir).filePath(QStringLiteral("accounts.json")), options.passwordCost),
      site(QStringLiteral("http://%1:%2").arg(urlHost(options.host)).arg(Standin::ServiceHost::sitePort),
           options.latestVersion)
{
    if (!options.clock)
        options.clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // handle calls the log without testing it, so it must be set here.
    if (!options.log)
        options.log = printLine;
    const unsigned short service = Standin::ServiceHost::servicePort;
    using Check = AppIdCheck;
    // A request has to match port and path exactly. The appId check of each entry should use the
    // status form its handler uses, so that a client can read either refusal the same way.
    endpoints = {
        {service, QStringLiteral("/vq/app/user/login"), "POST", Check::TextStatus, &Private::login},
        {service, QStringLiteral("/vq/app/user/register"), "POST", Check::TextStatus,
         &Private::registerAccount},
        {service, QStringLiteral("/vq/app/user/resetPwd"), "POST", Check::TextStatus,
         &Private::resetPassword},
        {service, QStringLiteral("/vq/app/os/version"), "POST", Check::TextStatus, &Private::version},
        {service, QStringLiteral("/vq/app/plan_info/all"), "POST", Check::NumberStatus,
         &Private::planCatalogue},
        {service, QStringLiteral("/vq/app/plan/select"), "POST", Check::TextStatus, &Private::planRows},
        {service, QStringLiteral("/vq/app/common/next_time"), "POST", Check::None, &Private::nextDrawTime},
        {Standin::ServiceHost::securePort, QStringLiteral("/VQLot/lot/type/pagelist"), "POST", Check::None,
         &Private::drawHistory},
        {Standin::ServiceHost::sitePort, QStringLiteral("/app/common/advertising"), "POST", Check::TextStatus,
         &Private::advertisements},
    };
}

// Runs the checks and preparations in order and stops at the first failure with its reason in
// error. Steps already done, such as creating the folder, are not undone.
bool Service::Private::prepareDataFolder(QString* error)
{
    // Accepts numeric addresses only; a name such as "localhost" is refused. This comes before
    // anything is written to disk.
    if (QHostAddress(options.host).isNull()) {
        *error = QStringLiteral("the host %1 is not an IP address").arg(options.host);
        return false;
    }
    // Also succeeds when the folder already exists, so a restart passes here.
    if (!QDir().mkpath(options.dataDir)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(options.dataDir);
        return false;
    }
    // The folder holds the CA's private key and the password hashes.
    QFile::setPermissions(options.dataDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::string certificateError;
    if (!Standin::ensureCertificates(options.dataDir.toStdString(), "Quenfold plan service CA",
                                     {options.host.toStdString()}, &certificateError)) {
        *error = QString::fromStdString(certificateError);
        return false;
    }
    if (!accounts.load(error))
        return false;
    // Comes after load, so that seeds meet the accounts already stored. The first one that does
    // not return Ok ends start-up.
    for (const auto& [name, password] : options.seedAccounts) {
        const AccountStore::Result result = accounts.seed(name, password);
        if (result != AccountStore::Result::Ok) {
            *error = QStringLiteral("cannot seed the account %1: %2")
                         .arg(QString::fromUtf8(name), accountMessage(result));
            return false;
        }
    }
    return true;
}

HttpReply Service::Private::login(const HttpRequest& request)
{
    QString uid;
    const AccountStore::Result result =
        accounts.login(queryBytes(request, "username"), queryBytes(request, "pwd"), &uid);
    if (result != AccountStore::Result::Ok)
        return accountRefusal(result);
    // planRows demands this uid with each request for a plan's rows.
    return textSuccess(QJsonObject{{QStringLiteral("uid"), uid}});
}

HttpReply Service::Private::registerAccount(const HttpRequest& request)
{
    const AccountStore::Result result = accounts.registerAccount(
        queryBytes(request, "username"), queryBytes(request, "pwd"), queryBytes(request, "qq"));
    if (result != AccountStore::Result::Ok)
        return accountRefusal(result);
    // Carries no uid: a new user still has to log in to get one.
    return textSuccess(QStringLiteral("注册成功，请登录"));
}

HttpReply Service::Private::resetPassword(const HttpRequest& request)
{
    // Here pwd is the new password, while qq is what the user gave at registration; the refusals
    // for a missing or different number depend on it.
    const AccountStore::Result result = accounts.resetPassword(
        queryBytes(request, "username"), queryBytes(request, "pwd"), queryBytes(request, "qq"));
    if (result != AccountStore::Result::Ok)
        return accountRefusal(result);
    return textSuccess(QStringLiteral("密码已重置，请用新密码登录"));
}

HttpReply Service::Private::version(const HttpRequest& request)
{
    return textSuccess(options.latestVersion);
}

HttpReply Service::Private::planCatalogue(const HttpRequest& request)
{
    return numberSuccess(plans.catalogue());
}

HttpReply Service::Private::planRows(const HttpRequest& request)
{
    const QString uid = queryText(request, "uid");
    // Checked before the plan parameters, so a client with an unknown uid is told to log in again
    // whatever else is wrong.
    if (uid.isEmpty() || !accounts.hasUid(uid))
        return textRefusal(QStringLiteral("用户不存在，请重新登录"));
    const QString planId = queryText(request, "planInfoId");
    if (!plans.hasPlan(planId))
        return textRefusal(QStringLiteral("计划不存在"));
    const QString letter = queryText(request, "planNum");
    // The length is tested first because at(0) must not be called on empty text. Lower-case
    // letters are refused.
    if (letter.size() != 1 || letter.at(0) < QLatin1Char('A') || letter.at(0) > QLatin1Char('L'))
        return textRefusal(QStringLiteral("计划类型无效，应为A到L"));
    const qint64 phase = wholeNumber(queryText(request, "phase"));
    // Malformed or empty text arrives as -1 and is caught by the lower bound. What passes fits the
    // cast to int below.
    if (phase < 1 || phase > 3)
        return textRefusal(QStringLiteral("期数只能是1、2或3"));
    // Uses the latest settled draw, whereas the history and the countdown go by the latest
    // published one.
    return textSuccess(plans.rows(planId, letter, static_cast<int>(phase), calendar.latestSettled(now())));
}

HttpReply Service::Private::nextDrawTime(const HttpRequest& request)
{
    if (queryText(request, "lotteryName") != lotteryName)
        return numberRefusal(QStringLiteral("未知的彩种"));
    // Counts to the first draw not yet published: a draw that is due but still unpublished answers
    // 0, so the client starts polling at once instead of waiting for the draw after it and
    // skipping this one.
    const qint64 nowMs = now();
    const qint64 leftMs = qMax<qint64>(0, calendar.dueMs(calendar.latestPublished(nowMs) + 1) - nowMs);
    // Rounds up to whole seconds: 1 ms gives 1, 1000 ms gives 1, 1001 ms gives 2 and 0 stays 0.
    // Rounding down would answer 0 while the draw is not yet due.
    return numberSuccess((leftMs + 999) / 1000);
}

HttpReply Service::Private::drawHistory(const HttpRequest& request)
{
    if (queryText(request, "table_name") != lotteryName)
        return textRefusal(QStringLiteral("未知的彩种"));
    const qint64 pageNumber = wholeNumber(queryText(request, "PageNum"));
    const qint64 pageSize = wholeNumber(queryText(request, "PageSize"));
    // Unlike the plan parameters, a bad page number or size is answered with HTTP 400.
    if (pageNumber < 1)
        return textRefusal(QStringLiteral("PageNum 须为正整数"), 400);
    if (pageSize < 1)
        return textRefusal(QStringLiteral("PageSize 须为正整数"), 400);
    // A page holds at most maxPageSize draws; a larger PageSize is cut to that.
    const qint64 size = std::min<qint64>(pageSize, maxPageSize);
    // Uses the cut size, so pages join without gaps: PageSize 1000 and PageNum 2 start at offset
    // 500. As wholeNumber stops at one billion, the product stays below 500 billion and fits.
    const qint64 offset = (pageNumber - 1) * size;
    QJsonArray draws;
    const qint64 newest = calendar.latestPublished(now());
    // Index 0 is the newest published draw, so page 2 with size 20 covers indexes 20 to 39. Pages
    // are counted from the newest draw at the time of each request and shift as draws are
    // published.
    for (qint64 i = offset; i < offset + size && i < maxHistoryDepth; ++i) {
        const qint64 draw = newest - i;
        draws.append(
            QJsonObject{{QStringLiteral("period"), calendar.period(draw)},
                        {QStringLiteral("number"), calendar.numbers(draw)},
                        {QStringLiteral("time_current"), DrawCalendar::timeText(calendar.dueMs(draw))},
                        {QStringLiteral("time_next"), DrawCalendar::timeText(calendar.dueMs(draw + 1))}});
    }
    // Success has no "status" field here; only refusals carry one.
    return jsonReply(QJsonObject{{QStringLiteral("datas"), draws}});
}

HttpReply Service::Private::advertisements(const HttpRequest& request)
{
    return textSuccess(site.advertisements());
}

HttpReply Service::Private::sitePage(const HttpRequest& request)
{
    QByteArray body;
    QByteArray contentType;
    // The page is looked up before the method is checked, so an unknown path gives 404 even for a
    // POST.
    if (!site.find(QString::fromStdString(request.path), &body, &contentType))
        return textRefusal(QStringLiteral("页面不存在"), 404);
    if (request.method != "GET" && request.method != "HEAD")
        return HttpReply{
            405, "text/plain; charset=utf-8", "method not allowed\n", {{"Allow", "GET, HEAD"}}, {}};
    return HttpReply{200, contentType.toStdString(), body.toStdString(), {}, {}};
}

// A file of the updates folder, by its plain name: no other folder is reachable.
HttpReply Service::Private::updateFile(const HttpRequest& request)
{
    const QString name = QString::fromStdString(request.path).mid(updatesPath.size());
    const QFileInfo file(QDir(options.updatesDir).filePath(name));
    // An empty updatesDir turns downloads off; the test is needed because QDir takes an empty path
    // as the current directory. The leading dot rules out "." and ".." as well as hidden files.
    // The same 404 covers every case, so the reply does not tell them apart.
    if (options.updatesDir.isEmpty() || name.isEmpty() || name.startsWith(QLatin1Char('.')) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !file.isFile() ||
        file.size() > maxUpdateFileBytes)
        return textRefusal(QStringLiteral("文件不存在"), 404);
    // HEAD is refused here, although the site pages accept it.
    if (request.method != "GET")
        return HttpReply{405, "text/plain; charset=utf-8", "method not allowed\n", {{"Allow", "GET"}}, {}};
    QFile content(file.filePath());
    // The file may have gone or be unreadable although the check above found it.
    if (!content.open(QIODevice::ReadOnly))
        return textRefusal(QStringLiteral("文件不存在"), 404);
    // The ending is compared with case, so a name in ".XML" is sent as plain bytes.
    const std::string type = name.endsWith(QLatin1String(".xml")) ? "application/rss+xml; charset=utf-8"
                                                                  : "application/octet-stream";
    return HttpReply{200, type, content.readAll().toStdString(), {}, {}};
}

HttpReply Service::Private::dispatch(const HttpRequest& request)
{
    const QString path = QString::fromStdString(request.path);
    // Comes before the table because these paths are matched by prefix, not exactly. On other
    // ports the same path gets no special treatment.
    if (request.port == Standin::ServiceHost::securePort && path.startsWith(updatesPath))
        return updateFile(request);
    for (const Endpoint& endpoint : endpoints) {
        if (endpoint.port != request.port || endpoint.path != path)
            continue;
        // Path and port fit but the method does not: the reply is 405 and names the accepted
        // method in the Allow header as well as in the message.
        if (request.method != endpoint.method) {
            HttpReply refusal =
                textRefusal(QStringLiteral("请求方法不被允许，请用 %1").arg(endpoint.method), 405);
            refusal.headers.emplace_back("Allow", endpoint.method);
            return refusal;
        }
        // Done here once, so handlers can assume that the application number was right if their
        // entry asks for the check.
        if (endpoint.appIdCheck != AppIdCheck::None && queryText(request, "appId") != appId) {
            const QString refusal = QStringLiteral("应用编号无效");
            return endpoint.appIdCheck == AppIdCheck::TextStatus ? textRefusal(refusal)
                                                                 : numberRefusal(refusal);
        }
        return (this->*endpoint.answer)(request);
    }
    // Comes after the table, so an endpoint on the site port wins over a page with the same path.
    // sitePage checks the method itself.
    if (request.port == Standin::ServiceHost::sitePort)
        return sitePage(request);
    return textRefusal(QStringLiteral("接口不存在"), 404);
}

Service::Service(Options options) : d(std::make_unique<Private>(std::move(options))) {}

// Stops the host before the members go, since its handler calls back into this object.
Service::~Service()
{
    stop();
}

bool Service::start(QString* error)
{
    if (!d->prepareDataFolder(error))
        return false;
    const Standin::CertificateFiles files = Standin::CertificateFiles::in(d->options.dataDir.toStdString());
    // The handler captures this, so the Service must outlive the host's activity.
    d->host = std::make_unique<Standin::ServiceHost>(
        d->options.host.toStdString(), files.serverCertificate, files.serverKey,
        [this](const HttpRequest& request) { return handle(request); });
    std::string hostError;
    if (!d->host->start(&hostError)) {
        *error = QString::fromStdString(hostError);
        return false;
    }
    return true;
}

// Does nothing before start has created a host. The host object is kept, so isListening can still
// ask it afterwards.
void Service::stop()
{
    if (d->host)
        d->host->stop();
}

bool Service::isListening() const
{
    return d->host && d->host->isListening();
}

// Builds the path from the data folder without checking that the file exists; a successful start
// has prepared the certificates by then.
QString Service::caCertificatePath() const
{
    return QString::fromStdString(
        Standin::CertificateFiles::in(d->options.dataDir.toStdString()).caCertificate);
}

const DrawCalendar& Service::calendar() const
{
    return d->calendar;
}

// Logs after dispatch because the line includes the reply's status. The log call runs on the
// caller's thread, so a log function supplied in the options must cope with the threads that call
// handle.
HttpReply Service::handle(const HttpRequest& request)
{
    const HttpReply reply = d->dispatch(request);
    d->options.log(logLine(request, reply.status));
    return reply;
}

} // namespace PlanService
