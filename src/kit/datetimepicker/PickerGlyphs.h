#pragma once

#include <QImage>

// The six source pictures of the picker's glyphs, PNG files kept in the source as Base64 text.
// They serve only as masks: their colours never reach the screen.
struct PickerGlyphs {
    QImage Left, Right;    ///< 20 × 20, black with alpha: the header's arrows
    QImage Down, Up;       ///< 64 × 64, black on white: the time page's chevrons
    QImage Calendar, Clock; ///< 48 × 48, black on white: the view button

    /// Reads all six, in the order left, right, down, up, calendar, clock.
    static PickerGlyphs Decode();
};
