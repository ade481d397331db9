#include "lottery/plantext.h"

#include "network/servicerequest.h"

#include <QJsonObject>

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

namespace PlanText {

QString compose(const QJsonArray& planContent)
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

} // namespace PlanText
