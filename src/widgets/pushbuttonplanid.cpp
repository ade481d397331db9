#include "widgets/pushbuttonplanid.h"

#include "globalvariable.h"
#include "gui/styles.h"
#include "lottery/plantext.h"
#include "network/servicerequest.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

PushButtonPlanId::PushButtonPlanId(const QString& planName, const QString& planId, QWidget* parent)
    : QPushButton(planName, parent), m_planName(planName), m_manager(new QNetworkAccessManager(this)),
      m_request(ServiceRequest::formRequest()), m_planId(planId)
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &PushButtonPlanId::replyFinishedPlanMsg);
    resetButton();
}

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
        m_manager, m_request,
        ServiceRequest::serviceUrl(
            QStringLiteral("/vq/app/plan/select?planInfoId=%2&planNum=%3&phase=%4&uid=%5&appId=%6"),
            {m_planId, m_planLetter, m_periodCount, m_userId, GlobalVariable::appId}));
}

void PushButtonPlanId::resetButton()
{
    // The rows and latestAwardPhase are kept: after a release planText() is empty while
    // planContent() still returns the last rows.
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
    // An empty or absent "data" array leaves the previous text and rows in place and emits
    // nothing.
    if (!content.isEmpty()) {
        composePlanText(content);
    }
}

void PushButtonPlanId::composePlanText(const QJsonArray& planContent)
{
    m_planContent = planContent;
    m_planText = composeText(planContent);
    // Index 0 is the newest row. The phase is set before the signal, so a directly connected slot
    // reads text, rows and phase of the same reply.
    latestAwardPhase = ServiceReply::string(planContent.at(0).toObject(), QStringLiteral("awardPhase"));
    emit requestNewData();
}

QString PushButtonPlanId::composeText(const QJsonArray& planContent)
{
    return PlanText::compose(planContent);
}
