#pragma once

#include <QString>

#include <memory>

namespace core::model {
class MapMembers;
}

// What the group-server link and its chat window need of the window that owns the link and of
// the map that draws its members. The main window implements it and hands it to its socket;
// a socket without one (tests, tools) simply has no map to tell.
class ClientSocketHost {
public:
    virtual ~ClientSocketHost() = default;

    /// The user's own member on the map; null while the map has none.
    virtual std::shared_ptr<core::model::MapMembers> UserMember() const = 0;
    /// The member the map view follows; null when none.
    virtual std::shared_ptr<core::model::MapMembers> FollowPlayer() const = 0;
    /// A member's panic call arrived; null for a caller who is not in the member list.
    virtual void setPanicPlayer(const std::shared_ptr<core::model::MapMembers>& member) = 0;
    /// Asks for a repaint of the map at the next opportunity.
    virtual void RefreshMap() = 0;
    /// Marks the map as due for a repaint by the main window's repaint timer.
    virtual void setPosChanged() = 0;
    /// Whether a text can be shown inside the followed game client now.
    virtual bool GameTextActive() const = 0;
    /// Shows `text` inside the followed game client.
    virtual void DisplayText(const QString& text) = 0;
};
