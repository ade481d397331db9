#ifndef IMAGELABEL_H
#define IMAGELABEL_H

#include <QLabel>
#include <QNetworkRequest>
#include <QPixmap>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// A label that downloads one image and shows it stretched to its own size. Still images are decoded
// in memory; animated GIFs are kept once in the cache folder "./tmp/gif" and played from there.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(const QString& url, QLabel* parent = nullptr);
    ~ImageLabel() override;

    // The folder of cached GIF files, relative to the working directory.
    static const QString gifCacheFolder;

signals:
    // The download has been handled, whether or not it gave an image.
    void downloadFinished();

public slots:
    void requestFinish(QNetworkReply* reply);

private:
    void showStill(const QByteArray& body);
    void showAnimation(const QByteArray& body, bool downloaded);

    QString url;
    QNetworkRequest request;
    std::unique_ptr<QNetworkAccessManager> manager;
    QPixmap pixmap;
};

#endif // IMAGELABEL_H
