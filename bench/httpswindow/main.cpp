// A reference of the memory benchmark: the Chinese window (bench/chinesewindow) that also fetches one
// page over HTTPS with Qt Network, verifying the server against one trusted CA, and shows its first
// characters: the TLS and HTTP stack any client of the HTTPS draw history carries, set up with Qt's
// defaults as the client sets it up. It writes "loaded" once the page is shown and then runs until it
// is ended.
//
//   httpswindow CA_FILE URL
#include "exposurereport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: httpswindow CA_FILE URL\n", stderr);
        return 2;
    }
    QWidget window;
    window.resize(1280, 748);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("重庆时时彩 历史开奖 计划内容 公告"), &window);
    layout->addWidget(label);
    window.show();

    QFile caFile(QString::fromLocal8Bit(argv[1]));
    if (!caFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "httpswindow: cannot read %s\n", argv[1]);
        return 1;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromLocal8Bit(argv[2])));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromData(caFile.readAll()));
    request.setSslConfiguration(tls);
    QNetworkReply* reply = network.post(request, QByteArray());
    QObject::connect(reply, &QNetworkReply::finished, [reply, label] {
        if (reply->error() != QNetworkReply::NoError) {
            std::fprintf(stderr, "httpswindow: %s\n", qPrintable(reply->errorString()));
            QCoreApplication::exit(1);
            return;
        }
        label->setText(QString::fromUtf8(reply->readAll().left(40)));
        // The label's new text is painted before the line.
        QTimer::singleShot(0, [] { ExposureReport::writeLine("loaded"); });
    });
    return app.exec();
}
