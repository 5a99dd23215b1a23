/*
 * Makes no sound: paths to play are kept in call order, and beeps are merely counted.
 */
#pragma once

#include "platform/SoundPlayer.h"

#include <string>
#include <vector>

namespace platform {

/// Records what would have sounded.
class FakeSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string& nativePath) override { played.push_back(nativePath); }
    void beep() override { ++beeps; }

    std::vector<std::string> played;
    int beeps = 0;
};

} // namespace platform
