#pragma once

#include <QImage>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace core::model {
struct HouseIconTable;
}

// The picture of a building by its multi type (HouseIconKey) from the house icons: the rotated
// variant on the rotated map, nothing when the icon (or its rotated variant) is missing, and a
// 2 x 2 grey square, made once, for a type without a rule.
class HousePictures {
public:
    using IconSource = std::function<std::shared_ptr<core::model::HouseIconTable>()>;

    /// Without a source the icons are the application's (App::HouseIcons), read at every call.
    explicit HousePictures(IconSource icons = {});

    /// The picture for a building of `type` on the flat or the rotated map; null when none.
    QImage House_GetImage_Specific(qint16 type, bool rotated);

private:
    IconSource mIcons;
    QImage pictureHouseComponent; // the fallback, made on first need
};
