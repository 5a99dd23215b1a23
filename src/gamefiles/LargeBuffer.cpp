/*
 * Allocates buffers of many megabytes and, on Linux, hints the kernel to back them with huge
 * pages; elsewhere the hint does nothing. Bytes and Picture pass fresh memory through Advise
 * before anything writes to it, because a page already touched has its backing. LetGo gives such
 * memory back when a picture is done with.
 */
#include "gamefiles/LargeBuffer.h"

#include <algorithm>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace LargeBuffer {

void Advise(void* data, qint64 size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr quintptr huge = quintptr(2) << 20;
    if (size < qint64(4 * huge))
        return;
    // The start rounds up and the end down to 2 MiB, so the advice stays inside the buffer: 10 MiB
    // starting at 3 MiB gives 4 to 12 MiB.
    const quintptr begin = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void LetGo(QImage& picture)
{
#if defined(__linux__) && defined(MADV_DONTNEED)
    constexpr qint64 facetSized = qint64(16) << 20;
    // The sharing test must come before bits(), which would deep-copy a shared picture.
    // MADV_DONTNEED also discards the contents, so no other picture may be using them.
    if (picture.isDetached() && picture.sizeInBytes() >= facetSized) {
        const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
        constexpr quintptr step = quintptr(4) << 20;
        uchar* pixels = picture.bits(); // held by this picture alone: no copy is made
        const quintptr begin = (quintptr(pixels) + page - 1) & ~(page - 1);
        const quintptr end = (quintptr(pixels) + quintptr(picture.sizeInBytes())) & ~(page - 1);
        for (quintptr at = begin; at < end; at += step)
            madvise(reinterpret_cast<void*>(at), std::min(step, end - at), MADV_DONTNEED);
    }
#endif
    picture = QImage();
}

QByteArray Bytes(qint64 size, bool zeroed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    Advise(bytes.data(), size);
    if (zeroed)
        std::memset(bytes.data(), 0, size_t(size));
    return bytes;
}

QImage Picture(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    if (!picture.isNull())
        Advise(picture.bits(), picture.sizeInBytes());
    return picture;
}

} // namespace LargeBuffer
