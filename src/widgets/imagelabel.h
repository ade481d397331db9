#ifndef IMAGELABEL_H
#define IMAGELABEL_H

#include <QLabel>
#include <QNetworkRequest>
#include <QPixmap>
#include <QString>

class QMovie;
class QNetworkAccessManager;
class QNetworkReply;

// A label that downloads one image and shows it stretched to its own size. Still images are decoded
// in memory; animated GIFs are kept once in the cache folder "./tmp/gif" and played from there.
// Every frame of a movie is decoded anew, so a movie whose label is off screen (a page of the
// advertisement strip not shown, or a hidden window) is paused until the label is painted again.
// A label fully covered by an opaque image is marked opaque, so that the widgets under it do not
// paint their backgrounds at every frame of a movie or of a slide.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(const QString& url, QLabel* parent = nullptr);

signals:
    // The download has been handled, whether or not it gave an image.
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

    void showStill(const QByteArray& body);
    void showAnimation(const QByteArray& body, bool downloaded);
    void play(QMovie* movie);

    QString url;
    QNetworkRequest request;
    QNetworkAccessManager* manager;
    QPixmap pixmap;
    // Set while the movie is paused because no part of the label was on screen.
    bool pausedWhileHidden = false;
    // The movie's current frame stretched to the label, and the number of that frame.
    QPixmap stretchedFrame;
    int stretchedFrameNumber = -1;
};

#endif // IMAGELABEL_H
