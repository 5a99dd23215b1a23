#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <memory>

class ClientSelect;
class ClientSocket;
class TrackedCharacter;
class UOA_API;

// What the map asks of the window that hosts it (the main window implements it): its paint
// draws nothing while the window is minimised or not yet ready, and a double press on the map
// toggles the window's border and stay-on-top. The on-map controls show the followed character
// and pop up the window's menus, whose commands reach the window's client selector, its
// group-server socket, its border and whether the travel menu can act.
class MapHost {
public:
    virtual ~MapHost() = default;

    /// True while the window is minimised.
    virtual bool isMinimized() const = 0;
    /// True once the window's start sequence has run.
    virtual bool IsReady() const = 0;
    /// Flips the window's title bar (and with it whether it can be resized) and stores it.
    virtual void ToggleBorder() = 0;
    /// True while the window has its title bar, as ToggleBorder reads it.
    virtual bool HasBorder() const { return true; }
    /// True while the window stays above the others.
    virtual bool IsOnTop() const = 0;
    virtual void setIsOnTop(bool on) = 0;

    // What the on-map controls and the menus ask of the window.
    /// The window's client selector; null until it is made.
    virtual ClientSelect* ClientSelector() const { return nullptr; }
    /// The client selector, made (and connected to the window) when there is none yet.
    virtual ClientSelect& EnsureClientSelector() = 0;
    /// Has the client selector follow `character`; it ignores one it follows already or does
    /// not list.
    void FollowClient(const std::shared_ptr<TrackedCharacter>& character);
    /// Follows the character after the followed one (the first after the last); with none
    /// listed, looks for game clients. The one command behind every "Next Character".
    void NextCharacter();
    /// Whether the travel menu can act now, so that the "menu" control offers "Go".
    virtual bool GoAvailable() const { return false; }
    /// The window's group-server socket; null for a window without one.
    virtual ClientSocket* Socket() const { return nullptr; }
    /// Opens the socket's link to its Address and Port, the way the window connects.
    virtual void OpenConnection();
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
    /// Tells the user, in a notice over the window, what typing into the game could not do;
    /// by default a notice of no window.
    virtual void ShowNotice(const QString& text) const;
};
