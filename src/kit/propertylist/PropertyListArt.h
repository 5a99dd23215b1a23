#pragma once

#include "core/settings/Colour.h"

#include <QImage>

// The property list's button and expander art: PNG images kept as Base64 text, black shapes
// on a transparent ground in a 16-pixel and a 32-pixel form. Only the shape counts: the list
// shows each in one colour.
namespace PropertyListArt {

enum class Shape { Edit, Int, Popup, Checked, Unchecked, FolderOpen, FolderClosed };

/// The art of a shape, 32 pixels square when `large`, else 16.
const char* Base64(Shape shape, bool large);

/// The art's shape in `colour`: a picture of the art's size (at least 1 by 1) filled with the
/// colour, masked so that it is opaque where the art is dark and clear where it is empty.
QImage Icon_Draw(const char* art, core::settings::Colour colour);

} // namespace PropertyListArt
