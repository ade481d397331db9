#ifndef STILLDECODER_H
#define STILLDECODER_H

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

class QThreadPool;

// Decodes a still picture (PictureDecode::decodeStill) on a worker thread, so that a picture that is
// slow to decode never holds up the window, and gives up on it once it has been decoding for longer
// than a time limit: a result that comes later is dropped. The worker itself runs on to the end of
// the decode, which the picture limits keep short.
class StillDecoder : public QObject
{
    Q_OBJECT
public:
    static constexpr int timeLimitMs = 2000;

    explicit StillDecoder(QObject* parent = nullptr);

    // Starts decoding data at shownSize; decoded() follows once. A decode started before is dropped.
    void decode(const QByteArray& data, const QSize& shownSize);

    // The threads pictures are decoded on, at a low priority: two, so that one slow picture does not
    // hold up the rest, but never all of the processor's cores, so that the window keeps one.
    static QThreadPool* threadPool();
    // Tests set a short limit rather than wait out the real one.
    static void setTimeLimit(int ms);
    static int timeLimit();

signals:
    // The picture, or a null image when it did not decode or its time ran out.
    void decoded(const QImage& image);

private:
    void finish(quint64 decode, const QImage& image);

    QTimer m_timeLimit;
    // Decodes are numbered as they start; the result of any but the last one started is dropped.
    quint64 m_decode = 0;
    // The last decode ran out of time.
    bool m_givenUp = false;
};

#endif // STILLDECODER_H
