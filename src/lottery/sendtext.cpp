#include "lottery/sendtext.h"

#include "network/servicerequest.h"

#include <QJsonObject>

#include <algorithm>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// The plan row's status: 0 missed, 1 hit, anything else still waiting for its draw.
QString statusWord(const QString& isWinning)
{
    switch (isWinning.toInt()) {
    case 0:
        return QStringLiteral("错");
    case 1:
        return QStringLiteral("中");
    default:
        return QStringLiteral("未开奖");
    }
}

// Appends one plan's block of rows to text.
void appendPlanText(QString& text, const QJsonArray& plan, const SendText::Options& options)
{
    text += QStringLiteral("\r\n--------------计划开始----------------\r\n");
    // Compared unsigned, so a negative count takes every row.
    const int rows = int(std::min(unsigned(plan.size()), unsigned(options.rowsPerPlan)));
    // The service lists rows newest first; a block shows them oldest first.
    for (int i = rows - 1; i >= 0; --i) {
        const QJsonObject row = plan.at(i).toObject();
        const QString payPhase = ServiceReply::string(row, QStringLiteral("payPhase"));
        const QString awardPhase = ServiceReply::string(row, QStringLiteral("awardPhase"));
        QString planNumber = ServiceReply::string(row, QStringLiteral("planNumber"));
        const QString status = statusWord(ServiceReply::string(row, QStringLiteral("isWinning")));
        const QString name = options.plannerText + ServiceReply::string(row, QStringLiteral("planName"));

        // All markers are filled in one step: text from the service that holds "%1" is copied as it
        // is, never taken for a marker.
        if (name.contains(QStringLiteral("注"))) {
            text += QStringLiteral("%1 %2 %3期 %4").arg(payPhase, name, awardPhase, status) + lineEnd;
            if (!planNumber.isEmpty())
                text += lineEnd + planNumber + lineEnd + lineEnd;
        } else {
            if (!planNumber.isEmpty()) {
                if (!planNumber.contains(QStringLiteral("10")))
                    planNumber += QLatin1Char(' ');
                planNumber = QStringLiteral("【%1】").arg(planNumber);
            }
            text += QStringLiteral("%1 %2 %3 %4期 %5").arg(payPhase, name, planNumber, awardPhase, status) +
                    lineEnd;
        }
    }
    text += QStringLiteral("--------------结束计划----------------\r\n");
}

} // namespace

namespace SendText {

QString compose(const QList<QJsonArray>& plans, const Options& options)
{
    QString text;
    for (const QJsonArray& plan : plans)
        appendPlanText(text, plan, options);
    if (options.draw)
        text += QStringLiteral("重庆时时彩 第【%1】期 开奖号码【%2】")
                    .arg(options.draw->period, options.draw->numbers) +
                lineEnd;
    if (!options.closingWords.isEmpty())
        text += options.closingWords + lineEnd;
    return text;
}

} // namespace SendText
