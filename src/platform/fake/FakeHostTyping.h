#pragma once

#include "platform/HostTyping.h"
#include "platform/UsKeyboardLayout.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

/// A display whose keyboard layout is the US one without the characters a test takes away
/// (changed at any moment, as a layout switch would), and which records the keys pressed and
/// released on it.
class FakeHostTyping final : public HostTyping {
public:
    struct KeyEvent {
        std::uint8_t virtualKey = 0;
        bool keyUp = false;
    };

    explicit FakeHostTyping(std::u32string keyless = {}) : keyless(std::move(keyless)) {}

    std::int16_t vkKeyScan(char32_t character) override
    {
        return keyless.find(character) != std::u32string::npos ? std::int16_t(-1) : UsVkKeyScan(character);
    }
    bool keybdEvent(std::uint8_t virtualKey, bool keyUp) override
    {
        events.push_back({virtualKey, keyUp});
        return true;
    }

    /// The characters no key of the layout types.
    std::u32string keyless;
    std::vector<KeyEvent> events;
};

} // namespace platform
