#pragma once

#include "platform/Screens.h"

namespace platform {

/// The screens a test sets: one of 1920 by 1080 at the origin until it sets others. Their
/// available areas are the screens whole unless the test sets `available`.
class FakeScreens final : public Screens {
public:
    std::vector<ScreenArea> screens() const override { return list; }
    std::vector<ScreenArea> availableAreas() const override { return available.empty() ? list : available; }

    std::vector<ScreenArea> list{{0, 0, 1920, 1080}};
    std::vector<ScreenArea> available;
};

} // namespace platform
