#include "platform/imagememory.h"

// Large pages on Windows need a privilege users do not hold.
QImage ImageMemory::newImage(const QSize& size, QImage::Format format)
{
    return QImage(size, format);
}
