/*
 * Builds the administrator dialog in code and turns its buttons into commands on the client
 * socket. The constructor creates and connects the controls, the show event places those on the
 * tabs, and the first one also fills the member list. The list is a snapshot: a member who joins
 * or leaves while the window is open does not change it. Handlers that send check the connection
 * first, and none of them waits for an answer from the server.
 */
#include "groupserver/wndAdmin.h"

#include "core/app/App.h"
#include "core/links/InviteLink.h"
#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/ServerCommand.h"
#include "groupserver/ServerPayload.h"
#include "groupserver/records/ServerInfo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using core::app::App;
using core::model::MapMembers;

namespace {

QFont calibri()
{
    return QFont(QStringLiteral("Calibri"), 12);
}

// Fixes black text on white, so the field does not take its colours from a dark system palette.
void makeField(QLineEdit& field)
{
    QPalette colours = field.palette();
    colours.setColor(QPalette::Base, QColor(255, 255, 255));
    colours.setColor(QPalette::Text, QColor(0, 0, 0));
    field.setPalette(colours);
}

} // namespace

// The controls of the tabs start without a parent because their pages are made only in the body;
// setParent there hands them to Qt's ownership. The socket is kept as a reference, so it must
// outlive the window.
wndAdmin::wndAdmin(ClientSocket& socket, QWidget* parent)
    : QDialog(parent), TabPanel1(new QTabWidget(this)), txtMessage(new QLineEdit), btnSend(new QPushButton(QStringLiteral("Send"))),
      lstUsers(new QListWidget), Label1(new QLabel(QStringLiteral("Reason:"))), txtReason(new QLineEdit),
      btnKick(new QPushButton(QStringLiteral("Kick"))), btnBan(new QPushButton(QStringLiteral("Ban"))),
      btnCopyInvite(new QPushButton(QStringLiteral("Copy Invite"), this)), btnClose(new QPushButton(QStringLiteral("Close"), this)),
      mSocket(socket)
{
    setWindowTitle(QStringLiteral("Admin Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(502, 447);
    setModal(true);

    auto* messaging = new QWidget;
    auto* users = new QWidget;
    TabPanel1->addTab(messaging, QStringLiteral("Messaging"));
    TabPanel1->addTab(users, QStringLiteral("Users"));
    TabPanel1->setFont(calibri());
    TabPanel1->setGeometry(10, 11, 485, 384);
    TabPanel1->setCurrentIndex(0);

    // Controls on the tabs keep the system font, as the window's other controls do.
    for (QWidget* control : {static_cast<QWidget*>(txtMessage), static_cast<QWidget*>(btnSend)})
        control->setParent(messaging);
    for (QWidget* control : {static_cast<QWidget*>(lstUsers), static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtReason),
                             static_cast<QWidget*>(btnKick), static_cast<QWidget*>(btnBan)})
        control->setParent(users);
    for (QWidget* control : {static_cast<QWidget*>(txtMessage), static_cast<QWidget*>(btnSend), static_cast<QWidget*>(Label1),
                             static_cast<QWidget*>(txtReason), static_cast<QWidget*>(btnKick), static_cast<QWidget*>(btnBan)})
        control->setFont(font());
    mTabPlaces = {{txtMessage, QRect(30, 49, 353, 22)}, {btnSend, QRect(395, 50, 80, 20)},
                  {lstUsers, QRect(30, 49, 445, 260)},  {Label1, QRect(30, 322, 69, 20)},
                  {txtReason, QRect(111, 321, 364, 22)}, {btnKick, QRect(30, 355, 80, 20)},
                  {btnBan, QRect(395, 355, 80, 20)}};

    makeField(*txtMessage);
    makeField(*txtReason);
    QPalette label = Label1->palette();
    label.setColor(QPalette::WindowText, QColor(0, 0, 0));
    Label1->setPalette(label);

    lstUsers->setFont(calibri());
    lstUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    lstUsers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnCopyInvite->setFont(calibri());
    btnCopyInvite->setGeometry(20, 407, 118, 22);
    btnClose->setGeometry(402, 407, 80, 20);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in txtMessage or
    // txtReason would then press one of them.
    btnSend->setAutoDefault(false);
    btnKick->setAutoDefault(false);
    btnBan->setAutoDefault(false);
    btnCopyInvite->setAutoDefault(false);
    btnClose->setAutoDefault(false);

    connect(btnClose, &QPushButton::clicked, this, &wndAdmin::btnClose_Pressed);
    connect(btnCopyInvite, &QPushButton::clicked, this, &wndAdmin::btnCopyInvite_Pressed);
    connect(btnSend, &QPushButton::clicked, this, &wndAdmin::btnSend_Pressed);
    connect(btnBan, &QPushButton::clicked, this, &wndAdmin::btnBan_Pressed);
    connect(btnKick, &QPushButton::clicked, this, &wndAdmin::btnKick_Pressed);
}

void wndAdmin::ShowModal(ClientSocket& socket, QWidget* parent)
{
    wndAdmin window(socket, parent);
    // exec runs its own event loop, so the link can end while the window is open. The sending
    // handlers therefore ask for the connection at each press.
    window.exec();
}

void wndAdmin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeTabControls();
    // A show event can come again, for example when a minimised window is restored. The flag keeps
    // the list and the user's selection from being rebuilt then.
    if (!mOpened) {
        mOpened = true;
        Event_Opening();
    }
}

