#pragma once

#include "core/ui/ImplicitInstance.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ClientSocket;
class MiniMapButton;
class QLineEdit;
class QTemporaryFile;
class QTextBrowser;

// The group chat: the page of chat lines above, the pin button and the send box below. One
// window per run, made on first use (the View menu, or the first chat line that arrives) and
// visible when made; closing it only hides it, so its lines stay for the rest of the run (the
// newest of them, as many as ChatPage keeps). A line of another member flashes the window
// while it is inactive, beeps and tells the game. UI thread only.
class wndChat : public QWidget, public core::ui::ImplicitInstance<wndChat> {
    Q_OBJECT
public:
    wndChat();
    ~wndChat() override;

    /// The link the chat sends through and whose host shows texts in the game.
    static void setSocket(ClientSocket* socket);
    static ClientSocket* socket();
    /// Seconds since 1970-01-01 00:00 UTC with their fraction, for the send box's rate limit.
    using UnixClock = std::function<double()>;
    /// Replaces the clock (tests); an empty one puts the system clock back.
    static void setUnixClock(UnixClock clock);

    /// Adds a line at the end of the page, dropping the oldest beyond the page's bounds
    /// (ChatPage); for a line of another member also flashes the window (setting "ChatFlash")
    /// while it is inactive, and beeps and shows a notice in the game (setting "ChatBeep").
    void AddMessage(const QString& sender, const QString& text, bool own);
    /// The text without its markup tags, but for links and tags that start with a blank, "="
    /// or "a", empty ones and those holding a carriage return.
    static QString stripHTML(const QString& text);

    // Handlers of the window's controls, public so that tests drive them as the user does.
    /// The send box's keys, one-character texts; Return (13) and Enter (3) send the line at
    /// most once a second. True when the key was taken.
    bool txtSend_KeyDown(const QString& key);
    /// Before the page view follows a link: true keeps the page as it is.
    bool ChatView_CancelLoad(const QString& url);
    void ChatView_StatusChanged();
    void btnPinTop_Action();

    QTextBrowser* const ChatView;
    MiniMapButton* const btnPinTop;
    QLineEdit* const txtSend;

    /// The page file in the temporary folder; empty when none could be made.
    QString ChatFile;
    /// True while the chat window is the active window.
    bool HasFocus = false;
    /// True while the window stays above all others.
    bool IsOnTop = false;
    /// Whole seconds since 1970 at which the user last sent a line.
    qint64 LastSend = 0;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Opening();
    void Event_Activated();
    void Event_Deactivated();
    /// True keeps the window (hidden); false lets it close, as the application quits.
    bool Event_CancelClosing(bool appQuitting);

    std::unique_ptr<QTemporaryFile> mPageName; // keeps the page's name taken for the run
};
