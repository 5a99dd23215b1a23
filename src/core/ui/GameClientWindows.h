#pragma once

#include "tracking/records/WindowInstance.h"

#include <QList>

#include <optional>

namespace core::ui {

/// The running game-client windows, each with the character name from its title: classic
/// client windows front to back, then Enhanced Client windows front to back. A new list on
/// every call, empty when no client runs.
QList<WindowInstance> GetWindowInstances();

} // namespace core::ui

namespace modGlobal {

/// The game-client window that typed commands go to when the map follows no window of its own:
/// none at start, chosen in the travel menu or the boat window, never cleared.
inline std::optional<WindowInstance> Current_Char;

} // namespace modGlobal