void wndAdmin::placeTabControls()
{
    for (const auto& [control, place] : mTabPlaces) {
        // The page's origin depends on the height of the tab bar, so it is looked up at show time
        // and subtracted. With an origin of (12, 40), the place (30, 49) becomes (18, 9) on the
        // page. The stored places stay unchanged, so running this again does not shift anything.
        const QPoint pageOrigin = control->parentWidget()->mapTo(this, QPoint(0, 0));
        control->setGeometry(place.translated(-pageOrigin));
    }
}

void wndAdmin::Event_Opening()
{
    lstUsers->clear();
    mRowMembers.clear();
    for (const auto& member : mSocket.Clients) {
        // An empty entry gets neither a row nor a place in mRowMembers, so both keep the same
        // numbering.
        if (!member)
            continue;
        auto* row = new QListWidgetItem(member->Username, lstUsers);
        row->setSizeHint(QSize(0, 25));
        mRowMembers.append(member);
    }
    // No member is preselected, so a kick or ban needs a choice by the user.
    lstUsers->setCurrentRow(-1);
    lstUsers->clearSelection();
}

void wndAdmin::btnClose_Pressed()
{
    close();
}

void wndAdmin::btnCopyInvite_Pressed()
{
    App* app = App::instance();
    // Without a selected network the clipboard keeps what it held.
    if (!app || !app->SelectedNetwork)
        return;
    QGuiApplication::clipboard()->setText(core::links::InviteLink::Write(*app->SelectedNetwork));
}

void wndAdmin::btnSend_Pressed()
{
    const QString message = txtMessage->text();
    // The text stays in the field when there is no connection, so the user can send it later.
    if (message.isEmpty() || !mSocket.IsConnected())
        return;
    mSocket.SendMessage(ServerCommand::Broadcast, message);
    mSocket.MarkMessage();
    txtMessage->clear();
}

void wndAdmin::btnBan_Pressed()
{
    kickOrBan(ServerCommand::Ban);
}

void wndAdmin::btnKick_Pressed()
{
    kickOrBan(ServerCommand::Kick);
}

void wndAdmin::kickOrBan(qint32 command)
{
    const QList<QListWidgetItem*> selected = lstUsers->selectedItems();
    // Without a selection the row is -1, which fails the range check below. When a check fails,
    // the reason and the selection are left as they are.
    const int row = selected.isEmpty() ? -1 : lstUsers->row(selected.constFirst());
    if (!mSocket.IsConnected() || !mSocket.IsAdmin || row < 0 || row >= lstUsers->count() || txtReason->text().isEmpty())
        return;
    // The member is named by the row's text, the name as it was when the window opened: Ann with
    // the reason Spam gives "Ann|Spam".
    mSocket.SendMessage(command, ServerPayload::KickBanRecord(lstUsers->item(row)->text(), txtReason->text()));
    // With the reason and selection gone, a second press sends nothing until both are given again.
    // The row itself stays in the list.
    txtReason->clear();
    lstUsers->clearSelection();
    lstUsers->setCurrentRow(-1);
}
