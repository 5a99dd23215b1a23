#pragma once

#include "gamefiles/FacetBitmap.h"

#include <QByteArray>
#include <QString>

class ConverterFeedback;

// Decoders of the ready-made facet pictures the game clients ship: the classic client's
// run-length facet image and the Enhanced Client's DXT1 DDS image. Both give a FacetBitmap.
// Errors are IOException / UnsupportedFormatException naming the file.
class FacetImageReader {
public:
    /// Largest side of a run-length facet image we accept: the largest facet the game knows is
    /// 8192 tiles, and a picture is never made larger than that from a header alone.
    static constexpr qint64 MaxSide = 8192;

    /// The classic run-length facet image in `file`.
    static FacetBitmap ReadFacetImage(const QString& file, ConverterFeedback* feedback = nullptr);
    /// The Enhanced Client's DDS facet image in `file`.
    static FacetBitmap ReadDDSImage(const QString& file, ConverterFeedback* feedback = nullptr);
    /// Posts "Reading <name>..." for the facet, then reads the DDS image.
    static FacetBitmap ReadECImage(qint64 id, const QString& file, ConverterFeedback& feedback);

    /// The decoders on bytes already read; `fileName` names them in errors.
    static FacetBitmap DecodeFacetImage(const QByteArray& bytes, const QString& fileName,
                                        ConverterFeedback* feedback = nullptr);
    static FacetBitmap DecodeDDSImage(const QByteArray& bytes, const QString& fileName,
                                      ConverterFeedback* feedback = nullptr);
};
