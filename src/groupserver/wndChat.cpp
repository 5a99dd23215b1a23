/*
 * Shows the group chat as a text page with a send box and passes typed lines on to the client
 * socket. Own and received lines both go through AddMessage, which appends them to the page and
 * raises the notices for lines of others. Return or Enter reaches txtSend_KeyDown through the
 * event filter; it limits the rate, strips tags, shows the line and then sends it. Activation
 * changes keep HasFocus current, which decides whether a new line flashes the window. The socket
 * and the clock are shared statics, so they can be set before a window exists.
 */
#include "groupserver/wndChat.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SafeFile.h"
#include "core/settings/SettingKeys.h"
#include "core/ui/WindowExtensions.h"
#include "groupserver/ChatLine.h"
#include "groupserver/ChatPage.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ClientSocketHost.h"
#include "groupserver/ServerCommand.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/DesktopServices.h"
#include "platform/Services.h"
#include "platform/SoundPlayer.h"
#include "platform/SpecialFolders.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QUrl>

#include <cmath>

using core::app::App;

namespace {

const QColor kPageColour(219, 175, 115);

// The page the lines are added to: an empty container "chat" and the anchor "bottom".
const char* const kPage =
    "<html><head></head><body style=\"font:13px arial,sans-serif;background: rgb(219,175,115);\">"
    "<div id=\"chat\"></div><a id=\"bottom\"></a></body></html>";

// The QPointer does not own the socket and turns null when the socket is destroyed, so users of
// socket() must check for null.
QPointer<ClientSocket>& chatSocket()
{
    static QPointer<ClientSocket> socket;
    return socket;
}

wndChat::UnixClock& unixClock()
{
    static wndChat::UnixClock clock;
    return clock;
}

double unixNow()
{
    if (unixClock())
        return unixClock()();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Without an App or its settings an option counts as on, so the notices still come.
bool settingOn(const core::settings::SettingOption& option)
{
    App* app = App::instance();
    return !app || !app->mySettings || option.boolean(*app->mySettings);
}

} // namespace

wndChat::wndChat()
    : ChatView(new QTextBrowser(this)), btnPinTop(new MiniMapButton(this)),
      txtSend(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Chat"));
    resize(356, 268);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // The browser then only reports a click through anchorClicked, and the handler connected below
    // decides whether the page changes.
    ChatView->setOpenLinks(false);
    ChatView->setFrameShape(QFrame::NoFrame);
    QPalette page = ChatView->palette();
    page.setColor(QPalette::Base, kPageColour);
    ChatView->setPalette(page);

    btnPinTop->setText(QStringLiteral("Pin"));
    btnPinTop->setFontFace(QStringLiteral("System"));
    btnPinTop->setFocusPolicy(Qt::NoFocus);
    btnPinTop->setFixedSize(32, 28);

    QFont sendFont(QStringLiteral("Calibri"), 14);
    sendFont.setBold(true);
    txtSend->setFont(sendFont);
    txtSend->setFrame(false);
    txtSend->setFixedHeight(28);
    txtSend->setMaxLength(255);
    txtSend->setPlaceholderText(QStringLiteral("Press Enter to Send..."));
    QPalette send = txtSend->palette();
    send.setColor(QPalette::Base, kPageColour);
    send.setColor(QPalette::Text, QColor(0, 0, 1));
    txtSend->setPalette(send);
    txtSend->installEventFilter(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ChatView, 0, 0, 1, 2);
    layout->addWidget(btnPinTop, 1, 0);
    layout->addWidget(txtSend, 1, 1);

    connect(ChatView, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (!ChatView_CancelLoad(url.toString()))
            ChatView->setSource(url);
    });
    connect(ChatView, &QTextBrowser::sourceChanged, this, &wndChat::ChatView_StatusChanged);
    connect(btnPinTop, &MiniMapButton::Action, this, &wndChat::btnPinTop_Action);

    // This comes after the connections because setSource in it already raises sourceChanged, which
    // puts the focus in the send box.
    Event_Opening();
    // Made by the first line that arrives as often as by the View menu (which then brings it
    // to the front): the keyboard stays where it is, in the game the player may be typing in.
    core::ui::WindowExtensions::ShowWithoutActivating(*this);
}

wndChat::~wndChat()
{
    // QTemporaryFile removes only its own file, without the ".html", so the page file beside it
    // has to be deleted here.
    if (!ChatFile.isEmpty())
        QFile::remove(ChatFile);
}

void wndChat::setSocket(ClientSocket* socket)
{
    chatSocket() = socket;
}

ClientSocket* wndChat::socket()
{
    return chatSocket().data();
}

void wndChat::setUnixClock(UnixClock clock)
{
    unixClock() = std::move(clock);
}

void wndChat::Event_Opening()
{
    const QString folder = QString::fromStdString(platform::service<platform::SpecialFolders>().temporary());
    if (folder.isEmpty())
        return;
    mPageName = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("chatXXXXXX")));
    if (!mPageName->open())
        return;
    // A temporary file named chatAbC123 gives the page chatAbC123.html next to it.
    ChatFile = mPageName->fileName() + QStringLiteral(".html");
    if (!core::settings::SafeFile::write(ChatFile, QByteArray(kPage))) {
        // ChatFile stays set only when the page was written; the destructor goes by that.
        ChatFile.clear();
        return;
    }
    ChatView->setSource(QUrl::fromLocalFile(ChatFile));
}

