#pragma once

#include <QPoint>
#include <QtGlobal>

class ClientSelect;
class UOA_API;

// What the map asks of the window that hosts it (the main window implements it): its paint
// draws nothing while the window is minimised or not yet ready, and a double press on the map
// toggles the window's border and stay-on-top. The on-map controls show the followed character
// and pop up the window's menus.
class MapHost {
public:
    virtual ~MapHost() = default;

    /// True while the window is minimised.
    virtual bool isMinimized() const = 0;
    /// True once the window's start sequence has run.
    virtual bool IsReady() const = 0;
    /// Flips the window's title bar (and with it whether it can be resized) and stores it.
    virtual void ToggleBorder() = 0;
    /// True while the window stays above the others.
    virtual bool IsOnTop() const = 0;
    virtual void setIsOnTop(bool on) = 0;

    // What the on-map controls ask of the window.
    /// The window's client selector; null until it is made.
    virtual ClientSelect* ClientSelector() const { return nullptr; }
    /// Pops up the map's menus ("File" … "Go") at screen point `at`, and runs the choice.
    virtual void PopUpMainMenu(QPoint at) {}
    /// Pops up the menu of the tracked characters at screen point `at`, and runs the choice.
    virtual void PopUpCharacterMenu(QPoint at) {}

    // What typing into the game asks of the window.
    /// The followed character's game window; 0 when none is followed.
    virtual qint64 FollowedWindowHandle() const { return 0; }
    /// True when the followed character plays in an Enhanced Client.
    virtual bool FollowedIsEnhancedClient() const { return false; }
    /// The followed character's UOAssist link, else an idle link of the window's own; never
    /// none.
    virtual UOA_API& UOA_API1() const = 0;
};
