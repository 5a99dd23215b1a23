#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// Typing into a game client the way a player at the keyboard would: a window is brought to
// the front and key strokes are synthesised for the window with the keyboard focus, through
// platform::Desktop. Each routine asks the desktop for the user32 function it needs at every
// call; one the desktop does not offer raises a core::app::RuntimeException naming the function
// and "User32" (keys already sent stay sent). UI thread only.
//
// A key code is a virtual-key code in its low 8 bits with 256 for Shift, 512 for Ctrl and 1024
// for Alt, as VkKeyScan gives it; -1 is a character no key of the layout types.
namespace VB {

/// Key names (upper case) to key codes.
using KeyMap = QHash<QString, qint64>;

/// Brings the top-level window whose whole title is `title` (letter case ignored, any class)
/// to the front; true when it is the foreground window afterwards. `wait` has no effect.
bool AppActivate(const QString& title, bool wait = false);
/// Brings the window to the front; true when it is the foreground window afterwards. Does
/// nothing for 0.
bool AppActivateByHandle(qint64 handle);
/// The key code of the text's first character on the layout in force; 0 for empty text, -1
/// for a character no key types (one beyond the layout is never cut to 8 bits).
qint64 ASCIIToScanKey(const QString& text);
/// Puts the 50 key names into `map`: the named keys, F1 to F16 and the ten characters of the
/// key-string grammar with their keys on the layout in force. Raises for a null map.
void FillKeyMap(KeyMap* map);
/// One key press (`extended`: the extended-key flag) of the code's low 8 bits.
void KeyDown(qint64 code, bool extended);
/// One key release, as KeyDown.
void KeyUp(qint64 code, bool extended);
/// Types the key string into the window with the keyboard focus, synchronously and without a
/// pause: "+", "^", "%" hold Shift, Ctrl, Alt for the next key or "(…)" group; "{NAME n}"
/// types a named key n times ("}" right after "{" belongs to the name; names ignore case);
/// "~" is Enter. A ")" outside a group, or a braced key of code 0 (an empty name), stops the
/// typing. Every key is looked up before the first is typed: a string with a character no key
/// of the layout types (up to where it stops) types nothing and returns false; else true.
/// Every modifier it held is up again when it returns, also when it stops or raises. `wait`
/// has no effect.
bool SendKeys(const QString& keys, bool wait = false);
/// SendKeys that tells why it typed nothing: the characters of the key string no key of the
/// layout types, as UntypableCharacters names them, found by the same look-up that decided;
/// empty when the string was typed.
QString SendKeysOrKeyless(const QString& keys);
/// The characters of the key string that no key of the layout in force types, each once in
/// the order they come (those after a stop left out); empty when SendKeys can type it whole.
QString UntypableCharacters(const QString& keys);
/// How many times SendKeys built its key map in this process: once, at its first call.
int KeyMapBuilds();

} // namespace VB
