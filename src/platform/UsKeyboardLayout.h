#pragma once

#include <cstdint>

namespace platform {

/// The key of `character` on the US keyboard layout as VkKeyScan gives it: the virtual-key
/// code in the low 8 bits, 256 when Shift is needed; -1 for a character that layout has no
/// key for (any beyond ASCII among them).
std::int16_t UsVkKeyScan(char32_t character);

} // namespace platform
