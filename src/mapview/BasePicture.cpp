/*
 * Turns what the facet picture and the overlays are drawn from into a byte string and keeps one
 * image under it. KeyOf makes the string, Draw answers with the kept image when the string
 * matches, and Offer is for the frames Draw turned down. With the same key on every frame, the
 * first Offer only notes it, the second copies the image, and the third frame is the first that
 * Draw can serve.
 */
#include "mapview/BasePicture.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/model/Overlay.h"
#include "core/model/OverlayLine.h"
#include "core/model/OverlayOval.h"
#include "core/model/OverlayRect.h"
#include "mapview/MapRecords.h"
#include "mapview/MapScene.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>

using namespace core::model;

namespace {

QDataStream& operator<<(QDataStream& out, MapPoint p)
{
    return out << qint64(p.X) << qint64(p.Y);
}

QDataStream& operator<<(QDataStream& out, const core::settings::Colour& c)
{
    return out << c.red() << c.green() << c.blue() << c.alpha();
}

// Every field of a part that its drawing reads.
void writePart(QDataStream& out, const OverlayPart& part)
{
    out << part.Facet << part.ForeColor << part.PenWidth << part.PenHeight << part.Relative
        << qint64(part.RepeatAxis) << part.RepeatInterval;
    // The letter ahead of the numbers keeps two kinds of shape with equal fields from writing the
    // same bytes.
    if (const auto* rect = dynamic_cast<const OverlayRect*>(&part))
        out << 'r' << rect->Bounds.Left << rect->Bounds.Top << rect->Bounds.Width << rect->Bounds.Height;
    else if (const auto* line = dynamic_cast<const OverlayLine*>(&part))
        out << 'l' << line->p1 << line->p2 << line->RepeatMax;
    else if (const auto* oval = dynamic_cast<const OverlayOval*>(&part))
        out << 'o' << oval->Position << oval->Radius << oval->Fill;
    else
        out << '-'; // draws nothing
}

} // namespace

QByteArray BasePicture::KeyOf(const MapFrame& frame)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    const ViewGeometry& view = frame.View;
    // cacheKey stands in for the pixels: Qt gives an altered image a new one, so the picture
    // itself is never read here.
    out << frame.Width << frame.Height << qint64(frame.Facet) << frame.FacetMap.cacheKey() << view.ZoomLevel
        << view.OffsetX << view.OffsetY << view.Rotated << view.Center_Unrotated << view.Center_Rotated;
    // Shapes placed from the own character move with it.
    if (const auto own = MapRecords::memberPlace(frame.Scene.UserMember.get()))
        out << own->Position;
    const core::app::App* app = core::app::App::instance();
    if (!app)
        return key;
    for (const auto& overlay : app->AllOverlays) {
        if (!overlay)
            continue;
        // The part count marks where an overlay's data ends. Parts of a disabled overlay stay out,
        // so editing them leaves the key as it was.
        out << quintptr(overlay.get()) << overlay->Enabled << overlay->Order << overlay->OverrideColor
            << overlay->OverrideColorValue << qint64(overlay->Parts.size());
        if (!overlay->Enabled)
            continue;
        for (const auto& part : overlay->Parts)
            if (part)
                writePart(out, *part);
            else
                out << '0';
    }
    return key;
}

bool BasePicture::Draw(QPainter& g, const QByteArray& key) const
{
    if (mPicture.isNull() || key != mKey)
        return false;
    g.drawImage(0, 0, mPicture);
    return true;
}

void BasePicture::Offer(QPainter& g, const QByteArray& key)
{
    if (key != mLastKey) {
        mLastKey = key;
        return;
    }
    QPaintDevice* device = g.device();
    // The copy goes back at (0, 0) unscaled, so a clipped or transformed painter can't supply it.
    // The device type also makes the cast below valid.
    if (!device || device->devType() != QInternal::Image || g.hasClipping() || !g.transform().isIdentity())
        return;
    // A deep copy, so whatever is painted on the device later doesn't reach the kept picture.
    mPicture = static_cast<QImage*>(device)->copy();
    mKey = key;
}

void BasePicture::Clear()
{
    mPicture = QImage();
    mKey.clear();
    mLastKey.clear();
}
