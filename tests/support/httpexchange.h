#ifndef HTTPEXCHANGE_H
#define HTTPEXCHANGE_H

#include "network/servicerequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

// One finished request as a test sees it.
struct HttpExchange
{
    bool finished = false;
    int httpStatus = 0;
    QByteArray body;
    QByteArray contentType;
    int sslErrors = 0;

    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Sends one request and waits up to ten seconds for its reply. A POST is formed as the client forms
// every service request: an empty body and the one form Content-Type header.
inline HttpExchange exchange(QNetworkAccessManager& manager, const QByteArray& method, const QUrl& url)
{
    QNetworkRequest request = ServiceRequest::formRequest();
    request.setUrl(url);
    QNetworkReply* reply =
        method == "POST" ? manager.post(request, QByteArray()) : manager.sendCustomRequest(request, method);
    QSignalSpy sslErrors(reply, &QNetworkReply::sslErrors);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    HttpExchange result;
    result.finished = finished.wait(10000);
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.sslErrors = sslErrors.count();
    reply->deleteLater();
    return result;
}

#endif // HTTPEXCHANGE_H
