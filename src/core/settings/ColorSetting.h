#pragma once

#include "core/settings/Colour.h"

#include <QString>

namespace core::settings {

class AppSettings;

// A colour option kept as four whole-number keys: its name followed by "_red", "_green",
// "_blue" and "_alpha" (alpha is transparency). Every reader and writer of such an option goes
// through these two, so the channel order and the range rule live in one place.

/// The colour under `prefix`; each channel missing from the store records its default, written
/// as decimal text. A stored channel outside 0 to 255 is held to the nearer end instead of
/// wrapping (a hand-edited 300 reads 255).
Colour GetColorValue(AppSettings& store, const QString& prefix, int red, int green, int blue, int alpha);
/// Stores the four channels of `colour` under `prefix`, red first, alpha last.
void SetColorValue(AppSettings& store, const QString& prefix, Colour colour);

} // namespace core::settings
