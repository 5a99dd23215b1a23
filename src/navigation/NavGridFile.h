#pragma once

#include <QString>
#include <QtGlobal>

// A facet's route-grid file in the Maps folder: the facet's file-name word + ".nav". It opens
// with the four bytes "ZVNV" and the format version (unsigned 16-bit, little-endian); the rest
// is the path search's.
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
};
