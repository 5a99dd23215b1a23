/*
 * Starts, steps and ends one panic flash at a time, writing its member and transparency into the
 * shared scene. setPanicPlayer begins the course, repeated panicUpdate calls move it, and a call
 * past DurationTicks clears it.
 */
#include "mapview/PanicDisplay.h"

#include "core/app/App.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/PanicSounds.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/ServerPayload.h"
#include "mapview/MapScene.h"

using core::model::MapMembers;

namespace {

constexpr int kStep = 5;

} // namespace

PanicDisplay::PanicDisplay(MapScene& scene, Sender send) : mScene(scene), mSend(std::move(send)) {}

bool PanicDisplay::setPanicPlayer(const std::shared_ptr<MapMembers>& member, qint64 now)
{
    const bool enabled = core::settings::CoreOptions::EnablePanic.boolean(*core::app::App::instance()->mySettings);
    // mRunning is tested apart from the scene's member because a null member clears that one
    // mid-flash, yet new calls stay refused until panicUpdate ends the course.
    if (member && member != mScene.panicPlayer && enabled && !mRunning) {
        const bool own = member == mScene.UserMember;
        if (!own)
            core::ui::PlayPanicRemote();
        mScene.panicPlayer = member;
        mPanicTime = now;
        mScene.panicOpacity = Invisible;
        mPanicDelta = -kStep;
        mRunning = true;
        // Sent whether or not the link is up; the socket decides.
        if (own && mSend)
            mSend(ServerCommand::Chat, ServerPayload::PanicCall(member->Username));
        return true;
    }
    if (!member)
        mScene.panicPlayer = nullptr;
    return false;
}

bool PanicDisplay::panicUpdate(qint64 now)
{
    if (now - mPanicTime <= DurationTicks) {
        mScene.panicOpacity += mPanicDelta;
        // From 255 with a delta of -5, the eleventh step reaches 200 and turns the sign; eleven
        // more return to 255, which turns it again.
        if (mScene.panicOpacity <= Strongest || mScene.panicOpacity > Invisible - 1)
            mPanicDelta = -mPanicDelta;
        return true;
    }
    mRunning = false;
    mScene.panicOpacity = Invisible;
    setPanicPlayer(nullptr, now);
    return false;
}
