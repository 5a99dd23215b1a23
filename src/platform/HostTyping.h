#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// Key strokes synthesised on this machine's display, which reach whichever window has its
/// keyboard focus (a game client under Wine among them), in user32's terms: characters become
/// virtual-key codes with modifier bits (as VkKeyScan gives them) on the layout in force now,
/// and virtual keys are pressed and released. Used from one thread at a time.
class HostTyping {
public:
    virtual ~HostTyping() = default;
    /// The key of `character` on the display's layout: a virtual-key code in the low 8 bits,
    /// 256 when it needs Shift; -1 when no key types it without a third level (AltGr).
    virtual std::int16_t vkKeyScan(char32_t character) = 0;
    /// Presses (or with `keyUp` releases) the display's key of `virtualKey`; false when no key
    /// carries it.
    virtual bool keybdEvent(std::uint8_t virtualKey, bool keyUp) = 0;
    /// Until endPhrase, keys are those of the layout that types a phrase of these characters:
    /// the one in force when it types them all, else another layout of the display's that
    /// does, in force while they are typed; and the keys type what they carry whatever lock
    /// (Caps Lock, Shift Lock) the user has set. A display of one layout and no locks needs
    /// neither.
    virtual void beginPhrase(const std::u32string& characters) { (void)characters; }
    /// Gives the user back the layout and the locks they had.
    virtual void endPhrase() {}
};

} // namespace platform
