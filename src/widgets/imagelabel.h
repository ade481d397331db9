#ifndef IMAGELABEL_H
#define IMAGELABEL_H

#include <QLabel>
#include <QNetworkRequest>
#include <QPixmap>
#include <QString>

#include <memory>

class PictureQuota;
class QMovie;
class QNetworkAccessManager;
class QNetworkReply;
class RequestRetry;
class StillDecoder;

// A label that downloads one image and shows it stretched to its own size. Still images are decoded
// in memory; animated GIFs are kept once in the cache folder (GifCache) and played from there.
// Every frame of a movie is decoded anew, so a movie whose label is off screen (a page of the
// advertisement strip not shown, or a hidden window) is paused until the label is painted again.
// A label fully covered by an opaque image is marked opaque, so that the widgets under it do not
// paint their backgrounds at every frame of a movie or of a slide.
// Pictures are held at the size they are shown: a still picture is decoded no larger than the label
// in the screen's pixels, on a worker thread and within a time limit (StillDecoder), and an animation
// whose canvas is far larger than the label is not played. The labels of one strip share a
// PictureQuota: it limits their downloads under way and the pixels they hold together. A download
// that gets no answer (no connection, a deadline, a transfer cut off) is asked again after a pause
// that grows with each failure (RequestRetry, the child "pictureRetry").
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    // A label with a quota of its own.
    explicit ImageLabel(const QString& url, QLabel* parent = nullptr);
    ImageLabel(const QString& url, std::shared_ptr<PictureQuota> quota, QLabel* parent = nullptr);
    ~ImageLabel() override;

signals:
    // The download has been handled and its picture shown, or not shown.
    void downloadFinished();

public slots:
    void requestFinish(QNetworkReply* reply);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onMovieFrame();
    void pauseWhileHidden();
    void updateOpaqueness();
    void drawImage(const QPixmap& image);

    void fetch();
    void showStill(const QByteArray& body);
    void onStillDecoded(const QImage& image);
    void showAnimation(const QByteArray& body, bool downloaded);
    void play(QMovie* movie, const QSize& canvas, qint64 bytesInMemory = 0);
    void hold(qint64 bytes);

    QString url;
    QNetworkRequest request;
    QNetworkAccessManager* manager;
    QPixmap pixmap;
    std::shared_ptr<PictureQuota> quota;
    StillDecoder* decoder;
    RequestRetry* retry;
    // A download of this label is under way, counted by the quota.
    bool fetching = false;
    // The bytes of the quota's budget the label's picture or player holds.
    qint64 heldBytes = 0;
    // Set while the movie is paused because no part of the label was on screen.
    bool pausedWhileHidden = false;
    // The movie's current frame stretched to the label, and the number of that frame.
    QPixmap stretchedFrame;
    int stretchedFrameNumber = -1;
};

#endif // IMAGELABEL_H
