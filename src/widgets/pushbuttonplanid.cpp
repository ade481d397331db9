#include "widgets/pushbuttonplanid.h"

#include "globalvariable.h"
#include "network/servicerequest.h"
#include "styles.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The word for a row's "isWinning": 0 missed, 1 hit, 2 draw still pending. The service defines no
// other value; one would be shown as unknown. Text that is not a number counts as 0.
QString resultWord(const QString& isWinning)
{
    switch (isWinning.toInt(nullptr, 10)) {
    case 0:
        return QStringLiteral("错");
    case 1:
        return QStringLiteral("中");
    case 2:
        return QStringLiteral("开奖中");
    default:
        return QStringLiteral("未知");
    }
}

// Appends one row's line: pay phase, plan name, the numbers in brackets (or, for a plan name with
// "注", in a paragraph of their own below the line), award phase and result.
void appendRow(QString& text, const QJsonObject& row)
{
    const QString planName = ServiceReply::string(row, QStringLiteral("planName"));
    const QString planNumber = ServiceReply::string(row, QStringLiteral("planNumber"));
    const bool paragraph = planName.contains(QStringLiteral("注"));

    text.append(ServiceReply::string(row, QStringLiteral("payPhase"))).append(QLatin1Char(' '));
    text.append(planName).append(QLatin1Char(' '));
    if (!paragraph && !planNumber.isEmpty()) {
        text.append(QStringLiteral("【")).append(planNumber);
        if (!planNumber.contains(QStringLiteral("10"))) {
            text.append(QLatin1Char(' '));
        }
        text.append(QStringLiteral("】"));
    }
    text.append(ServiceReply::string(row, QStringLiteral("awardPhase"))).append(QStringLiteral("期 "));
    text.append(resultWord(ServiceReply::string(row, QStringLiteral("isWinning"))))
        .append(QStringLiteral("\r\n"));
    if (paragraph && !planNumber.isEmpty()) {
        text.append(QStringLiteral("\r\n")).append(planNumber).append(QStringLiteral("\n\n"));
    }
}

} // namespace

PushButtonPlanId::PushButtonPlanId(const QString& planName, const QString& planId, QWidget* parent)
    : QPushButton(planName, parent), m_planName(planName),
      m_manager(std::make_unique<QNetworkAccessManager>()), m_request(ServiceRequest::formRequest()),
      m_planId(planId)
{
    connect(m_manager.get(), &QNetworkAccessManager::finished, this, &PushButtonPlanId::replyFinishedPlanMsg);
    resetButton();
}

PushButtonPlanId::~PushButtonPlanId() = default;

void PushButtonPlanId::setRequestParams(const QString& userId, const QString& planLetter,
                                        const QString& periodCount)
{
    m_userId = userId;
    m_planLetter = planLetter;
    m_periodCount = periodCount;
}

void PushButtonPlanId::requestPlanMsg()
{
    ServiceRequest::post(
        m_manager.get(), m_request,
        ServiceRequest::serviceUrl(
            QStringLiteral("/vq/app/plan/select?planInfoId=%2&planNum=%3&phase=%4&uid=%5&appId=%6"),
            {m_planId, m_planLetter, m_periodCount, m_userId, GlobalVariable::appId}));
}

void PushButtonPlanId::resetButton()
{
    m_planText.clear();
    m_userId.clear();
    m_planLetter.clear();
    m_periodCount.clear();
    m_pressed = false;
    setFixedSize(110, 80);
    setStyleSheet(Styles::Plans::releasedButton);
}

void PushButtonPlanId::buttonPressed()
{
    if (m_pressed) {
        resetButton();
        return;
    }
    m_pressed = true;
    setStyleSheet(Styles::Plans::pressedButton);
    requestPlanMsg();
}

void PushButtonPlanId::replyFinishedPlanMsg(QNetworkReply* r)
{
    const QString text = ServiceReply::readText(r);
    if (!ServiceReply::endsWithBrace(text)) {
        return;
    }
    const QJsonObject reply = ServiceReply::object(text);
    if (ServiceReply::statusTextAsInt(reply) == 1) {
        emit requestMsg(ServiceReply::string(reply, QStringLiteral("msg")));
        return;
    }
    const QJsonArray content = reply.value(QStringLiteral("data")).toArray();
    if (!content.isEmpty()) {
        composePlanText(content);
    }
}

void PushButtonPlanId::composePlanText(const QJsonArray& planContent)
{
    m_planContent = planContent;
    m_planText = composeText(planContent);
    latestAwardPhase = ServiceReply::string(planContent.at(0).toObject(), QStringLiteral("awardPhase"));
    emit requestNewData();
}

QString PushButtonPlanId::composeText(const QJsonArray& planContent)
{
    // One buffer, sized for a typical row, so that a long plan costs no more per row than a short one.
    QString text;
    text.reserve(64 * (planContent.size() + 2));
    text.append(QStringLiteral("\r\n--------------计划开始----------------\r\n"));
    for (int i = planContent.size() - 1; i >= 0; --i) {
        appendRow(text, planContent.at(i).toObject());
    }
    text.append(QStringLiteral("--------------计划结束----------------\r\n"));
    return text;
}
