#pragma once

#include "core/settings/TextDictionary.h"

#include <QImage>

namespace core::model {

// The house and boat pictures that the map draws for buildings, keyed by picture name
// ("Tower", "rot_Tower", "5100" …); keys ignore letter case and a later picture under a known
// key replaces the earlier one.
struct HouseIconTable : core::settings::TextDictionary<QImage> {
};

} // namespace core::model
