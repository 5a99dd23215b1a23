#pragma once

#include "core/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class NavGrid;

// A facet's route-grid file in the Maps folder: the facet's file-name word + ".nav". All
// integers little-endian, the sections one after the other:
//
//   "ZVNV", version (16-bit, 3), width W and height H (32-bit, multiples of 8),
//   the tile words (2 x W x H bytes, row-major),
//   the block count B = (W / 8) x (H / 8) (32-bit) and B + 1 block offsets (32-bit record
//   indexes, blocks numbered column by column; the last is the record count E),
//   E (32-bit) and the E extra level records (4 bytes each, in block order),
//   the B cell bytes (row-major).
//
// NavGrid describes the fields. The staleness check reads only the first six bytes.
class NavGridFile {
public:
    static constexpr char Magic[] = "ZVNV";
    static constexpr quint16 CurrentVersion = 3;
    static constexpr qint64 HeaderSize = 6;

    /// The file's name for a facet's file-name word: word + ".nav".
    static QString FileName(const QString& word);

    /// True when `file` exists, can be read and opens with the magic (letter case ignored) and
    /// the current version. A file too short for the header, or one that cannot be read, fails.
    static bool HasCurrentHeader(const QString& file);
    /// The same test of the first HeaderSize bytes of a file.
    static bool IsCurrentHeader(const char* header);

    /// The size of a file of a W x H grid with `records` extra level records.
    static qint64 FileSize(qint64 width, qint64 height, qint64 records);

    /// Writes `grid` (all its sections; the record count is its last block offset) as the
    /// whole of `file`, under a temporary name that is then renamed, so that a half-written
    /// grid never takes the file's place. Throws IOException when the file cannot be written;
    /// an existing file then stays as it was.
    static void Write(const QString& file, const NavGrid& grid);

    /// Writes a grid file in pieces: the sections before the cell bytes a piece at a time (the
    /// builder writes them while its last stage computes the cells), then the cell bytes.
    /// Nothing takes the file's place before Finish; a writer destroyed before it leaves an
    /// existing file as it was. Every failure throws IOException.
    class Writer {
    public:
        /// Opens the temporary file for `grid`, whose tile words, block offsets and records
        /// are final.
        Writer(const QString& file, const NavGrid& grid);
        /// Writes up to `bytes` more of the sections before the cell bytes; true while some remain.
        bool WriteSome(qint64 bytes);
        /// Writes what remains and the cell bytes, and puts the file in place.
        void Finish(const QByteArray& cells);

    private:
        void check(bool written, const QString& error) const;

        QString mPath;
        SafeFile::Writer mOut;
        QByteArray mHeader, mTiles, mBlockCount, mOffsets, mRecordCount, mRecords;
        QList<QByteArrayView> mPieces;
        qsizetype mPiece = 0;
        qint64 mWritten = 0; // of the current piece
    };
};
