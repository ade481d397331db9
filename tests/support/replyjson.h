#ifndef REPLYJSON_H
#define REPLYJSON_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QVector>

// Reply bodies of the plan service, as compact JSON ending in "}".
namespace ReplyJson {

inline QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// {"status": status, "data": data}
inline QByteArray envelope(const QJsonValue& status, const QJsonValue& data)
{
    return body(QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("data"), data}});
}

// A draw history reply, newest draw first: {"datas": [{"period": ..., "number": ...}, ...]}.
using Draw = QPair<QString, QString>;
inline QByteArray history(const QVector<Draw>& draws)
{
    QJsonArray datas;
    for (const Draw& draw : draws) {
        datas.append(QJsonObject{{QStringLiteral("period"), draw.first},
                                 {QStringLiteral("number"), draw.second},
                                 {QStringLiteral("time_current"), QStringLiteral("2019-01-01 10:30:00")},
                                 {QStringLiteral("time_next"), QStringLiteral("2019-01-01 10:40:00")}});
    }
    return body(QJsonObject{{QStringLiteral("datas"), datas}});
}

// The draws periods 20190101001... with numbers derived from the index, newest first.
inline QVector<Draw> draws(int count)
{
    QVector<Draw> result;
    for (int i = count; i >= 1; --i) {
        result.append({QStringLiteral("20190101%1").arg(i, 3, 10, QLatin1Char('0')),
                       QStringLiteral("%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'))});
    }
    return result;
}

// One plan row with every field a string.
inline QJsonObject planRow(const QString& payPhase, const QString& planName, const QString& planNumber,
                           const QString& awardPhase, const QString& isWinning)
{
    return QJsonObject{{QStringLiteral("payPhase"), payPhase},
                       {QStringLiteral("planName"), planName},
                       {QStringLiteral("planNumber"), planNumber},
                       {QStringLiteral("awardPhase"), awardPhase},
                       {QStringLiteral("isWinning"), isWinning}};
}

// A plan content of count inline rows, newest first, as the service lists a long plan.
inline QJsonArray planRows(int count)
{
    QJsonArray rows;
    for (int i = count; i >= 1; --i) {
        const QString period = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        rows.append(planRow(period + QStringLiteral("-") + period, QStringLiteral("五星定位"),
                            QStringLiteral("01 23 45"), period, QString::number(i % 3)));
    }
    return rows;
}

} // namespace ReplyJson

#endif // REPLYJSON_H
