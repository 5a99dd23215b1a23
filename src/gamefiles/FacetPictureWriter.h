#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

class ConverterFeedback;

// Writes a facet's two JPEG files from its flat picture: the flat one, and the picture turned
// 45 degrees. The flat file is encoded on a second thread while the picture is turned and the
// turned one encoded, so the two encodings overlap; the files are the same as written one after
// the other.
class FacetPictureWriter {
public:
    struct Job {
        QString FlatFile;    // the flat picture's JPEG file (w + ".jpg")
        QString RotatedFile; // the turned picture's JPEG file (w + "_rot.jpg")
        bool MakeFlat = true;
        bool MakeRotated = true;
        int Quality = 90;
        int RotationThreads = 0; // 0: one per processor
    };

    /// Writes the files of `job` from `flat`, posting "Saving <flat file>..." at 40, "Rotating
    /// <word>..." at 60 and "Saving <turned file>..." at 90 for the facet. A cancel seen before the
    /// turn leaves the turned file unwritten. When the flat file fails, the turned one is not
    /// written either. Errors are IOException naming the file. Returns true when it ran to the end.
    static bool Write(qint64 facet, const QString& word, QImage flat, const Job& job, ConverterFeedback& feedback);
};
