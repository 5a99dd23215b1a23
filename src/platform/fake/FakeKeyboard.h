#pragma once

#include "platform/Keyboard.h"

#include <array>
#include <atomic>
#include <cctype>

namespace platform {

/// Keys that a test holds down for as long as it likes.
class FakeKeyboard final : public Keyboard {
public:
    bool altDown() const override { return alt; }
    bool controlDown() const override { return control; }
    bool shiftDown() const override { return shift; }
    bool keyDown(char key) const override { return keys[slot(key)]; }
    bool enterDown() const override { return enter; }

    /// Holds the letter or digit key down, or lets it go.
    void hold(char key, bool down = true) { keys[slot(key)] = down; }
    /// Shift, Ctrl and Alt together, held or let go.
    void holdChord(bool down = true)
    {
        shift = down;
        control = down;
        alt = down;
    }

    std::atomic<bool> alt{false};
    std::atomic<bool> control{false};
    std::atomic<bool> shift{false};
    std::atomic<bool> enter{false};

private:
    static std::size_t slot(char key) { return std::size_t(std::toupper(static_cast<unsigned char>(key))) & 0x7f; }

    std::array<std::atomic<bool>, 128> keys{};
};

} // namespace platform
