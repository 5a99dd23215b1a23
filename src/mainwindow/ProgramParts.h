#pragma once

#include "updates/VersionChecker.h"

namespace core::app {
class App;
}

// Where the program's folders are joined. A lower folder that needs something of an upper one
// declares a small hook or interface; this is the one place that fills them in, and so also
// the one place that decides the start-up road of windows:
//
//   App's opening → the start-up map check (gamefiles, which may open the map-drawing window)
//   → the splash window (startup) → the main window (mainwindow).
//
// Each window reports that it has finished through the hook its folder owns, and this file
// makes the next step follow.
namespace ProgramParts {

/// Fills in every hook and installs every service of an upper folder; once, before the
/// application's opening. The program and the test programs call it.
void Connect(core::app::App& app);

/// The update check the start runs: the product's name, the update service's address and the
/// picture logo_64x64.
VersionChecker StartupVersionChecker();

} // namespace ProgramParts
