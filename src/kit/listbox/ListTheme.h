#pragma once

#include "core/settings/Colour.h"

// Which of the three looks the list box paints in, decided afresh at every paint: the dark or
// the light immersive theme when the immersive colours exist, else the classic system colours.
namespace ListTheme {

enum class Kind { Dark, Light, Classic };
Kind current();
/// The desktop's dark-mode test, whatever the immersive colours.
bool darkMode();

/// The colours one paint of the rows uses, looked up once at its start.
struct RowColours {
    Kind kind = Kind::Light;
    core::settings::Colour chrome;          // pre-fill of every cell (dark and light themes)
    core::settings::Colour base;
    core::settings::Colour alternate;
    bool hasAlternate = true;
    core::settings::Colour hover;
    core::settings::Colour disabled;
    core::settings::Colour selected;
    core::settings::Colour text;
    core::settings::Colour textDisabled;
    core::settings::Colour textSelected;
    core::settings::Colour textSelectedDisabled;
    core::settings::Colour disclosure;
    core::settings::Colour disclosureDisabled;
    core::settings::Colour border;          // default cell border, without the immersive test
};
RowColours rowColours();
/// The border of a styled cell without a colour of its own: the immersive list colour of
/// the dark or light mode, without the immersive test (opaque black without them).
core::settings::Colour defaultBorder();

} // namespace ListTheme
