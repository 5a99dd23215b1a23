/*
 * Answers every query from a plain public field, so a test changes what the code under test sees
 * by assigning that field, even after the character has been handed over.
 */
#pragma once

#include "tracking/TrackedCharacter.h"

#include <memory>

// A tracked character whose answers a test sets; counts the stop requests it gets.
class FakeTrackedCharacter : public TrackedCharacter {
public:
    explicit FakeTrackedCharacter(const QString& name = QString(), bool enhanced = false)
        : name(name), enhanced(enhanced)
    {
    }

    QString CharacterName() override { return name; }
    qint64 CharacterFacet() override { return facet; }
    std::optional<core::model::MapPoint> CharacterPosition() override { return position; }
    bool IsEnhancedClient() override { return enhanced; }
    void StopTracking() override { ++stops; }
    qint64 WindowHandle() override { return window; }

    QString name;
    bool enhanced = false;
    qint64 facet = 0;
    // Empty until a test sets it, so by default the character reports no position.
    std::optional<core::model::MapPoint> position;
    qint64 window = 0; // its game client's window
    int stops = 0;
};

// Returns the concrete type, so a test can still set the fields and read the stop count.
inline std::shared_ptr<FakeTrackedCharacter> makeCharacter(const QString& name = QString())
{
    return std::make_shared<FakeTrackedCharacter>(name);
}
