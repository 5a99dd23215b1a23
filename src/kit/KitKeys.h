#pragma once

#include <QString>

class QKeyEvent;

// Keys as the kit's key events name them: one character, from the program's table of key
// texts (core::ui::KeyText). The arrows are the characters 28 to 31 (left, right, up, down),
// Escape 27, Return 13, Enter 3, Tab 9, Backspace 8, Delete 127; any other key is the first
// character it types. A key that types nothing gives "".
namespace KitKeys {
QString KeyText(const QKeyEvent* event);
}
