#include "network/networkrequest.h"

#include "globalvariable.h"
#include "lottery/drawrecord.h"
#include "network/requestretry.h"
#include "network/serviceaddress.h"
#include "network/serviceoutage.h"
#include "network/servicerequest.h"
#include "startup/logging.h"
#include "workingfolder/deployment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <limits>
#include <optional>
#include <utility>

namespace {

RequestRetry* newRetry(const char* name, QObject* parent)
{
    auto* retry = new RequestRetry(parent);
    retry->setObjectName(QLatin1String(name));
    return retry;
}

// The seconds of a time reply: a JSON number, truncated to whole seconds and kept within quint32
// (a negative count means the draw is already due). Anything else reads as 0.
quint32 secondsFrom(const QJsonValue& value)
{
    const double seconds = value.toDouble(0);
    if (!(seconds > 0)) {
        return 0;
    }
    if (seconds >= double(std::numeric_limits<quint32>::max())) {
        return std::numeric_limits<quint32>::max();
    }
    return quint32(seconds);
}

} // namespace

NetWorkRequest::NetWorkRequest(QObject* parent)
    : QObject(parent), m_historyManager(new QNetworkAccessManager(this)),
      m_catalogueManager(new QNetworkAccessManager(this)), m_nextDrawManager(new QNetworkAccessManager(this)),
      m_request(ServiceRequest::formRequest())
{
    connect(m_historyManager, &QNetworkAccessManager::finished, this, &NetWorkRequest::replyFinished);
    connect(m_catalogueManager, &QNetworkAccessManager::finished, this, &NetWorkRequest::replyFinishedPlans);
    connect(m_nextDrawManager, &QNetworkAccessManager::finished, this,
            &NetWorkRequest::replyFinishedTimeSecond);

    requestData(50, GlobalVariable::lotteryName);

    m_periodTimer = new QTimer(this);
    connect(m_periodTimer, &QTimer::timeout, this, &NetWorkRequest::newPeriod);

    m_historyRetry = newRetry("historyRetry", this);
    m_catalogueRetry = newRetry("catalogueRetry", this);
    m_nextDrawRetry = newRetry("nextDrawRetry", this);
    m_outage = new ServiceOutage(this);
    m_outage->setObjectName(QStringLiteral("serviceOutage"));
    connect(m_historyRetry, &RequestRetry::retryDue, this, [this] { postHistory(m_historyToRetry); });
    connect(m_catalogueRetry, &RequestRetry::retryDue, this, &NetWorkRequest::requestPlansAll);
    connect(m_nextDrawRetry, &RequestRetry::retryDue, this, [this] { requestTimeSecond(m_nextDrawLottery); });
}

void NetWorkRequest::postHistory(HistoryRequest request)
{
    const QUrl url = ServiceRequest::addressUrl(
        ServiceAddress::history(),
        QStringLiteral("/VQLot/lot/type/pagelist?PageNum=1&PageSize=%1&table_name=%2"),
        {QString::number(request.pageSize), request.table});
    Deployment::trustNotedCaCertificates();
    request.sequence = ++m_historySent;
    m_historyRequests.insert(ServiceRequest::post(m_historyManager, m_request, url), request);
}

void NetWorkRequest::requestData(int pageSize, const QString& tableName)
{
    m_historyToRetry = {pageSize, tableName, false};
    postHistory(m_historyToRetry);
}

void NetWorkRequest::requestPlansAll()
{
    ServiceRequest::post(m_catalogueManager, m_request,
                         ServiceRequest::serviceUrl(QStringLiteral("/vq/app/plan_info/all?appId=%2"),
                                                    {GlobalVariable::appId}));
}

void NetWorkRequest::requestTimeSecond(const QString& lotteryName)
{
    m_nextDrawLottery = lotteryName;
    ServiceRequest::post(
        m_nextDrawManager, m_request,
        ServiceRequest::serviceUrl(QStringLiteral("/vq/app/common/next_time?lotteryName=%2"), {lotteryName}));
}

void NetWorkRequest::startPeriodTimer()
{
    m_periodTimer->start(1000);
}

void NetWorkRequest::stopPeriodTimer()
{
    m_periodTimer->stop();
}

bool NetWorkRequest::isPolling() const
{
    return m_periodTimer->isActive() || m_handingOnDraw;
}

void NetWorkRequest::noteReply(bool answer)
{
    if (answer)
        m_outage->answered();
    else
        m_outage->failed();
}

bool NetWorkRequest::parseData(const QString& text, int maxRecords)
{
    return readRecords(ServiceReply::object(text), maxRecords);
}

