#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

// Buffers of facet size (tens to hundreds of megabytes). Touching that much fresh memory a page
// at a time costs more than drawing into it, so these ask the system for large pages where it
// offers them; the contents are the same either way.
namespace LargeBuffer {

/// `size` bytes, zero-filled when `zeroed`, else uninitialised.
QByteArray Bytes(qint64 size, bool zeroed);

/// A picture of the size and format, its pixels uninitialised; null when it cannot be made.
QImage Picture(int width, int height, QImage::Format format);

/// Asks for large pages over the part of [data, data + size) not yet touched.
void Advise(void* data, qint64 size);

/// Lets go of `picture` (it becomes null). When it alone held pixels of facet size, their pages
/// go back to the system a few megabytes at a time first: freeing them in one go would hold up
/// every other thread's use of fresh memory for as long. Pixels another picture still shares
/// stay as they are.
void LetGo(QImage& picture);

} // namespace LargeBuffer
