#ifndef IMAGEMEMORY_H
#define IMAGEMEMORY_H

#include <QImage>
#include <QSize>

// Pixel memory for large pictures. Memory touched for the first time costs a page fault per page,
// which virtual machines make dear (about 10 ms for a 1280 x 748 picture, as long as the rest of
// the start-up); on Linux a large picture's memory is asked to be backed by huge pages, a few
// faults in all. Elsewhere, and for small pictures, it is an ordinary image.
namespace ImageMemory {

// A new image of the given size and format, its pixels not yet set; its memory is given back when
// the image and every copy sharing it are gone. A null image for an empty size or unknown format.
QImage newImage(const QSize& size, QImage::Format format);

} // namespace ImageMemory

#endif // IMAGEMEMORY_H
