#ifndef SERVICEREQUEST_H
#define SERVICEREQUEST_H

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// How every request to the plan service is formed and how every reply is read. Requests are POSTs
// with all parameters in the URL query, an empty body and one Content-Type header; replies are
// JSON objects whose "status" each reader judges by its own rule. Every request is sent within the
// time and size limits of TransferLimits.
namespace ServiceRequest {

// A request with the one header every service request carries.
QNetworkRequest formRequest();

// A base address (ServiceAddress) followed by pathAndQuery, whose placeholders %first, %first+1, ...
// are filled from values in one step, each value percent-encoded as a query value, so no substituted
// text is scanned again for placeholders; the base address is taken as it is.
QUrl addressUrl(const QString& baseAddress, const QString& pathAndQuery, const QStringList& values,
                int first = 1);

// pathAndQuery on the plan service. Its templates number their values from %2: %1 stands for the
// service port, which the base address already holds.
QUrl serviceUrl(const QString& pathAndQuery, const QStringList& values);

// Sets url on request and posts it with an empty body, within the limits of a JSON reply.
QNetworkReply* post(QNetworkAccessManager* manager, QNetworkRequest& request, const QUrl& url);

// Sets url on request and gets it, within the limits of a picture.
QNetworkReply* getPicture(QNetworkAccessManager* manager, QNetworkRequest& request, const QUrl& url);

} // namespace ServiceRequest

namespace ServiceReply {

// The body as UTF-8 text, up to the first zero byte.
QString text(const QByteArray& body);

// True when a finished reply broke off in transport (connection refused or lost, TLS, a deadline or
// limit passed). An HTTP error status is the service's answer, with a body like any other.
bool endedInTransport(const QNetworkReply& reply);

// The whole body of a finished reply. A reply that broke off in transport, or whose body is shorter
// than its declared length (the connection closed early), gives nothing, so no part of a cut body
// is ever taken for an answer.
QByteArray body(QNetworkReply* reply);

// Reads the whole body of a finished reply as text and schedules the reply for deletion once the
// handler returns.
QString readText(QNetworkReply* reply);

// A usable reply text ends with "}" as its very last character (a trailing line break fails).
bool endsWithBrace(const QString& text);

// The top-level object of the text; anything that is not a JSON object gives an empty object.
QJsonObject object(const QString& text);

// A member read as a JSON string: missing or not a string reads as empty text.
QString string(const QJsonObject& object, const QString& key);

// "status" read as a JSON number (missing or not a number reads as 0) equals 0.
bool statusNumberIsZero(const QJsonObject& object);

// "status" read as a JSON string equals "0".
bool statusTextIsZero(const QJsonObject& object);

// "status" read as a JSON string and converted to a base-10 integer (0 when not a number).
int statusTextAsInt(const QJsonObject& object);

} // namespace ServiceReply

#endif // SERVICEREQUEST_H
