#pragma once

#include <QFont>

namespace core::ui {

// The font of the program's windows, the one their "System" font stands for. The windows are
// laid out for the Windows system font at its default size (9 points at 96 dots per inch);
// here it is Carlito, which has the widths of Calibri and is narrower than the Windows font,
// so every caption of those layouts shows whole. install-deps brings it; a machine without it
// keeps the font the toolkit chose.
namespace InterfaceFont {

inline constexpr const char* Family = "Carlito";
inline constexpr int PointSize = 9;

/// The interface font.
QFont Make();
/// Makes it the application's font, for every window made from then on. Logs which face
/// stands in when the machine lacks the family.
void Use();

} // namespace InterfaceFont

} // namespace core::ui
