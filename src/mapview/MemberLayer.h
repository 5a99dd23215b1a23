#pragma once

#include "mapview/MapLayer.h"
#include "mapview/MemberPictures.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace core::model {
class MapMembers;
}

/// Where a member's picture goes on the drawing area. A picture pushed inside the area, or
/// the own one touching its left or top edge, is drawn cropped: without its position mark
/// (the top 8 rows), the rest stretched by 3 rows.
struct MemberPlacement {
    QPoint At;            // top left corner of the whole picture
    bool Cropped = false;

    /// The placement of a picture of `picture` size for a member drawn at canvas point
    /// `point` on an area of `area` size: another member's picture stands 2 pixels left of
    /// and above the own one's.
    static MemberPlacement Of(QPoint point, QSize picture, QSize area, bool own);
    /// Draws `picture` as placed.
    void Draw(QPainter& g, const QImage& picture) const;
};

// The other members of the group (the server socket's list) and the user's other local
// characters, in that order, each at its map position whatever facet it is on; the pictures
// it keeps are shared with the own character's layer. A paint builds at most
// MostBuildsPerPaint new pictures of group members: a large group that has just come in is
// drawn over a few paints, none of them long, the members still without a picture left out
// until the next.
class MemberLayer final : public MapLayer {
public:
    /// New pictures of group members one paint builds at most.
    static constexpr int MostBuildsPerPaint = 1000;

    Kind kind() const override { return Kind::Members; }
    void Paint(QPainter& g, const MapFrame& frame) override;

    /// The member pictures of this layer and of the own character's.
    MemberPictures& Pictures() { return mPictures; }
    /// True when the last paint left group members out for want of their pictures: another
    /// paint is due.
    bool PicturesDeferred() const { return mDeferred; }

    /// The other member or local character drawn under canvas point `p` on the facet shown,
    /// the nearest when several; null when none. A member's figure and name stand over and
    /// under its point.
    std::shared_ptr<core::model::MapMembers> PlayerAt(QPoint p, const MapFrame& frame) const;

private:
    /// Draws the member; with `builds`, only when its picture is kept or fewer than
    /// MostBuildsPerPaint were built so far (counted there).
    void DrawUserMarker(QPainter& g, const MapFrame& frame, const MemberPictures::Look& look,
                        const std::shared_ptr<core::model::MapMembers>& member, int* builds = nullptr);

    MemberPictures mPictures;
    bool mDeferred = false;
};
