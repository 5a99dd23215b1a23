#pragma once

#include "tracking/records/WindowInstance.h"

#include <QList>

namespace core::ui {

/// The running game-client windows, each with the character name from its title: classic
/// client windows front to back, then Enhanced Client windows front to back. A new list on
/// every call, empty when no client runs.
QList<WindowInstance> GetWindowInstances();

} // namespace core::ui
