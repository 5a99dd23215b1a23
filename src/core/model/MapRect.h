#pragma once

#include <QtGlobal>

namespace core::model {

// A rectangle in map coordinates (game tiles): its top-left corner and its size.
struct MapRect {
    qint64 Left = 0;
    qint64 Top = 0;
    qint64 Width = 0;
    qint64 Height = 0;

    friend bool operator==(const MapRect&, const MapRect&) = default;
};

} // namespace core::model
