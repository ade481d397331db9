#include "widgets/imagelabel.h"

#include "network/requestretry.h"
#include "network/servicerequest.h"
#include "network/weblink.h"
#include "pictures/gifcache.h"
#include "pictures/picturedecode.h"
#include "pictures/picturequota.h"
#include "pictures/stilldecoder.h"
#include "startup/logging.h"

#include <QBuffer>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStyle>

namespace {

// The movie reader is named its format, so that it asks no other image plugin.
const QByteArray gifFormat("gif");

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
    : ImageLabel(url, std::make_shared<PictureQuota>(), parent)
{}

ImageLabel::ImageLabel(const QString& url, std::shared_ptr<PictureQuota> quota, QLabel* parent)
    : QLabel(parent), url(url), request(ServiceRequest::formRequest()),
      manager(new QNetworkAccessManager(this)), quota(std::move(quota)), decoder(new StillDecoder(this)),
      retry(new RequestRetry(this))
{
    qCDebug(lcAds) << "000000000000" << url;
    setTextFormat(Qt::PlainText);
    retry->setObjectName(QStringLiteral("pictureRetry"));
    connect(manager, &QNetworkAccessManager::finished, this, &ImageLabel::requestFinish);
    connect(decoder, &StillDecoder::decoded, this, &ImageLabel::onStillDecoded);
    connect(retry, &RequestRetry::retryDue, this, &ImageLabel::fetch);
    fetch();
}

ImageLabel::~ImageLabel()
{
    if (fetching)
        quota->fetchEnded();
    quota->release(heldBytes);
}

void ImageLabel::fetch()
{
    const QUrl address = WebLink::fromServiceText(url);
    if (address.isEmpty())
        return;
    quota->queueFetch(this, [this, address] {
        fetching = true;
        ServiceRequest::getPicture(manager, request, address);
    });
}

void ImageLabel::requestFinish(QNetworkReply* reply)
{
    reply->deleteLater();
    // A label downloads once: a connection kept open for it would be one more for each advertisement.
    // Closing it ends any request on it, so not while one is under way again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!fetching)
                manager->clearConnectionCache();
        },
        Qt::QueuedConnection);
    if (fetching) {
        fetching = false;
        quota->fetchEnded();
    }
    const QByteArray body = ServiceReply::body(reply);
    const bool answered = !ServiceReply::endedInTransport(*reply);
    const bool animated = url.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    if (animated)
        showAnimation(body, reply->error() == QNetworkReply::NoError && !body.isEmpty());
    // A cached animation plays while its download is asked again.
    if (answered || movie())
        retry->succeeded();
    else
        retry->failed();
    if (!animated && answered)
        showStill(body);
    else
        emit downloadFinished();
}

// The decoded picture and the copy stretched to the label are held; the budget is taken before the
// picture is decoded, for a picture as large as the label.
void ImageLabel::showStill(const QByteArray& body)
{
    const QSize shown = devicePixels(*this);
    const qint64 largest = 2 * PictureQuota::bytesOf(shown);
    if (shown.isEmpty() || !quota->reserve(largest)) {
        emit downloadFinished();
        return;
    }
    heldBytes = largest;
    decoder->decode(body, shown);
}

void ImageLabel::onStillDecoded(const QImage& image)
{
    if (!image.isNull()) {
        pixmap = QPixmap::fromImage(image);
        QPixmap shown = pixmap.scaled(devicePixels(*this), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        shown.setDevicePixelRatio(devicePixelRatioF());
        setPixmap(shown);
        updateOpaqueness();
    }
    hold(PictureQuota::bytesOf(pixmap.size()) +
         PictureQuota::bytesOf(QLabel::pixmap(Qt::ReturnByValue).size()));
    emit downloadFinished();
}

// A cached file is used while it plays within the picture limits; a failed or empty download, or a
// picture beyond the limits, is never cached, since every later start would reuse it. A picture the
// cache has no room for plays from memory.
void ImageLabel::showAnimation(const QByteArray& body, bool downloaded)
{
    const QSize shown = devicePixels(*this);
    const QString path = GifCache::pathFor(url);
    if (!path.isEmpty()) {
        const QSize canvas = GifCache::playableCanvas(path, shown);
        if (canvas.isValid()) {
            play(new QMovie(path, gifFormat, this), canvas);
            return;
        }
    }
    if (!downloaded)
        return;
    const QSize canvas = PictureDecode::playableGifCanvas(body, shown);
    if (!canvas.isValid())
        return;
    if (!path.isEmpty() && GifCache::hasRoomFor(body.size())) {
        if (GifCache::store(path, body))
            play(new QMovie(path, gifFormat, this), canvas);
        return;
    }
    auto* movie = new QMovie(this);
    auto* buffer = new QBuffer(movie);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    movie->setFormat(gifFormat);
    movie->setDevice(buffer);
    play(movie, canvas, body.size());
}

// The player holds the canvas twice (the reader's and the frame shown) and the frame stretched to the
// label; a picture played from memory also holds its file.
void ImageLabel::play(QMovie* movie, const QSize& canvas, qint64 bytesInMemory)
{
    const qint64 bytes =
        2 * PictureQuota::bytesOf(canvas) + PictureQuota::bytesOf(devicePixels(*this)) + bytesInMemory;
    if (!quota->reserve(bytes)) {
        delete movie;
        return;
    }
    heldBytes = bytes;
    connect(movie, &QMovie::frameChanged, this, &ImageLabel::onMovieFrame);
    setMovie(movie);
    movie->start();
}

// Holds bytes of the budget in place of what the label held, which was at least as much.
void ImageLabel::hold(qint64 bytes)
{
    quota->release(heldBytes);
    heldBytes = quota->reserve(bytes) ? bytes : 0;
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
