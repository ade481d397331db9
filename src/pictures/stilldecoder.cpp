#include "pictures/stilldecoder.h"

#include "pictures/picturedecode.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

namespace {

int decodeTimeLimitMs = StillDecoder::timeLimitMs;

} // namespace

StillDecoder::StillDecoder(QObject* parent) : QObject(parent)
{
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        m_givenUp = true;
        emit decoded(QImage());
    });
}

// The time runs from the moment a worker takes the picture up, not while it waits for one. The
// worker's news comes back through the application object, which outlives every decoder; the
// decoder may be gone by then.
void StillDecoder::decode(const QByteArray& data, const QSize& shownSize)
{
    const quint64 decode = ++m_decode;
    m_givenUp = false;
    m_timeLimit.stop();
    QPointer<StillDecoder> decoder(this);
    threadPool()->start(QRunnable::create([decoder, decode, data, shownSize] {
        QThread::currentThread()->setPriority(QThread::LowPriority);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [decoder, decode] {
                if (decoder && decode == decoder->m_decode)
                    decoder->m_timeLimit.start(decodeTimeLimitMs);
            },
            Qt::QueuedConnection);
        const QImage image = PictureDecode::decodeStill(data, shownSize);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [decoder, decode, image] {
                if (decoder)
                    decoder->finish(decode, image);
            },
            Qt::QueuedConnection);
    }));
}

void StillDecoder::finish(quint64 decode, const QImage& image)
{
    if (decode != m_decode || m_givenUp)
        return;
    m_timeLimit.stop();
    emit decoded(image);
}

QThreadPool* StillDecoder::threadPool()
{
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool(QCoreApplication::instance());
        threads->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 2));
        return threads;
    }();
    return pool;
}

void StillDecoder::setTimeLimit(int ms)
{
    decodeTimeLimitMs = ms;
}

int StillDecoder::timeLimit()
{
    return decodeTimeLimitMs;
}