void wndChat::AddMessage(const QString& sender, const QString& text, bool own)
{
    ChatPage::Append(*ChatView->document(), ChatLine::Make(sender, text, own));
    ChatView->verticalScrollBar()->setValue(ChatView->verticalScrollBar()->maximum());
    if (own)
        return;
    if (settingOn(core::settings::CoreOptions::ChatFlash) && !HasFocus)
        core::ui::WindowExtensions::FlashWindowEx(*this, 5);
    // Unlike the flash, the beep and the notice in the game also come while the chat window is
    // active.
    if (settingOn(core::settings::CoreOptions::ChatBeep)) {
        platform::service<platform::SoundPlayer>().beep();
        ClientSocket* link = socket();
        if (link && link->Host && link->Host->GameTextActive())
            link->Host->DisplayText(QStringLiteral("New Message from ") + sender);
    }
}

// Goes from each "<" to the next ">" and either removes both with what lies between or steps past
// the "<". "<b>hi</b> <a href=x>y</a>" becomes "hi <a href=x>y</a>". A "<" with no ">" after it
// ends the search and stays in the text.
QString wndChat::stripHTML(const QString& text)
{
    QString result = text;
    qsizetype open = result.indexOf(QLatin1Char('<'));
    for (qint64 passes = 1; open >= 0; ++passes) {
        const qsizetype close = result.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        const QString inside = result.mid(open + 1, close - open - 1);
        const QChar first = inside.isEmpty() ? QChar() : inside.at(0);
        // Only the start of the tag counts, so <abbr> is kept just as <a> is. The blank and "="
        // cases leave comparisons such as "x <= y > z" as typed.
        const bool keep = inside.isEmpty() || inside.contains(QLatin1Char('\r')) || first == QLatin1Char(' ')
            || first == QLatin1Char('=') || first.toLower() == QLatin1Char('a')
            || inside.startsWith(QLatin1String("/a"), Qt::CaseInsensitive);
        if (keep) {
            open = result.indexOf(QLatin1Char('<'), open + 1);
        } else {
            result.remove(open, close - open + 1);
            // The rest of the text has moved down to this index, so the search goes on from here;
            // one further on would miss the <i> in "<b><i>".
            open = result.indexOf(QLatin1Char('<'), open);
        }
        // A text built to make this loop run for ever is cut short where it stands.
        if (passes >= 100001 && open >= 0) {
            platform::service<platform::SoundPlayer>().beep();
            break;
        }
    }
    return result;
}

bool wndChat::txtSend_KeyDown(const QString& key)
{
    if (key != QString(QChar(13)) && key != QString(QChar(3)))
        return false;
    const double now = unixNow();
    // LastSend holds whole seconds: a line sent at 100.2 stores 100, so a press at 100.9 is too
    // early and one at 101.1 sends. An early press still counts as taken, and the text stays in
    // the box.
    if (now - double(LastSend) <= 1.0)
        return true;
    LastSend = qint64(std::floor(now));
    const QString line = stripHTML(txtSend->text());
    // The line appears at once, without waiting for the server, and also when there is no socket.
    AddMessage(QStringLiteral("Me"), line, true);
    if (ClientSocket* link = socket()) {
        link->SendMessage(ServerCommand::Chat, line);
        link->MarkMessage();
    }
    txtSend->clear();
    return true;
}

bool wndChat::ChatView_CancelLoad(const QString& url)
{
    if (url.startsWith(QLatin1Char('(')) && url.endsWith(QLatin1Char(')')))
        return true;
    // Any other link goes to the desktop and leaves the chat page in place; only a file link is
    // loaded into the view.
    if (!url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
        platform::service<platform::DesktopServices>().openUrl(url.toStdString());
        return true;
    }
    return false;
}

void wndChat::ChatView_StatusChanged()
{
    txtSend->setFocus();
}

void wndChat::btnPinTop_Action()
{
    IsOnTop = !IsOnTop;
    core::ui::WindowExtensions::Topmost(*this, IsOnTop);
}

void wndChat::Event_Activated()
{
    HasFocus = true;
}

void wndChat::Event_Deactivated()
{
    HasFocus = false;
}

bool wndChat::Event_CancelClosing(bool appQuitting)
{
    if (appQuitting)
        return false;
    hide();
    return true;
}

void wndChat::changeEvent(QEvent* event)
{
    // The same event type reports both gaining and losing activation, so the window's present
    // state tells which it was.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activated();
        else
            Event_Deactivated();
    }
    QWidget::changeEvent(event);
}

void wndChat::closeEvent(QCloseEvent* event)
{
    App* app = App::instance();
    // Without an App this counts as an ordinary close. The window has then already been hidden,
    // and ignoring the event keeps Qt from closing it.
    if (Event_CancelClosing(app && app->isQuitting)) {
        event->ignore();
        return;
    }
    // As the application quits the window goes for good.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

bool wndChat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSend && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The main Return key becomes 13 and the keypad's Enter 3. Returning true stops the key
        // before the line edit sees it; other keys pass on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return txtSend_KeyDown(QString(QChar(key == Qt::Key_Return ? 13 : 3)));
    }
    return QWidget::eventFilter(watched, event);
}
