#pragma once

#include "core/model/MapPoint.h"
#include "tracking/records/PositionReport.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ClientSelect;
class ClientSocket;
class MapCanvas;
class TrackedCharacter;
namespace core::model {
class MapMembers;
}

// The road of every position the user's own characters report, inside the main window: the
// member record kept for each listed character (drawn as the other local characters), corpse
// markers, and for the followed character the map's own member, its trail, the facet shown
// (unless the user holds the view elsewhere, MapCanvas::HoldView) and the position record sent
// to the group server, at most once per tick of 1/60 s.
//
// It also keeps the records in step with the client selector's events: a record per listed
// character, and the own member moved to a newly followed character.
//
// A change that comes within the tick of the last send is sent at the next tick, so the group
// always learns the latest position. UI thread only.
class PositionRouting : public QObject {
    Q_OBJECT
public:
    /// `selector` gives the client selector or null while there is none; `ensureSelector`
    /// makes it when there is none. `markChanged` marks the map as due for a repaint.
    PositionRouting(MapCanvas& map, ClientSocket& socket, std::function<ClientSelect*()> selector,
                    std::function<ClientSelect&()> ensureSelector, std::function<void()> markChanged,
                    QObject* parent = nullptr);

    /// Routes one report of `character` (one that is not located is dropped).
    void CharacterMoved(const std::shared_ptr<TrackedCharacter>& character, const PositionReport& report);
    /// The member record kept for the character; null when there is none.
    std::shared_ptr<core::model::MapMembers> LocalMemberFor(const TrackedCharacter* character) const;
    /// Gives the map the records of every listed character but the followed one, in the
    /// selector's order.
    void RefreshLocalCharacters();

    // The selector's events.
    /// A record for a newly listed character, at its position (0, 0 when it has none).
    void ClientAdded(ClientSelect& selector, const std::shared_ptr<TrackedCharacter>& character);
    void ClientRemoved(const TrackedCharacter* character);
    /// Moves the own member to the newly followed character and centres the map on it, unless
    /// a view restored at the start asks to be kept once; empties the trail.
    void FollowedChanged(const std::shared_ptr<TrackedCharacter>& character);

    /// The tick of the last position sent; 0 before the first.
    qint64 lastSendPacket = 0;
    /// True while a change waits for the next tick to be sent.
    bool HasPendingSend() const { return mPendingSend; }
    /// Sends the change that waits, once the tick has moved on; otherwise waits another tick.
    /// The pending-send timer calls it.
    void SendPendingPosition();

    /// Quiet time after which the keep-alive sends: 59 s without a message either way.
    static constexpr qint64 KeepAliveQuietMicroseconds = 59'000'000;
    /// The keep-alive: sends the own member's record when the link is connected and has been
    /// quiet for KeepAliveQuietMicroseconds (or no message ever went), also while the followed
    /// character stands still. It is not held back by the one send a tick, nor moves it.
    void SendKeepAlive();

private:
    void markCorpse(const QString& description, const core::model::MapPoint& position, qint64 facet);
    void addTrailPoint(const core::model::MapPoint& position, qint64 facet);
    /// Sends the own member now when connected and the tick moved on since the last send; a
    /// change within the same tick waits for the next one. `moved` asks the map to follow.
    void sendOwnPosition(bool moved);
    void sendNow(bool moved);
    /// The own member's position record sent and flushed; the link's last message is now.
    void sendOwnRecord();
    bool followed(const TrackedCharacter* character) const;

    MapCanvas& mMap;
    ClientSocket& mSocket;
    std::function<ClientSelect*()> mSelector;
    std::function<ClientSelect&()> mEnsureSelector;
    std::function<void()> mMarkChanged;
    QHash<const TrackedCharacter*, std::shared_ptr<core::model::MapMembers>> mLocalMembers;
    bool mPendingSend = false;
    bool mPendingMoved = false;
    QTimer mPendingTimer;
};
