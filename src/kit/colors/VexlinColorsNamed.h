#pragma once

#include "core/settings/Colour.h"
#include "core/settings/TextDictionary.h"

// The 147 named colours of the web (the CSS Level 3 keywords, gray and grey both), written as
// the colour selector shows them.
namespace VexlinColors::Named {

/// A new dictionary of the named colours, in the order of the list (alphabetical, each grey
/// just after its gray); lookups ignore letter case. Every call makes its own.
core::settings::TextDictionary<core::settings::Colour> toDictionary();

} // namespace VexlinColors::Named
