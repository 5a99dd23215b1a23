#pragma once

#include <QtGlobal>

#include <functional>

namespace platform {
class Keyboard;
}

// The main window's two global hot keys, sampled every 25 ms whichever program has the focus,
// so the player can use them while playing in the game client. Shift+Ctrl+Alt+Z raises the
// panic alarm, at most once in 500 ticks however long it is held; Shift+Ctrl+Alt+X follows the
// next character, at most once in 10 ticks, on any sample where the panic did not fire, so a
// held chord steps through the characters about five times a second.
class HotKeys {
public:
    enum class Chord { None, Panic, NextCharacter };

    /// Ticks (1/60 s) that must have passed, and a little more, since the last of each.
    static constexpr qint64 PanicSpacing = 500;
    static constexpr qint64 NextCharacterSpacing = 10;

    /// What the keys held now ask for at the tick count `ticks`, and records that tick for it.
    /// `panicEnabled` is asked whenever Shift, Ctrl and Alt are held, whatever the fourth key.
    Chord Poll(const platform::Keyboard& keys, qint64 ticks, const std::function<bool()>& panicEnabled);

    /// The tick counts of the last panic and the last step to the next character; 0 for none.
    qint64 lastPanic = 0;
    qint64 lastNextChar = 0;
};
