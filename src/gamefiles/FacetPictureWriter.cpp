/*
 * Produces a facet's flat and turned JPEG files from one picture, overlapping the two encodings.
 * Write starts the flat encoding on a FlatEncoding thread, turns the picture and encodes the
 * result to a temporary file on the calling thread. It then waits for the flat file and moves the
 * temporary one into place only if that succeeded. Errors of the second thread are stored and
 * rethrown on the caller's thread by finish().
 */
#include "gamefiles/FacetPictureWriter.h"

#include "gamefiles/ConverterFeedback.h"
#include "gamefiles/JpegFile.h"
#include "gamefiles/RotatedPicture.h"

#include <QFileInfo>

#include <exception>
#include <optional>
#include <thread>

namespace {

QString saving(const QString& file)
{
    return QStringLiteral("Saving ") + QFileInfo(file).fileName() + QStringLiteral("...");
}

// The flat file's encoding on its own thread; its error is kept for the caller.
class FlatEncoding {
public:
    // The picture is captured by value; QImage shares its pixels, so this costs no copy and keeps
    // them alive for the thread. The catch is needed because an exception leaving a thread
    // function ends the process.
    FlatEncoding(const QImage& picture, const QString& file, int quality)
        : mThread([this, picture, file, quality] {
              try {
                  JpegFile::SavePictureAsJPEG(picture, file, quality);
              } catch (...) {
                  mError = std::current_exception();
              }
          })
    {
    }
    // Destroying a joinable std::thread terminates the program, so this join covers the paths
    // where Write leaves by an exception before it has waited.
    ~FlatEncoding()
    {
        if (mThread.joinable())
            mThread.join();
    }
    /// Waits for the file; rethrows its error.
    void finish()
    {
        if (mThread.joinable())
            mThread.join();
        if (mError)
            std::rethrow_exception(mError);
    }
    /// Waits for the file; true when it was written.
    bool succeeded()
    {
        if (mThread.joinable())
            mThread.join();
        return !mError;
    }

private:
    // Declared before mThread because members are initialised in this order: the thread may write
    // the error as soon as it starts. It is read only after a join, so it needs no lock.
    std::exception_ptr mError;
    std::thread mThread;
};

} // namespace

bool FacetPictureWriter::Write(qint64 facet, const QString& word, QImage flat, const Job& job,
                               ConverterFeedback& feedback)
{
    std::optional<FlatEncoding> flatEncoding;
    if (job.MakeFlat) {
        feedback.PostUpdate(facet, 40, saving(job.FlatFile), -1);
        flatEncoding.emplace(flat, job.FlatFile, job.Quality);
    }
    // A flat file already begun is finished even after a cancel, and its error still reaches the
    // caller. The flag is read again afterwards, so a cancel that arrives during the wait also
    // gives false.
    if (feedback.IsCancelRequested() || !job.MakeRotated) {
        if (flatEncoding)
            flatEncoding->finish();
        return !feedback.IsCancelRequested();
    }

    feedback.PostUpdate(facet, 60, QStringLiteral("Rotating ") + word + QStringLiteral("..."), -1);
    QImage rotated = RotatedPicture::RotatePicture45(flat, job.RotationThreads);
    flat = QImage(); // the encoding thread keeps its own reference until the flat file is done
    feedback.PostUpdate(facet, 90, saving(job.RotatedFile), -1);
    const QString temporary = JpegFile::WriteTemporary(rotated, job.RotatedFile, job.Quality);
    rotated = QImage();
    // On failure finish() rethrows the stored error, so Commit below is not reached and an
    // existing turned file stays as it was. The temporary file is removed first, since nothing
    // would do so after the throw.
    if (flatEncoding && !flatEncoding->succeeded()) {
        JpegFile::Discard(temporary);
        flatEncoding->finish();
    }
    JpegFile::Commit(temporary, job.RotatedFile);
    return true;
}
