#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class ConverterFeedback;

// Builds a facet's route grid from its map, statics and tile data, on the map converter's
// thread, reporting its two stages (standing levels, then the links between regions) through
// the converter and stopping early when the converter is cancelled.
//
// The surveying itself is not built yet: both stages walk the facet's block columns, report
// their share of the work and honour a cancel, and no grid file is written.
class NavBuilder {
public:
    /// Whether Build writes grid files. While it does not, a missing grid is no reason to draw
    /// a facet again: every start would otherwise redraw every facet. Tests of the check that
    /// wants current grids switch it on.
    static bool WritesGrids();
    static void SetWritesGrids(bool writes);

    /// Builds the grid of facet `facet` (`width` x `height` tiles) into `navFile`. Reports
    /// "Mapping <word> for routes..." at 91 and "Linking <word> regions..." at 95, each followed
    /// by its steps (percent = first value + 3 x step / 100). True when a grid was written.
    /// Throws InvalidArgumentException for a size the map data does not cover.
    bool Build(const QByteArray& map, const QByteArray& staticIndex, const QByteArray& statics,
               const QByteArray& tileData, qint64 width, qint64 height, const QString& navFile,
               ConverterFeedback& converter, qint64 facet);

private:
    /// One stage over the block columns; false when cancelled.
    bool runStage(qint64 facet, qint64 firstPercent, const QString& message, qint64 columns,
                  ConverterFeedback& converter);
};
