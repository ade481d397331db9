/*
 * Places images of 2 MiB or more in an anonymous mapping aligned for huge pages; other images, and
 * those whose mapping fails, get an ordinary QImage. The image carries a Mapping as its cleanup
 * data, from which unmap releases the pixels and then the record itself.
 */
#include "platform/imagememory.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

#ifdef MADV_HUGEPAGE
const std::size_t kHugePage = std::size_t(2) << 20;

struct Mapping
{
    void* start;
    std::size_t length;
};

void unmap(void* mapping)
{
    const auto* m = static_cast<Mapping*>(mapping);
    munmap(m->start, m->length);
    delete m;
}
#endif

} // namespace

QImage ImageMemory::newImage(const QSize& size, QImage::Format format)
{
#ifdef MADV_HUGEPAGE
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Pictures with a colour table keep the ordinary kind, which holds one.
    if (size.isEmpty() || depth < 16)
        return QImage(size, format);
    // Lines are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, which become 12
    // bytes.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) >> 5) << 2;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    if (bytes < kHugePage)
        return QImage(size, format);
    // Huge pages are aligned to their size: map one more than needed and keep the aligned part.
    const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapped =
        mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return QImage(size, format);
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    // With base at 5 MiB, aligned is 6 MiB, and 1 MiB is unmapped at each end.
    const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > base)
        munmap(mapped, aligned - base);
    const std::uintptr_t end = base + length + kHugePage;
    if (end > aligned + length)
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* start = reinterpret_cast<void*>(aligned);
    // This is only a hint: if it is refused, the mapping still works with ordinary pages.
    madvise(start, length, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format, unmap,
                  new Mapping{start, length});
#else
    return QImage(size, format);
#endif
}
