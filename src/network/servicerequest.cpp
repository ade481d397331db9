#include "network/servicerequest.h"

#include "globalvariable.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace ServiceRequest {

QNetworkRequest formRequest()
{
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    return request;
}

QUrl buildUrl(const QString& urlTemplate, const QStringList& values)
{
    QString url;
    url.reserve(urlTemplate.size() + 64);
    for (int i = 0; i < urlTemplate.size(); ++i) {
        const QChar c = urlTemplate.at(i);
        if (c == QLatin1Char('%') && i + 1 < urlTemplate.size() && urlTemplate.at(i + 1).isDigit()) {
            const int index = urlTemplate.at(i + 1).digitValue() - 1;
            if (index >= 0 && index < values.size()) {
                url += QString::fromLatin1(QUrl::toPercentEncoding(values.at(index)));
                ++i;
                continue;
            }
        }
        url += c;
    }
    return QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
}

QUrl serviceUrl(const QString& pathAndQuery, const QStringList& values)
{
    return buildUrl(QStringLiteral("http://") + GlobalVariable::serviceHost + QStringLiteral(":%1") +
                        pathAndQuery,
                    QStringList{GlobalVariable::servicePort} + values);
}

QNetworkReply* post(QNetworkAccessManager* manager, QNetworkRequest& request, const QUrl& url)
{
    request.setUrl(url);
    return manager->post(request, QByteArray());
}

} // namespace ServiceRequest

namespace ServiceReply {

QString text(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? body : body.left(zero));
}

QString readText(QNetworkReply* reply)
{
    reply->deleteLater();
    return text(reply->readAll());
}

bool endsWithBrace(const QString& text)
{
    return text.endsWith(QLatin1Char('}'));
}

QJsonObject object(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString string(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString();
}

bool statusNumberIsZero(const QJsonObject& object)
{
    return object.value(QStringLiteral("status")).toDouble(0) == 0;
}

bool statusTextIsZero(const QJsonObject& object)
{
    return string(object, QStringLiteral("status")) == QLatin1String("0");
}

int statusTextAsInt(const QJsonObject& object)
{
    return string(object, QStringLiteral("status")).toInt(nullptr, 10);
}

} // namespace ServiceReply
