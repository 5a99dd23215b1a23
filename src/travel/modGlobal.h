#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class MapHost;
struct MapMenuEntry;

namespace modGlobal {

/// The travel menu "Go", built afresh: without an active UOAssist link of `host` the game
/// windows first (each tagged with its record, the chosen one checked), or "(No Clients)" with
/// the menu itself disabled; then, once a window was chosen or while the link is active, the
/// facets whose maps are present, Felucca always, each with its destinations tagged with their
/// phrases. Changes nothing.
std::unique_ptr<MapMenuEntry> Menu_Portal(const MapHost& host);

/// Types `phrase` and Enter into the game window that takes the map's typed commands: the
/// window the host follows, else the UOAssist link's, else `Current_Char`.
void SayPortal(const MapHost& host, const QString& phrase);

/// Shows the user a text about typing into the game.
using TypingNotice = std::function<void(const QString& text)>;

/// Brings the game window to the front and types `said` and Enter into it; true when typed.
/// Typing goes to whatever window has the focus, so nothing is typed into a window that is
/// gone or stays behind, nor when a character of `said` has no key on the keyboard layout in
/// force (the window is then left behind), nor on a desktop that cannot type. Each of these is
/// logged under `who`'s name and handed to `notice`, which says why nothing was typed.
bool TypeIntoGameWindow(qint64 window, const QString& said, const QString& who, const TypingNotice& notice);

} // namespace modGlobal
