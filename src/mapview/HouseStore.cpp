/*
 * Keeps reported buildings in a list and house pieces in nested hashes, from facet to tile key to
 * piece ids. The reported type decides which of the two a report changes: 16383 is still a
 * building, 16384 already a piece.
 */
#include "mapview/HouseStore.h"

using core::model::FacetID;
using core::model::MapPoint;

bool HouseStore::HasHouse(MapPoint position) const
{
    return HouseIndexAt(position) >= 0;
}

qsizetype HouseStore::HouseIndexAt(MapPoint position) const
{
    for (qsizetype i = 0; i < Buildings.size(); ++i) {
        if (Buildings[i].X == position.X && Buildings[i].Y == position.Y)
            return i;
    }
    return -1;
}

bool HouseStore::AddHouseBoat(MapPoint position, qint64 type, FacetID facet)
{
    if (type >= FirstPieceType) {
        AddHousePiece(position, type, facet);
        return true;
    }
    if (HasHouse(position))
        return false; // one building per X and Y, whatever the facet
    Buildings.append(UOBuilding(position, type, facet));
    return true;
}

bool HouseStore::DeleteHouseBoat(MapPoint position, qint64 type, FacetID facet)
{
    if (type >= FirstPieceType) {
        RemoveHousePiece(position, type, facet);
        return true;
    }
    // Only X and Y select the building; neither its type nor its facet is compared with the
    // report.
    const qsizetype index = HouseIndexAt(position);
    if (index < 0)
        return false;
    Buildings.removeAt(index);
    return true;
}

void HouseStore::AddHousePiece(MapPoint position, qint64 id, FacetID facet)
{
    // Created only once, since a second emplace would discard the pieces already recorded.
    if (!mHousePieces)
        mHousePieces.emplace();
    (*mHousePieces)[facet][HousePieceKey(position.X, position.Y)].insert(id);
}

void HouseStore::RemoveHousePiece(MapPoint position, qint64 id, FacetID facet)
{
    if (!mHousePieces)
        return;
    const auto tiles = mHousePieces->find(facet);
    if (tiles == mHousePieces->end())
        return;
    const auto tile = tiles->find(HousePieceKey(position.X, position.Y));
    if (tile == tiles->end())
        return;
    tile->remove(id);
    // The facet's tiles stay, even when none is left.
    if (tile->isEmpty())
        tiles->erase(tile);
}

const HouseStore::Tiles* HouseStore::PiecesOn(FacetID facet) const
{
    if (!mHousePieces)
        return nullptr;
    // The result points into the store's own hash, so it must not be kept across a change to the
    // pieces.
    const auto tiles = mHousePieces->constFind(facet);
    return tiles == mHousePieces->constEnd() ? nullptr : &*tiles;
}
