#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

class QFile;

namespace platform {

/// The layout of a Windows executable (PE32 or PE32+) as far as its Authenticode signature
/// needs it: where the certificate table lies, and which bytes the signature's image digest
/// covers. Reads only what it needs, from a file no larger than kMaxFileSize.
class PeImage {
public:
    static constexpr qint64 kMaxFileSize = qint64(1) << 30;
    /// Real signatures are a few kilobytes; a larger table is refused unread.
    static constexpr qint64 kMaxCertificateTable = qint64(4) << 20;

    enum class Shape {
        Signed,    ///< a well-formed executable with a certificate table
        Unsigned,  ///< a well-formed executable without one
        Malformed, ///< not an executable, cut short, too large or with a table out of place
    };

    /// Reads the headers of `file`, which is open for reading.
    explicit PeImage(QFile& file);

    Shape shape() const { return mShape; }

    /// The first entry of the certificate table when it is a PKCS#7 SignedData (revision
    /// 0x0200, type PKCS_SIGNED_DATA); empty otherwise or when the file cannot be read.
    QByteArray signedData() const;

    /// Hands `feed` the bytes the image digest covers, in order: the whole file but the
    /// checksum field, the certificate table's directory entry and the table. False when the
    /// file could not be read to the end.
    bool forEachDigestedChunk(const std::function<void(QByteArrayView)>& feed) const;

private:
    Shape readHeaders();
    Shape readCertificateEntry(qint64 entryOffset);

    QFile& mFile;
    qint64 mFileSize = 0;
    qint64 mChecksumOffset = 0;
    qint64 mCertificateEntryOffset = 0;
    qint64 mTableOffset = 0;
    qint64 mTableSize = 0;
    Shape mShape = Shape::Malformed;
};

} // namespace platform
