#pragma once

#include <string>

namespace platform {

/// Sound output: a sound file played once, or the system beep. Both return at once.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    /// Starts playing the file (native path) once at the default volume, without waiting for
    /// its end. A file that cannot be played is skipped without notice.
    virtual void play(const std::string& nativePath) = 0;
    virtual void beep() = 0;
};

} // namespace platform
