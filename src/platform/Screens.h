#pragma once

#include <vector>

namespace platform {

/// One screen of the desktop, in screen pixels: its left and top edges and its size.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// The screens the desktop spans, as the window placement reads them to keep a restored
/// window within reach.
class Screens {
public:
    virtual ~Screens() = default;
    /// Every screen, the primary one first; empty when the system reports none.
    virtual std::vector<ScreenArea> screens() const = 0;
    /// The part of each screen that windows may take (the screen less its task bars and docks),
    /// in the order of `screens`.
    virtual std::vector<ScreenArea> availableAreas() const = 0;
};

} // namespace platform
