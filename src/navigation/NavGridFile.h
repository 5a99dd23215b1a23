#pragma once

#include "core/settings/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

class NavGrid;

// A facet's route-grid file in the Maps folder: the facet's file-name word + ".nav". All
// integers little-endian, the sections one after the other:
//
//   "ZVNV", version (16-bit, 3), width W and height H (32-bit; the builder writes multiples
//   of 8, the reader also takes others, whose last partial cells have no cell byte),
//   the tile words (2 x W x H bytes, row-major),
//   the block count B = (W / 8) x (H / 8) (32-bit) and B + 1 block offsets (32-bit record
//   indexes, blocks numbered column by column; the last is the record count E),
//   E (32-bit) and the E extra level records (4 bytes each, in block order),
//   the B cell bytes (row-major); nothing after them is read.
//
// NavGrid describes the fields. The staleness check and NavGrid::Load judge a file by the same
// reading of its layout (ReadLayout), so a file the loader refuses counts as stale and is
// built again.
class NavGridFile {
public:
    static constexpr char Magic[] = "ZVNV";
    static constexpr quint16 CurrentVersion = 3;
    static constexpr qint64 HeaderSize = 6;

    /// The file's name for a facet's file-name word: word + ".nav".
    static QString FileName(const QString& word);

    /// True when `file` exists, ReadLayout takes it (the loader reads it) and its width and
    /// height are `facetSize`'s.
    static bool IsCurrent(const QString& file, QSize facetSize);
    /// The test of the magic (letter case ignored) and the current version in the first
    /// HeaderSize bytes of a file.
    static bool IsCurrentHeader(const char* header);

    /// What a file's header says and its section sizes, once they agree.
    struct Layout {
        qint64 width = 0;
        qint64 height = 0;
        qint64 blocks = 0;   // (width / 8) x (height / 8)
        qint64 records = 0;  // extra level records
        QByteArray offsets;  // the block offset table, as stored
    };
    /// Reads the header, the block count, the block offsets and the record count of an open
    /// file: none unless the magic and version are current, the width and height lie in 1 to
    /// NavGrid::kMaxSide, the block count is (W / 8) x (H / 8), the offsets never decrease
    /// and stay within the records, and the file is at least as long as its sections. Never
    /// throws; reads only these fields.
    static std::optional<Layout> ReadLayout(QFile& stream);
    /// Where the sections of a layout begin.
    static constexpr qint64 TilesAt = 14;
    static qint64 RecordsAt(qint64 width, qint64 height);

    /// The size of a file of a W x H grid with `records` extra level records.
    static qint64 FileSize(qint64 width, qint64 height, qint64 records);

    /// Writes `grid` (all its sections; the record count is its last block offset) as the
    /// whole of `file`, under a temporary name that is then renamed, so that a half-written
    /// grid never takes the file's place. Throws IOException when the file cannot be written;
    /// an existing file then stays as it was.
    static void Write(const QString& file, const NavGrid& grid);

    /// The first bytes of a file: magic, version, width and height.
    static constexpr qint64 HeaderBytes = 14;
    static QByteArray Header(qint64 width, qint64 height);

    /// A grid file written in pieces, in file order, as they become ready (the builder writes
    /// the tile words while it still computes the cells). Nothing takes the file's place before
    /// Finish; a writer destroyed before it leaves an existing file as it was. Every failure
    /// throws IOException.
    class Writer {
    public:
        /// Opens the temporary file.
        explicit Writer(const QString& file);
        /// Adds a piece to write after those added before; it must stay unchanged up to where
        /// WriteSome is allowed to write.
        void Append(QByteArrayView piece, const QByteArray& owner = {});
        void Append(const QByteArray& piece) { Append(QByteArrayView(piece), piece); }
        /// Writes up to `bytes` more of what was added, but nothing at or past the file offset
        /// `limit` (all when negative); true while some of that remains.
        bool WriteSome(qint64 bytes, qint64 limit = -1);
        /// Writes what remains and puts the file in place.
        void Finish();

    private:
        void check(bool written, const QString& error) const;

        QString mPath;
        core::settings::SafeFile::Writer mOut;
        QList<QByteArrayView> mPieces;
        QList<QByteArray> mOwners; // keep the pieces' bytes alive
        qsizetype mPiece = 0;
        qint64 mWritten = 0; // of the current piece
        qint64 mOffset = 0;  // in the file
    };

    /// Adds the sections after the tile words of `grid` (block count and offsets, record
    /// count and records) to `file`.
    static void AppendAfterTiles(Writer& file, const NavGrid& grid);
};