bool NetWorkRequest::readRecords(const QJsonObject& reply, int maxRecords)
{
    const QJsonArray datas = reply.value(QStringLiteral("datas")).toArray();
    m_latestList.clear();
    if (datas.isEmpty()) {
        return false;
    }
    const int count = qBound(0, maxRecords, datas.size());
    m_latestList.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject record = datas.at(i).toObject();
        m_latestList.append(DrawRecord{ServiceReply::string(record, QStringLiteral("period")),
                                       ServiceReply::string(record, QStringLiteral("number"))}
                                .text());
    }
    return true;
}

QJsonArray NetWorkRequest::boundedCatalogue(const QJsonArray& plans)
{
    QJsonArray bounded;
    for (const QJsonValue& entry : plans) {
        if (bounded.size() == maxCatalogueEntries) {
            break;
        }
        if (!ServiceReply::string(entry.toObject(), QStringLiteral("planId")).isEmpty()) {
            bounded.append(entry);
        }
    }
    return bounded;
}

void NetWorkRequest::replyFinished(QNetworkReply* r)
{
    const QString text = ServiceReply::readText(r);
    const HistoryRequest request = m_historyRequests.take(r);
    // Every finished poll frees the next, also one dropped below.
    if (request.poll)
        m_pollUnderWay = false;
    const std::optional<QJsonObject> reply = RequestRetry::answerOf(text);
    noteReply(reply.has_value());
    // A history request and a poll may overlap: one answered after a later one would put an older
    // draw back in front.
    if (request.sequence < m_historyRead) {
        return;
    }
    if (!reply) {
        if (!request.poll) {
            m_historyRetry->failed();
        }
        return;
    }
    // The history asked for again after missed draws is the draw, whatever it holds; polls go on
    // once it has been answered.
    const bool caughtUp = !request.poll && std::exchange(m_catchingUp, false);
    if (!request.poll) {
        m_historyRetry->succeeded();
    }
    if (!readRecords(*reply, request.pageSize)) {
        return;
    }
    m_historyRead = request.sequence;
    const bool newDraw = request.poll && !m_previousList.isEmpty();
    if (newDraw) {
        // The newest record is a new draw when its numbers differ from those of the newest record
        // handed on before. Malformed records tell nothing, so they never count as a new draw.
        const std::optional<DrawRecord> latest = DrawRecord::parse(m_latestList.first());
        const std::optional<DrawRecord> previous = DrawRecord::parse(m_previousList.first());
        if (!latest || !previous || latest->numbers == previous->numbers) {
            return;
        }
        if (DrawRecord::skipsDraws(latest->period, previous->period)) {
            // The draws in between are in the history.
            m_catchingUp = true;
            requestData(50, GlobalVariable::lotteryName);
            return;
        }
    }
    m_handingOnDraw = newDraw || caughtUp;
    m_previousList = m_latestList;
    emit getData(m_latestList);
    m_handingOnDraw = false;
}

void NetWorkRequest::replyFinishedPlans(QNetworkReply* r)
{
    const std::optional<QJsonObject> reply = RequestRetry::answerOf(ServiceReply::readText(r));
    noteReply(reply.has_value());
    if (!reply) {
        m_catalogueRetry->failed();
        return;
    }
    m_catalogueRetry->succeeded();
    const QJsonArray plans = boundedCatalogue(reply->value(QStringLiteral("data")).toArray());
    if (!ServiceReply::statusNumberIsZero(*reply) || plans.isEmpty()) {
        return;
    }
    emit getPlansAll(plans);
}

void NetWorkRequest::replyFinishedTimeSecond(QNetworkReply* r)
{
    const QString text = ServiceReply::readText(r);
    qCDebug(lcNetwork) << "void NetWorkRequest::replyFinishedTimeSecond(QNetworkReply *r)" << text;
    const std::optional<QJsonObject> reply = RequestRetry::answerOf(text);
    noteReply(reply.has_value());
    if (!reply) {
        m_nextDrawRetry->failed();
        return;
    }
    m_nextDrawRetry->succeeded();
    if (!ServiceReply::statusNumberIsZero(*reply)) {
        return;
    }
    emit getTimeSecond(secondsFrom(reply->value(QStringLiteral("data"))));
}

void NetWorkRequest::newPeriod()
{
    // A poll that a slow service has not answered yet is not joined by another one; the time limits
    // end it at the latest. Nor is the history asked for again after missed draws, which brings the
    // newest draw itself.
    if (m_pollUnderWay || m_catchingUp) {
        return;
    }
    m_pollUnderWay = true;
    postHistory({1, GlobalVariable::lotteryName, true});
}
