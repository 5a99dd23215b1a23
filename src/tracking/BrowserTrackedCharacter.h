#pragma once

#include "tracking/TrackedCharacter.h"
#include "tracking/WebSocket.h"
#include "tracking/records/PositionReport.h"

// One connection of the loopback position API, and at the same time one tracked own character
// (TrackingSource::Browser): a server-role WebSocket that accepts only the path "/position".
// The loopback position bridge writes the reported character into its fields; the class itself
// only answers the tracked-character questions from them. Made with makeConnection, so that
// the listener and the client selector share it.
class BrowserTrackedCharacter : public WebSocket, public TrackedCharacter {
    Q_OBJECT
public:
    static constexpr const char* BrowserBridgePath = "/position";

    BrowserTrackedCharacter();

    /// The reported character: written by the bridge, 0 and empty until the first accepted
    /// message.
    quint32 Serial = 0;
    QString Name;
    /// The last report accepted: its tile and facet answer for the character.
    PositionReport Report;
    /// Microseconds of the platform clock: when the connection was made, then when its last
    /// message was accepted.
    double LastSampleAt = 0;

    QString CharacterName() override;
    qint64 CharacterFacet() override;
    std::optional<core::model::MapPoint> CharacterPosition() override;
    bool IsEnhancedClient() override { return false; }
    /// Starts the closing handshake with code 1000.
    void StopTracking() override;
    qint64 WindowHandle() override { return 0; }
};
