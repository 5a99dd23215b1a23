#pragma once

#include "mapview/MapDisplayOptions.h"
#include "mapview/MapInteraction.h"
#include "mapview/MapLayer.h"
#include "mapview/MapScene.h"
#include "mapview/MarkerLabels.h"

#include <QHash>
#include <QImage>
#include <QPoint>

#include <memory>

namespace core::model {
class MapMarker;
}
class VisibleCategories;

// The markers of the visible categories and their labels; hidden while the map is dragged
// when the user asked so. Each marker's icon is drawn centred on its point, upright on the
// rotated map too, scaled with the zoom (up to 1.5 times its size) or fitted to the marker
// size; the marker under the pointer is drawn last with its full label, and with all labels
// on every drawn marker carries its first line. Every paint leaves in each marker it handles
// the box its icon covers (Bounds), or an empty box when it was not drawn, which the hit test
// reads.
class MarkerLayer final : public MapLayer {
public:
    Kind kind() const override { return Kind::Markers; }
    bool Shown(const MapFrame& frame) const override
    {
        return !(frame.Options.hideMarkersDrag && frame.Interaction.isDrag);
    }
    void Paint(QPainter& g, const MapFrame& frame) override;

    /// The label pictures kept between paints.
    MarkerLabels& Labels() { return mLabels; }
    const MarkerLabels& Labels() const { return mLabels; }

    /// The marker of a shown category drawn under canvas point `p`; null when none. A marker
    /// is found where the last paint drew its icon (its Bounds, right and bottom edges
    /// included); of several, the one whose icon's centre is nearest, the first in the list on
    /// a tie.
    std::shared_ptr<core::model::MapMarker> MarkerAt(QPoint p, const MapFrame& frame) const;
    static std::shared_ptr<core::model::MapMarker> MarkerAt(QPoint p, const MapScene::MarkerList& markers,
                                                            const VisibleCategories& visible);

private:
    /// What one paint works out once for all its markers.
    struct Pass {
        const MapFrame& Frame;
        const VisibleCategories& Visible;
        MarkerLabels::Shelf FullLabels;      // of the marker under the pointer, or of all
        MarkerLabels::Shelf FirstLineLabels; // of the others while all labels are on
    };
    void drawMarker(QPainter& g, Pass& pass, core::model::MapMarker& marker, bool hovered);

    /// `icon` at `size`, premultiplied, so that it is drawn without scaling; made once per
    /// icon and size.
    const QImage& sizedIcon(const QImage& icon, QSize size);

    MarkerLabels mLabels;
    struct SizedIconKey {
        qint64 Icon;
        int Width;
        int Height;
        friend bool operator==(const SizedIconKey&, const SizedIconKey&) = default;
        friend size_t qHash(const SizedIconKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.Icon, key.Width, key.Height);
        }
    };
    QHash<SizedIconKey, QImage> mSizedIcons;
};
