/*
 * Turns path templates and values into encoded URLs, sends them under transfer limits, and reads
 * finished replies back as text or JSON. Sending goes through sendWithinLimits(), which differs
 * between posts and pictures only in the limit kind and the manager call. On the way back,
 * readText() chains body() and text(), so a broken transfer arrives as empty text, which
 * endsWithBrace() rejects and object() turns into an empty object.
 */
#include "network/servicerequest.h"

#include "network/serviceaddress.h"
#include "network/transferlimits.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// urlTemplate with %first, %first+1, ... replaced by values[0], values[1], ..., each percent-encoded
// as a query value, in one pass.
QString fillPlaceholders(const QString& urlTemplate, const QStringList& values, int first)
{
    QString url;
    url.reserve(urlTemplate.size() + 64);
    for (int i = 0; i < urlTemplate.size(); ++i) {
        const QChar c = urlTemplate.at(i);
        if (c == QLatin1Char('%') && i + 1 < urlTemplate.size() && urlTemplate.at(i + 1).isDigit()) {
            // Only one digit is read. With first = 2 and values "a b" and "7", "x=%2&y=%3&p=%1"
            // becomes "x=a%20b&y=7&p=%1": %1 gives index -1 and is copied unchanged. A literal
            // escape such as %20 in the template would be taken for %2 followed by 0.
            const int index = urlTemplate.at(i + 1).digitValue() - first;
            if (index >= 0 && index < values.size()) {
                url += QString::fromLatin1(QUrl::toPercentEncoding(values.at(index)));
                ++i;
                continue;
            }
        }
        url += c;
    }
    return url;
}

// Sets url on request and sends it with send, within the time and size limits of kind.
template <typename Send>
QNetworkReply* sendWithinLimits(TransferLimits::Kind kind, QNetworkRequest& request, const QUrl& url,
                                Send send)
{
    request.setUrl(url);
    // The stall timeout and header belong to the request and must be set before sending; the size
    // and deadline checks need the reply. The caller's request object keeps these changes.
    TransferLimits::limitRequest(request, kind);
    QNetworkReply* reply = send(request);
    TransferLimits::limitReply(reply, kind);
    return reply;
}

} // namespace

namespace ServiceRequest {

QNetworkRequest formRequest()
{
    QNetworkRequest request;
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    return request;
}

QUrl addressUrl(const QString& baseAddress, const QString& pathAndQuery, const QStringList& values, int first)
{
    // The values are already percent-encoded, so the text is parsed as encoded; strict mode gives
    // an invalid URL for malformed input instead of repairing it.
    return QUrl::fromEncoded((baseAddress + fillPlaceholders(pathAndQuery, values, first)).toUtf8(),
                             QUrl::StrictMode);
}

QUrl serviceUrl(const QString& pathAndQuery, const QStringList& values)
{
    return addressUrl(ServiceAddress::planService(), pathAndQuery, values, 2);
}

QNetworkReply* post(QNetworkAccessManager* manager, QNetworkRequest& request, const QUrl& url)
{
    return sendWithinLimits(TransferLimits::Kind::Json, request, url,
                            [manager](const QNetworkRequest& r) { return manager->post(r, QByteArray()); });
}

QNetworkReply* getPicture(QNetworkAccessManager* manager, QNetworkRequest& request, const QUrl& url)
{
    return sendWithinLimits(TransferLimits::Kind::Picture, request, url,
                            [manager](const QNetworkRequest& r) { return manager->get(r); });
}

} // namespace ServiceRequest

namespace ServiceReply {

QString text(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? body : body.left(zero));
}

bool endedInTransport(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    // This relies on the order of Qt's error codes: connection and proxy errors lie below
    // ContentAccessDenied, HTTP status errors from there on. A 404 therefore returns false and its
    // body is still read.
    return error != QNetworkReply::NoError &&
           (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolUnknownError ||
            error == QNetworkReply::ProtocolFailure);
}

QByteArray body(QNetworkReply* reply)
{
    if (!reply->isOpen() || endedInTransport(*reply))
        return QByteArray();
    QByteArray bytes = reply->readAll();
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 500 bytes declared and 320 received, nothing is returned. Without a declared length, a
    // short body cannot be noticed here.
    if (declared.isValid() && bytes.size() < declared.toLongLong())
        return QByteArray();
    return bytes;
}

QString readText(QNetworkReply* reply)
{
    reply->deleteLater();
    return text(body(reply));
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
    // A numeric 0 passes here but fails statusTextIsZero(), which needs the string "0"; a missing
    // status also passes only here.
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
