#include "widgets/imagelabel.h"

#include "logging.h"
#include "network/servicerequest.h"
#include "network/weblink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSaveFile>
#include <QStyle>

const QString ImageLabel::gifCacheFolder = QStringLiteral("./tmp/gif");

namespace {

// The cache file is named after the end of an address from the service; only a plain file name
// keeps it inside the cache folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

// A crash or a full disk never leaves a half-written file that later starts would take as cached.
bool writeAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// The label's size in the screen's pixels: a picture stretched to it stays sharp on a scaled screen.
QSize devicePixels(const QWidget& widget)
{
    return widget.size() * widget.devicePixelRatioF();
}

// Stretches the frame smoothly over target, whose pixmap is reused from frame to frame: the movie's
// frames are decoded at their own size, and the painter's scaling costs a fraction of the image
// reader's. size is in the screen's pixels, of which the screen has ratio to each of the label's.
void stretchInto(QPixmap* target, const QPixmap& frame, const QSize& size, qreal ratio)
{
    if (frame.isNull() || size.isEmpty()) {
        *target = QPixmap();
        return;
    }
    if (target->size() != size || target->hasAlphaChannel() != frame.hasAlphaChannel()) {
        *target = QPixmap(size);
        if (frame.hasAlphaChannel())
            target->fill(Qt::transparent);
    }
    target->setDevicePixelRatio(1);
    QPainter painter(target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target->rect(), frame);
    painter.end();
    target->setDevicePixelRatio(ratio);
}

} // namespace

ImageLabel::ImageLabel(const QString& url, QLabel* parent)
    : QLabel(parent), url(url), request(ServiceRequest::formRequest()), manager(new QNetworkAccessManager)
{
    qCDebug(lcAds) << "000000000000" << url;
    setTextFormat(Qt::PlainText);
    connect(manager.get(), &QNetworkAccessManager::finished, this, &ImageLabel::requestFinish);
    const QUrl address = WebLink::fromServiceText(url);
    if (address.isEmpty())
        return;
    request.setUrl(address);
    manager->get(request);
}

ImageLabel::~ImageLabel() = default;

void ImageLabel::requestFinish(QNetworkReply* reply)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (url.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
        showAnimation(body, reply->error() == QNetworkReply::NoError && !body.isEmpty());
    else
        showStill(body);
    emit downloadFinished();
}

void ImageLabel::showStill(const QByteArray& body)
{
    if (!pixmap.loadFromData(body))
        return;
    QPixmap shown = pixmap.scaled(devicePixels(*this), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    shown.setDevicePixelRatio(devicePixelRatioF());
    setPixmap(shown);
    updateOpaqueness();
}

// A cached file is used as it is; a failed or empty download is never cached, since every later
// start would reuse it.
void ImageLabel::showAnimation(const QByteArray& body, bool downloaded)
{
    const QString name = url.split(QLatin1Char('/')).last();
    QMovie* movie = nullptr;
    if (isPlainFileName(name)) {
        QDir().mkpath(gifCacheFolder);
        const QString path = gifCacheFolder + QLatin1Char('/') + name;
        if (!QFile::exists(path) && !(downloaded && writeAtomically(path, body)))
            return;
        movie = new QMovie(path, QByteArray(), this);
    } else {
        if (!downloaded)
            return;
        movie = new QMovie(this);
        auto* buffer = new QBuffer(movie);
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        movie->setDevice(buffer);
    }
    connect(movie, &QMovie::frameChanged, this, &ImageLabel::onMovieFrame);
    setMovie(movie);
    movie->start();
}

void ImageLabel::onMovieFrame()
{
    updateOpaqueness();
    update();
    pauseWhileHidden();
}

void ImageLabel::pauseWhileHidden()
{
    if (pausedWhileHidden || !visibleRegion().isEmpty())
        return;
    pausedWhileHidden = true;
    movie()->setPaused(true);
    stretchedFrame = QPixmap();
}

// A paint event comes as soon as any part of the label is on screen again. A frame is stretched when
// it is painted, so a frame that is never on screen is never stretched.
void ImageLabel::paintEvent(QPaintEvent* event)
{
    if (!movie()) {
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            drawImage(QLabel::pixmap(Qt::ReturnByValue));
        else
            QLabel::paintEvent(event);
        return;
    }
    if (pausedWhileHidden) {
        pausedWhileHidden = false;
        movie()->setPaused(false);
    }
    const int frame = movie()->currentFrameNumber();
    if (stretchedFrame.size() != devicePixels(*this) || stretchedFrameNumber != frame) {
        stretchInto(&stretchedFrame, movie()->currentPixmap(), devicePixels(*this), devicePixelRatioF());
        stretchedFrameNumber = frame;
    }
    drawImage(stretchedFrame);
}

// Draws as QLabel draws its picture; under an image that covers the label opaquely there is no
// frame or background to draw.
void ImageLabel::drawImage(const QPixmap& image)
{
    QPainter painter(this);
    if (!testAttribute(Qt::WA_OpaquePaintEvent))
        drawFrame(&painter);
    style()->drawItemPixmap(&painter, contentsRect(), alignment(), image);
}

void ImageLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateOpaqueness();
}

// Every frame of a movie is looked at, since a later frame may bring transparency. A movie's frame
// is stretched to the label's size when painted.
void ImageLabel::updateOpaqueness()
{
    const QPixmap shown = movie() ? movie()->currentPixmap() : QLabel::pixmap(Qt::ReturnByValue);
    const bool covered = !shown.isNull() && !shown.hasAlphaChannel() &&
                         (movie() || shown.size() == devicePixels(*this)) && contentsRect() == rect();
    setAttribute(Qt::WA_OpaquePaintEvent, covered);
}
