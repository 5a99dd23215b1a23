/*
 * Carries each located report into the reporting character's local record and, for the followed
 * character, on into the map's own member, the trail, the shown facet and the group server. Old
 * and new state are compared before a record is overwritten, since corpse markers, trail points
 * and repaints depend on the difference. Changes are sent through the gate of lastSendPacket: one
 * that falls in a used tick sets the pending flags, and the one-shot timer retries until the clock
 * moves on. The selector's events add and remove the local records and re-seat the own member.
 */
#include "mainwindow/PositionRouting.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerFacet.h"
#include "core/model/TrailPosition.h"
#include "core/settings/AppSettings.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/ServerPayload.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapKeys.h"
#include "platform/Clock.h"
#include "platform/Services.h"
#include "tracking/ClientSelect.h"
#include "tracking/TrackedCharacter.h"

using namespace core::app;
using namespace core::model;
using core::log::LogMessage;

namespace {

qint64 ticks()
{
    return platform::service<platform::Clock>().ticks();
}

/// Takes a report's state into a member record.
void takeReport(MapMembers& member, const PositionReport& report)
{
    member.X = report.x;
    member.Y = report.y;
    member.Facet = report.facet;
    member.HP = report.health;
    member.InBattle = report.inBattle;
    member.IsDead = report.dead;
    // From here on the coordinates count as real: for the own member this lets the keep-alive send
    // them and the next step leave a trail point.
    member.PositionKnown = true;
}

} // namespace

PositionRouting::PositionRouting(MapCanvas& map, ClientSocket& socket, std::function<ClientSelect*()> selector,
                                 std::function<ClientSelect&()> ensureSelector, std::function<void()> markChanged,
                                 QObject* parent)
    : QObject(parent), mMap(map), mSocket(socket), mSelector(std::move(selector)),
      mEnsureSelector(std::move(ensureSelector)), mMarkChanged(std::move(markChanged))
{
    // A tick is 1/60 s; the timer only wakes the check, the clock decides.
    mPendingTimer.setSingleShot(true);
    // Just over one tick (1000 / 60 is about 16.7 ms), so a wake-up normally finds the next tick
    // begun.
    mPendingTimer.setInterval(17);
    connect(&mPendingTimer, &QTimer::timeout, this, &PositionRouting::SendPendingPosition);
}

std::shared_ptr<MapMembers> PositionRouting::LocalMemberFor(const TrackedCharacter* character) const
{
    return character ? mLocalMembers.value(character) : nullptr;
}

bool PositionRouting::followed(const TrackedCharacter* character) const
{
    // Asks through mSelector, so that a mere check never creates a selector.
    const ClientSelect* selector = mSelector();
    return selector && selector->Followed() && selector->Followed().get() == character;
}

void PositionRouting::CharacterMoved(const std::shared_ptr<TrackedCharacter>& character, const PositionReport& report)
{
    if (!report.located)
        return;
    const qint64 x = report.x;
    const qint64 y = report.y;
    const qint64 facet = report.facet;
    const qint64 health = report.health;
    const bool inBattle = report.inBattle;
    const bool dead = report.dead;
    const MapPoint position{x, y};

    // Stands before the followed check, so that characters that are only listed keep their records
    // current too.
    if (const std::shared_ptr<MapMembers> member = LocalMemberFor(character.get())) {
        ClientSelect& selector = mEnsureSelector();
        member->Username = selector.ClientName(character);
        // Only the change from alive to dead marks a corpse, so further reports of a dead
        // character add none. The followed character is left to the code below, or one death could
        // give two markers.
        if (dead && !member->IsDead && !followed(character.get()))
            markCorpse(QStringLiteral("Corpse (") + member->Username + QLatin1Char(')'), position, facet);
        if (x != member->X || y != member->Y || facet != member->Facet || health != member->HP || dead != member->IsDead)
            mMarkChanged();
        takeReport(*member, report);
    }
    if (!character || !followed(character.get()))
        return;

    MapScene& scene = mMap.Scene();
    const QString name = character->CharacterName();
    if (scene.FollowedCharacterName.compare(name, Qt::CaseInsensitive) != 0) {
        scene.FollowedCharacterName = name;
        mMarkChanged();
    }
    LogMessage(QStringLiteral("Position update for followed character"));
    const std::shared_ptr<MapMembers> own = scene.UserMember;
    if (!own) {
        LogMessage(QStringLiteral("cMap.UserMember is Null"));
        return;
    }
    LogMessage(QStringLiteral("Checking position data"));
    const bool known = own->PositionKnown;
    if (known && x == own->X && y == own->Y && facet == own->Facet && health == own->HP && inBattle == own->InBattle
        && dead == own->IsDead)
        return;
    // A change of health alone, say 100 to 80 on the same spot, is still sent but is no move, so
    // it does not lead to UserMoved.
    const bool moved = !known || x != own->X || y != own->Y || facet != own->Facet;
    LogMessage(QStringLiteral("Position/Facet/HP Changed..."));
    if (dead && !own->IsDead) {
        LogMessage(QStringLiteral("Character is dead."));
        markCorpse(QStringLiteral("Corpse"), position, facet);
    }
    LogMessage(QStringLiteral("Adding Trail"));
    if (MapOptions::TrailEnabled.boolean(*App::instance()->mySettings)
        && known && (x != own->X || y != own->Y))
        addTrailPoint(position, facet);
    LogMessage(QStringLiteral("Updating UserMember"));
    // Must come before sendOwnPosition, because sendOwnRecord reads the member and not the report.
    takeReport(*own, report);
    // A view the user put on a member or a place keeps its facet until they centre again.
    if (!mMap.ViewHeld())
        mMap.setFacet(facet);
    sendOwnPosition(moved);
    LogMessage(QStringLiteral("Refreshing Display"));
    mMarkChanged();
}

