/*
 * Resolves a multi type to its key and fetches the matching image from an icon table supplied by a
 * callable. The table is asked for anew on each icon lookup, so a replaced one takes effect at
 * once.
 */
#include "mapview/HousePictures.h"

#include "core/app/App.h"
#include "core/model/HouseIconTable.h"
#include "mapview/HouseIconKey.h"

namespace {

std::shared_ptr<core::model::HouseIconTable> applicationIcons()
{
    return core::app::App::instance()->HouseIcons;
}

} // namespace

HousePictures::HousePictures(IconSource icons) : mIcons(icons ? std::move(icons) : IconSource(&applicationIcons)) {}

QImage HousePictures::House_GetImage_Specific(qint16 type, bool rotated)
{
    const HouseIconKey key = HouseIconKey::Of(type);
    if (key.rule == HouseIconKey::Rule::Fallback) {
        // The square is filled once and then shared by later calls, flat or rotated.
        if (pictureHouseComponent.isNull()) {
            pictureHouseComponent = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
            pictureHouseComponent.fill(QColor(51, 51, 51));
        }
        return pictureHouseComponent;
    }
    if (key.rule == HouseIconKey::Rule::NoPicture)
        return {};
    // Holding the shared pointer locally keeps the table alive until the lookup is done.
    const auto icons = mIcons();
    // The rotated icon is looked up only once the flat one exists.
    if (!icons || !icons->contains(key.Key))
        return {};
    const QString shown = rotated ? QStringLiteral("rot_") + key.Key : key.Key;
    return icons->value(shown);
}
