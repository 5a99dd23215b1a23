/*
 * Writes pictures as JPEG files through libjpeg, so that a target is replaced only by a fully
 * written file. WriteTemporary encodes into a file beside the target and returns its path; the
 * caller then owns that file and must pass it to Commit or Discard. SavePictureAsJPEG does both
 * steps at once. Errors inside libjpeg leave by longjmp to compress, which returns false, and
 * encodeTo turns that into an IOException. The temporary name is derived from the target, so two
 * writers must not work on the same target at once.
 */
#include "gamefiles/JpegFile.h"

#include "core/app/RuntimeException.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

using namespace core::app;

namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg keeps a pointer to this base, and onError casts it back
    // to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return to it. The message is formatted before the
// jump, while the library's state still describes the error.
void onError(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// The input order libjpeg reads the picture's rows in; formats it cannot read directly are
// converted first (`converted` then holds the copy).
J_COLOR_SPACE inputSpace(const QImage& picture, QImage& converted, int& components)
{
    // The component count must match the returned colour space: 3 bytes per pixel for the packed
    // formats and the converted copy, 4 for RGB32, whose fourth byte libjpeg skips.
    components = 3;
    switch (picture.format()) {
    case QImage::Format_RGB888: return JCS_EXT_RGB;
    case QImage::Format_BGR888: return JCS_EXT_BGR;
    case QImage::Format_RGB32:
        components = 4;
        return JCS_EXT_BGRX; // 0xffRRGGBB in memory order on a little-endian machine
    default:
        converted = picture.convertToFormat(QImage::Format_RGB888);
        return JCS_EXT_RGB;
    }
}

// Compresses the rows into `dest`. No object with a destructor lives across the jump.
bool compress(const QImage& picture, J_COLOR_SPACE space, int components, int quality,
              void (*setDest)(j_compress_ptr, void*), void* destContext, char* message)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Set before jpeg_create_compress, because that call can already report an error. The second
    // return, after the jump, lands here; the text is copied out since `errors` ends with this
    // function.
    if (setjmp(errors.jump)) {
        std::strncpy(message, errors.message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    setDest(&info, destContext);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space, so that field is set first; the quality comes
    // after, as the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    constexpr int batch = 16;
    JSAMPROW rows[batch];
    while (info.next_scanline < info.image_height) {
        // The last batch may be short: with 100 rows and next_scanline at 96, count is 4. libjpeg
        // advances next_scanline itself, so the loop follows the rows actually taken.
        const int count = std::min<int>(batch, int(info.image_height - info.next_scanline));
        for (int i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(picture.constScanLine(int(info.next_scanline) + i));
        jpeg_write_scanlines(&info, rows, JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void encodeTo(const QImage& picture, int quality, void (*setDest)(j_compress_ptr, void*), void* context,
              const QString& what)
{
    // Checked before the dimensions reach libjpeg, so an empty or oversized picture gets this
    // message.
    if (picture.isNull() || picture.width() > JPEG_MAX_DIMENSION || picture.height() > JPEG_MAX_DIMENSION)
        throw IOException(QStringLiteral("Couldn't write ") + what + QStringLiteral(": the picture is empty or too large."));
    QImage converted;
    int components = 3;
    const J_COLOR_SPACE space = inputSpace(picture, converted, components);
    char message[JMSG_LENGTH_MAX] = {};
    // `converted` is null unless inputSpace had to convert, so it also tells which image to
    // encode. Both images live here, outside compress, and are destroyed normally after an error.
    // The exception is thrown after compress has returned, so it does not pass through C code.
    if (!compress(converted.isNull() ? picture : converted, space, components, std::clamp(quality, 0, 100),
                  setDest, context, message))
        throw IOException(QStringLiteral("Couldn't write ") + what + QStringLiteral(": ") + QString::fromLocal8Bit(message));
}

void fileDest(j_compress_ptr info, void* file) { jpeg_stdio_dest(info, static_cast<FILE*>(file)); }

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

QString JpegFile::WriteTemporary(const QImage& picture, const QString& target, int quality)
{
    // Lies in the target's folder, so Commit's rename stays within one directory. A leftover of
    // the same name is removed first.
    const QString temporary = target + QStringLiteral(".tmp");
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        throw IOException(QStringLiteral("Couldn't delete ") + nameOf(temporary));
    FILE* file = std::fopen(QFile::encodeName(temporary).constData(), "wb");
    if (!file)
        throw IOException(QStringLiteral("Couldn't write ") + nameOf(target) + QStringLiteral(": ")
                          + QString::fromLocal8Bit(std::strerror(errno)));
    // Must come before the first write to the stream. The 1 MiB buffer gathers the encoder's small
    // writes into fewer large ones.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    try {
        encodeTo(picture, quality, fileDest, file, nameOf(target));
    } catch (...) {
        // Closed before it is removed, since an open file cannot be deleted on some platforms.
        std::fclose(file);
        QFile::remove(temporary);
        throw;
    }
    // The error flag is read while the stream still exists. fclose stands first in the condition
    // below so that it runs in either case; it flushes the buffer, so a full disk may show up only
    // there.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        QFile::remove(temporary);
        throw IOException(QStringLiteral("Couldn't write ") + nameOf(target) + QStringLiteral(": the disk refused the data."));
    }
    return temporary;
}

void JpegFile::Commit(const QString& temporary, const QString& target)
{
    // rename() replaces the target in one step, so there is never a moment without either file.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        // Taken before the removal, which may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        throw IOException(QStringLiteral("Couldn't write ") + nameOf(target) + QStringLiteral(": ") + reason);
    }
}

void JpegFile::Discard(const QString& temporary)
{
    QFile::remove(temporary);
}

void JpegFile::SavePictureAsJPEG(const QImage& picture, const QString& target, int quality)
{
    // If encoding throws, Commit is not called and an earlier target file remains untouched.
    Commit(WriteTemporary(picture, target, quality), target);
}