void PositionRouting::markCorpse(const QString& description, const MapPoint& position, qint64 facet)
{
    App* app = App::instance();
    // The main window points myMarkers at the application's Markers, so the corpse joins that list
    // and not a copy held by the map.
    mMap.Scene().myMarkers->append(std::make_shared<MapMarker>(position.X, position.Y, MapFacetToMarkerFacet(facet),
                                                               QStringLiteral("CORPSE"), description,
                                                               InternalCategory, app->Icons));
}

// Newest first. The trail is kept to the length the map draws as each point comes, so it does
// not grow while the map is not drawn (the window minimised).
void PositionRouting::addTrailPoint(const MapPoint& position, qint64 facet)
{
    auto& trail = mMap.Scene().MovementTrail;
    trail.prepend(std::make_shared<TrailPosition>(position.X, position.Y, facet));
    // The oldest points are at the end and go first: with a limit of 3, a fourth point drops the
    // earliest. A limit of 0 or less leaves the trail empty.
    const qsizetype longest = std::max<qint64>(0, mMap.Options().MaxTrailDistance);
    if (trail.size() > longest)
        trail.resize(longest);
}

void PositionRouting::sendOwnPosition(bool moved)
{
    if (!mSocket.IsConnected())
        return;
    // Ticks are whole numbers: after a send at tick 600, a change at 600 waits and one at 601 goes
    // out at once.
    if (ticks() - lastSendPacket > 0) {
        sendNow(moved);
        return;
    }
    // Within the tick of the last send: the latest state goes out at the next one.
    mPendingSend = true;
    // Gathers over the wait: a step and then a mere health change in the same tick leave it true,
    // so the timer's send still calls UserMoved. The state itself is not stored, as it is read
    // from the own member when sent.
    mPendingMoved = mPendingMoved || moved;
    mPendingTimer.start();
}

void PositionRouting::SendPendingPosition()
{
    if (!mPendingSend)
        return;
    // The link or the own member may have gone during the wait; the change is then dropped, not
    // kept for a later connection.
    if (!mSocket.IsConnected() || !mMap.Scene().UserMember) {
        mPendingSend = false;
        mPendingMoved = false;
        return;
    }
    // A wake-up still within the used tick sends nothing and arms the one-shot timer again.
    if (ticks() - lastSendPacket > 0)
        sendNow(mPendingMoved);
    else
        mPendingTimer.start();
}

void PositionRouting::sendNow(bool moved)
{
    // The caller passes mPendingMoved by value, so clearing it here leaves `moved` intact.
    // Stopping the timer keeps a direct send from being followed by a pending one.
    mPendingSend = false;
    mPendingMoved = false;
    mPendingTimer.stop();
    LogMessage(QStringLiteral("Preparing update packet for server."));
    LogMessage(QStringLiteral("Sending updated information to server."));
    sendOwnRecord();
    lastSendPacket = ticks();
    if (moved)
        mMap.UserMoved();
}

void PositionRouting::SendKeepAlive()
{
    // Before any source reported a place the own member stands at a stand-in place, which the
    // group must not be told as ours.
    const std::shared_ptr<MapMembers>& own = mMap.Scene().UserMember;
    // The window polls every 30 s: 30 s after the last message the link is not yet quiet long
    // enough, at 60 s it is, so an idle link sends about once a minute.
    if (!own || !own->PositionKnown || !mSocket.IsConnected() || !mSocket.QuietFor(KeepAliveQuietMicroseconds))
        return;
    LogMessage(QStringLiteral("Preparing timed update packet for server."));
    sendOwnRecord();
}

