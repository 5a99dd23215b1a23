#pragma once

#include "platform/Keyboard.h"

#include <atomic>

namespace platform {

/// Keys that a test holds down for as long as it likes.
class FakeKeyboard final : public Keyboard {
public:
    bool altDown() const override { return alt; }
    bool controlDown() const override { return control; }
    bool shiftDown() const override { return shift; }

    std::atomic<bool> alt{false};
    std::atomic<bool> control{false};
    std::atomic<bool> shift{false};
};

} // namespace platform
