#pragma once

#include "core/model/MapPoint.h"
#include "core/model/MarkerFacet.h"
#include "tracking/UOBuilding.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

// The houses and boats the assistant reported, for the map to draw: whole buildings in the
// order reported, and single house pieces by facet and tile. A tile counts as covered while it
// holds a piece. Both only grow and shrink through the reports the main window hands on
// (AddHouseBoat, DeleteHouseBoat) and are never saved.
class HouseStore {
public:
    /// The piece ids on one tile.
    using PieceIds = QSet<qint64>;
    /// The covered tiles of one facet, by HousePieceKey.
    using Tiles = QHash<qint64, PieceIds>;

    /// The whole buildings, in the order reported; no two at the same X and Y, whatever their
    /// facets (the reporter asks HasHouse first).
    QList<UOBuilding> Buildings;

    /// True when a building stands at the position's X and Y, on any facet.
    bool HasHouse(core::model::MapPoint position) const;
    /// The index in Buildings of the first building at the position's X and Y; -1 when none.
    qsizetype HouseIndexAt(core::model::MapPoint position) const;

    /// One reported house or boat of `type` on `facet`: from FirstPieceType on a house piece,
    /// below it a whole building, taken only where no building stands at the position's X and Y
    /// on any facet. True when the map is to be drawn again: for every piece, for a building
    /// only when it was taken.
    bool AddHouseBoat(core::model::MapPoint position, qint64 type, core::model::FacetID facet);
    /// One reported house or boat gone: a piece comes off its tile of `facet`; a building goes
    /// from the first place at the position's X and Y. True when the map is to be drawn again:
    /// for every piece, for a building only when there was one.
    bool DeleteHouseBoat(core::model::MapPoint position, qint64 type, core::model::FacetID facet);

    /// Records piece `id` on the position's tile of `facet`; a piece recorded twice is kept once.
    void AddHousePiece(core::model::MapPoint position, qint64 id, core::model::FacetID facet);
    /// Takes piece `id` off the position's tile of `facet`; a tile left without pieces is no
    /// longer covered. Nothing happens for a piece never recorded.
    void RemoveHousePiece(core::model::MapPoint position, qint64 id, core::model::FacetID facet);
    /// The covered tiles of `facet`; null when the facet never had a piece.
    const Tiles* PiecesOn(core::model::FacetID facet) const;
    /// True once any piece was ever recorded.
    bool HasPieceStore() const { return mHousePieces.has_value(); }

    /// Reported types from this on are house pieces; below it they are whole buildings.
    static constexpr qint64 FirstPieceType = 16384;

    /// The key of a tile: x × 65536 + y.
    static constexpr qint64 HousePieceKey(qint64 x, qint64 y) { return x * 65536 + y; }
    /// The tile of a key: its X by whole-number division, its Y the remainder.
    static constexpr core::model::MapPoint TileOfKey(qint64 key) { return {key / 65536, key % 65536}; }

private:
    std::optional<QHash<core::model::FacetID, Tiles>> mHousePieces; // none until the first piece
};
