#pragma once

#include "core/model/MapPoint.h"

#include <QString>
#include <QtGlobal>

#include <optional>

/// One of the player's own characters as a position source reports it (see TrackingSource for
/// the kinds). An interface without data; the client selector lists its implementers.
/// Everything runs on the UI thread.
class TrackedCharacter {
public:
    virtual ~TrackedCharacter() = default;

    /// The character's name; empty while the source has none.
    virtual QString CharacterName() = 0;
    /// The facet the character is on.
    virtual qint64 CharacterFacet() = 0;
    /// The character's map position in tiles; none while the source has none.
    virtual std::optional<core::model::MapPoint> CharacterPosition() = 0;
    /// True when the character comes from the Enhanced Client.
    virtual bool IsEnhancedClient() = 0;
    /// Ends the source's work for this character.
    virtual void StopTracking() = 0;
    /// The window handle of the character's game client; 0 when there is none.
    virtual qint64 WindowHandle() = 0;
};
