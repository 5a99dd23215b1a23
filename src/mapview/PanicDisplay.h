#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>

struct MapScene;
namespace core::model {
class MapMembers;
}

// The panic display's course: a call starts a flash of ten seconds whose transparency pulses
// between 255 and 200 in steps of 5; a call while one runs is dropped. Another member's call
// plays the remote panic sound; the user's own is sent to the group as a chat message. The
// flashing member and the transparency are written into the scene, which the panic layer
// draws. The owner steps it every StepMilliseconds and reads the time from the ticks it
// passes, so the course is placed by the clock.
class PanicDisplay {
public:
    /// Sends one message to the group: the command and its payload, bytes as they stand.
    using Sender = std::function<void(qint32 command, const QByteArray& payload)>;

    static constexpr qint64 DurationTicks = 600; // 10 s
    static constexpr int StepMilliseconds = 50;
    static constexpr int Invisible = 255;
    static constexpr int Strongest = 200;

    PanicDisplay(MapScene& scene, Sender send);

    /// A panic call of `member` at `now` (ticks). True when it started a flash: the member is
    /// not the one already flashing, the setting "EnablePanic" is on and no flash runs. A
    /// null member clears the scene's member (a running flash still runs out its time).
    bool setPanicPlayer(const std::shared_ptr<core::model::MapMembers>& member, qint64 now);
    /// One step at `now`: pulses the transparency while the flash is not older than
    /// DurationTicks; after that ends it (transparency 255, no member). False once ended.
    bool panicUpdate(qint64 now);

    bool Running() const { return mRunning; }
    qint64 panicTime() const { return mPanicTime; }
    int panicDelta() const { return mPanicDelta; }

private:
    MapScene& mScene;
    Sender mSend;
    bool mRunning = false;
    qint64 mPanicTime = 0;
    int mPanicDelta = 25;
};