void PositionRouting::sendOwnRecord()
{
    // Callers must have checked UserMember; it is dereferenced here without a test.
    const MapMembers& own = *mMap.Scene().UserMember;
    mSocket.SendMessage(ServerCommand::Position,
                        ServerPayload::PositionRecord(own.X, own.Y, own.Facet, own.HP, own.InBattle, own.IsDead));
    mSocket.Flush();
    mSocket.MarkMessage();
}

void PositionRouting::RefreshLocalCharacters()
{
    // Stays empty without a selector, so the map's list is then cleared and not left as it was.
    QList<std::shared_ptr<MapMembers>> others;
    if (const ClientSelect* selector = mSelector()) {
        const auto followedCharacter = selector->Followed();
        for (qsizetype i = 0; i < selector->Clients().size(); ++i) {
            const auto& character = selector->Clients()[i];
            if (character == followedCharacter)
                continue;
            if (auto member = LocalMemberFor(character.get()))
                others.append(std::move(member));
        }
    }
    mMap.Scene().LocalCharacters = others;
    mMarkChanged();
}

void PositionRouting::ClientAdded(ClientSelect& selector, const std::shared_ptr<TrackedCharacter>& character)
{
    if (!character)
        return;
    const std::optional<MapPoint> position = character->CharacterPosition();
    const QString record = selector.ClientName(character) + QLatin1Char('|')
                           + QString::number(position ? position->X : 0) + QLatin1Char(',')
                           + QString::number(position ? position->Y : 0) + QLatin1Char(',')
                           + QString::number(character->CharacterFacet()) + QStringLiteral(",100,0,0");
    auto member = std::make_shared<MapMembers>(record, App::instance()->mySettings.get());
    // The record holds 0,0 when there is no position, so this flag alone tells a filler from a
    // real place.
    member->PositionKnown = position.has_value();
    // Must precede the refresh, which looks the record up. A character added again gets a fresh
    // record in place of the old.
    mLocalMembers.insert(character.get(), std::move(member));
    RefreshLocalCharacters();
}

void PositionRouting::ClientRemoved(const TrackedCharacter* character)
{
    // The key is a bare pointer that keeps nothing alive, so the record must go with its
    // character, or a later one at the same address would find it.
    mLocalMembers.remove(character);
    RefreshLocalCharacters();
}

void PositionRouting::FollowedChanged(const std::shared_ptr<TrackedCharacter>& character)
{
    RefreshLocalCharacters();
    MapScene& scene = mMap.Scene();
    if (!character) {
        scene.FollowedCharacterName.clear();
        return;
    }
    scene.FollowedCharacterName = character->CharacterName();
    const std::shared_ptr<MapMembers> own = scene.UserMember;
    if (!own)
        return;
    const std::shared_ptr<MapMembers> local = LocalMemberFor(character.get());
    const std::optional<MapPoint> position = character->CharacterPosition();
    // The character's own position comes first unless it is 0,0 (0,25 would pass), then a known
    // place in its local record. With neither, the own member keeps the place it had.
    if (position && (position->X > 0 || position->Y > 0)) {
        own->X = position->X;
        own->Y = position->Y;
        own->PositionKnown = true;
    } else if (local && local->PositionKnown) {
        own->X = local->X;
        own->Y = local->Y;
        own->PositionKnown = true;
    }
    // The next report is compared with these values, so a character already recorded as dead gets
    // no new corpse marker on being followed.
    if (local) {
        own->HP = local->HP;
        own->InBattle = local->InBattle;
        own->IsDead = local->IsDead;
        local->Facet = character->CharacterFacet();
    }
    own->Facet = character->CharacterFacet();
    mMap.setFacet(own->Facet);
    // A view restored at the start is kept through the first change of character.
    if (own->PositionKnown && (own->X >= 1 || own->Y >= 1) && !mMap.TakeRestoredView()) {
        // TakeRestoredView is tested last, so a character without a known place does not use up
        // the restored view.
        mMap.setFollowPlayer(nullptr);
        mMap.CenterOnPoint(MapPoint{own->X, own->Y}, own->Facet);
    }
    // The points belong to the character followed before and would otherwise run on into the new
    // one's path.
    scene.MovementTrail.clear();
    mMarkChanged();
}
