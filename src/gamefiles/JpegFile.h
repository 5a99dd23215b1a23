#pragma once

#include <QImage>
#include <QString>

// Writes pictures as JPEG files with libjpeg-turbo. A file is written under its name + ".tmp"
// and renamed over the target only when complete, so a failed write leaves the old file as it
// was and no temporary file behind.
class JpegFile {
public:
    static constexpr int DefaultQuality = 90;

    /// Writes `picture` as the JPEG file `target` at `quality` (0-100), replacing it.
    /// Throws IOException naming the file on any failure.
    static void SavePictureAsJPEG(const QImage& picture, const QString& target, int quality = DefaultQuality);

    /// The first half of a save: the picture written complete as target + ".tmp" (a stale one
    /// deleted first). Returns the temporary file's path.
    static QString WriteTemporary(const QImage& picture, const QString& target, int quality);
    /// The second half: the temporary file renamed over the target in one step. On failure the
    /// temporary file is deleted and the target stays as it was.
    static void Commit(const QString& temporary, const QString& target);
    /// Deletes a temporary file that is not to be committed.
    static void Discard(const QString& temporary);
};
