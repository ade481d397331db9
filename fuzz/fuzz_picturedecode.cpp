// An advertisement picture as any host may send it, decoded the way the advertisement strip decodes
// it: as a still picture at the strip's size, and as a GIF checked for the cache and then played.
// Whatever the bytes, only PNG, JPEG and GIF are decoded and nothing beyond the limits is held.
// Run with a memory limit (scripts/fuzz-smoke gives 512 MB), which a single frame held at its
// declared size would cross, and a time limit for each input, which a picture that takes far longer
// to decode than its size is worth would cross.
#include "fuzzsupport.h"
#include "pictures/picturedecode.h"

#include <QBuffer>
#include <QMovie>

namespace {

const QSize shownSize(628, 160);
// Enough frames to see the canvas survive a frame that declares a size of its own.
const int framesPlayed = 4;

void playFrames(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie;
    movie.setFormat("gif");
    movie.setDevice(&buffer);
    for (int frame = 0; frame < framesPlayed && movie.jumpToNextFrame(); ++frame)
        FuzzSupport::check(PictureDecode::isWithinLimits(movie.currentImage().size()),
                           "every frame of a playable GIF stays within the limits");
}

} // namespace

// AddressSanitizer keeps freed blocks aside, 256 MB of them by default, which would count against the
// memory limit as if the decoding held them: a few frames of the largest canvas allowed are enough.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray picture = FuzzSupport::bytes(data, size);
    const QByteArray format = PictureDecode::formatOf(picture);
    const QImage still = PictureDecode::decodeStill(picture, shownSize);
    if (!still.isNull()) {
        FuzzSupport::check(!format.isEmpty(), "only PNG, JPEG and GIF are decoded");
        FuzzSupport::check(still.width() <= shownSize.width() && still.height() <= shownSize.height(),
                           "a still picture is decoded no larger than it is shown");
    }
    const QSize canvas = PictureDecode::playableGifCanvas(picture, shownSize);
    if (canvas.isValid()) {
        FuzzSupport::check(format == "gif", "only a GIF plays");
        FuzzSupport::check(qint64(canvas.width()) * canvas.height() <= PictureDecode::maxCanvasToShownArea *
                                                                           qint64(shownSize.width()) *
                                                                           shownSize.height(),
                           "a GIF plays on a canvas of at most a few times its place");
        playFrames(picture);
    }
    return 0;
}
