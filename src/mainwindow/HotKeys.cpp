/*
 * Turns the held keys into at most one chord per call; the panic is tested first, and each chord
 * is spaced by its own last tick.
 */
#include "mainwindow/HotKeys.h"

#include "platform/Keyboard.h"

HotKeys::Chord HotKeys::Poll(const platform::Keyboard& keys, qint64 ticks, const std::function<bool()>& panicEnabled)
{
    if (!keys.shiftDown() || !keys.controlDown() || !keys.altDown())
        return Chord::None;
    const bool panicOn = panicEnabled && panicEnabled();
    // With lastPanic at 1000, tick 1500 is still refused and 1501 fires.
    if (panicOn && keys.keyDown('Z') && ticks - lastPanic > PanicSpacing) {
        lastPanic = ticks;
        return Chord::Panic;
    }
    if (keys.keyDown('X') && ticks - lastNextChar > NextCharacterSpacing) {
        lastNextChar = ticks;
        return Chord::NextCharacter;
    }
    return Chord::None;
}
