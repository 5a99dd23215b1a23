#pragma once

#include "core/ui/NamedPictureList.h"

#include <QImage>

namespace core::ui {

// The program's 72 named pictures. Each accessor reads its PNG file from the pictures that
// ship beside the program on first use and then returns the cached picture; while a read
// gives no picture, the next call reads again. UI thread only.
namespace NamedPictures {

#define CORVANDEL_DECLARE_PICTURE(name, file) QImage name();
CORVANDEL_NAMED_PICTURES(CORVANDEL_DECLARE_PICTURE)
#undef CORVANDEL_DECLARE_PICTURE

/// Forgets every cached picture, as a new run starts; for tests.
void ResetCache();

} // namespace NamedPictures

} // namespace core::ui
