/*
 * Places and draws the pictures of group members, local characters and the own character, and
 * finds the member under a canvas point. Each paint takes a member's map position, gets its
 * picture from the shared cache, turns the position into a canvas point and lets MemberPlacement
 * fit the picture into the area. The hit test works out canvas points afresh instead of reading
 * what a paint left, so it also finds members whose pictures were put off.
 */
#include "mapview/MemberLayer.h"

#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"
#include "mapview/OwnCharacterLayer.h"

#include <QPainter>

#include <cstdlib>
#include <limits>

using core::model::MapMembers;

namespace {

// Rows of the position mark at the top of a member picture, and how far down a cropped
// picture starts.
constexpr int kMarkRows = 8;
constexpr int kCroppedTop = 5;

} // namespace

MemberPlacement MemberPlacement::Of(QPoint point, QSize picture, QSize area, bool own)
{
    const double halfWidth = picture.width() / 2.0;
    MemberPlacement placed;
    int x = 0;
    int y = 0;
    if (own) {
        x = std::max(0, int(point.x() - halfWidth));
        y = std::max(0, point.y());
    } else {
        x = int(point.x() - halfWidth - 2);
        y = point.y() - 2;
        if (x < 0) {
            x = 0;
            placed.Cropped = true;
        }
        if (y < 0) {
            y = 0;
            placed.Cropped = true;
        }
    }
    // Tested after the left and top, so the right and bottom edges win: a picture 120 wide on an
    // area 100 wide ends at x = -20.
    if (x + picture.width() > area.width()) {
        x = area.width() - picture.width();
        placed.Cropped = true;
    }
    if (y + picture.height() > area.height()) {
        y = area.height() - picture.height();
        placed.Cropped = true;
    }
    // The clamp to 0 above sets no flag for the own picture; this test does, and it also catches
    // one that lands exactly on 0.
    if (own && (x < 1 || y < 1))
        placed.Cropped = true;
    placed.At = QPoint(x, y);
    return placed;
}

void MemberPlacement::Draw(QPainter& g, const QImage& picture) const
{
    if (!Cropped) {
        g.drawImage(At, picture);
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    if (h <= kMarkRows)
        return;
    // The bottom edge stays put: of a picture 30 high, rows 8 to 29 (22 rows) fill the 25 rows
    // from 5 down.
    g.drawImage(QRect(At.x(), At.y() + kCroppedTop, w, h - kCroppedTop), picture, QRect(0, kMarkRows, w, h - kMarkRows));
}

void MemberLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const auto look = MemberPictures::Look::Of(frame);
    // Must come before the first lookup, since the cache stamps each picture it hands out with the
    // current paint and makes room by those stamps.
    mPictures.BeginPaint();
    mDeferred = false;
    if (frame.Scene.mySocket) {
        int builds = 0;
        for (const auto& member : frame.Scene.mySocket->Clients)
            DrawUserMarker(g, frame, look, member, &builds);
    }
    // The user's own few characters are always drawn.
    for (const auto& member : frame.Scene.LocalCharacters)
        DrawUserMarker(g, frame, look, member);
}

void MemberLayer::DrawUserMarker(QPainter& g, const MapFrame& frame, const MemberPictures::Look& look,
                                 const std::shared_ptr<MapMembers>& member, int* builds)
{
    const auto place = MapRecords::memberPlace(member.get());
    if (!place)
        return;
    QImage picture = builds ? mPictures.Cached(member, look) : QImage();
    if (picture.isNull()) {
        // Only a cache miss counts, so kept pictures further down the list are still drawn once
        // the limit is reached.
        if (builds && (*builds)++ >= MostBuildsPerPaint) {
            mDeferred = true;
            return;
        }
        picture = mPictures.DrawUser(member, look);
    }
    if (picture.isNull())
        return;
    const QPoint point = frame.View.XYFromCoords(place->Position);
    MemberPlacement::Of(point, picture.size(), QSize(frame.Width, frame.Height), false).Draw(g, picture);
}

void OwnCharacterLayer::Paint(QPainter& g, const MapFrame& frame)
{
    const auto own = MapRecords::placed(frame.Scene.UserMember);
    if (!frame.Scene.mySocket || !own)
        return;
    const QImage picture = mPictures.DrawUser(own, MemberPictures::Look::Of(frame));
    if (picture.isNull())
        return;
    const QPoint point = frame.View.XYFromCoords(MapRecords::memberPlace(own.get())->Position);
    MemberPlacement::Of(point, picture.size(), QSize(frame.Width, frame.Height), true).Draw(g, picture);
}

std::shared_ptr<MapMembers> MemberLayer::PlayerAt(QPoint p, const MapFrame& frame) const
{
    std::shared_ptr<MapMembers> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    const auto consider = [&](const std::shared_ptr<MapMembers>& member) {
        const auto place = MapRecords::memberPlace(member.get());
        if (!place || place->Facet != frame.Facet)
            return;
        const QPoint drawn = frame.View.XYFromCoords(place->Position);
        const qint64 dx = qint64(p.x()) - drawn.x();
        const qint64 dy = qint64(p.y()) - drawn.y();
        // For a member drawn at (100, 100) this takes x from 86 to 114 and y from 92 to 124.
        if (std::abs(dx) > 14 || dy < -8 || dy > 24)
            return;
        const qint64 distance = dx * dx + dy * dy;
        // Strictly less, so on a tie the first one considered stays, a group member before a local
        // character.
        if (distance < nearestDistance) {
            nearest = member;
            nearestDistance = distance;
        }
    };
    if (frame.Scene.mySocket) {
        for (const auto& member : frame.Scene.mySocket->Clients)
            consider(member);
    }
    for (const auto& member : frame.Scene.LocalCharacters)
        consider(member);
    return nearest;
}
