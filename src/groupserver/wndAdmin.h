#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

#include <memory>

class ClientSocket;
namespace core::model {
class MapMembers;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// "Admin Options", for a user the server reports as an administrator of the network: a message
// to every member, kicking or banning a member with a reason, and the invitation link of the
// selected network for the clipboard. The server does the work; the window only sends the
// commands. Each opening makes a new window listing the members of that moment.
class wndAdmin : public QDialog {
    Q_OBJECT
public:
    /// A window for `socket`'s network; it lists the socket's members when it opens.
    explicit wndAdmin(ClientSocket& socket, QWidget* parent = nullptr);

    /// Opens a new window modally over `parent` and returns once it is closed.
    static void ShowModal(ClientSocket& socket, QWidget* parent);

    void btnClose_Pressed();
    void btnCopyInvite_Pressed();
    void btnSend_Pressed();
    void btnBan_Pressed();
    void btnKick_Pressed();

    QTabWidget* const TabPanel1;
    QLineEdit* const txtMessage;
    QPushButton* const btnSend;
    QListWidget* const lstUsers;
    QLabel* const Label1;
    QLineEdit* const txtReason;
    QPushButton* const btnKick;
    QPushButton* const btnBan;
    QPushButton* const btnCopyInvite;
    QPushButton* const btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Event_Opening();
    /// Sends the selected member and the reason with `command` when everything is in place.
    void kickOrBan(qint32 command);
    /// Places the controls of the tabs at their window coordinates.
    void placeTabControls();

    ClientSocket& mSocket;
    QList<std::shared_ptr<core::model::MapMembers>> mRowMembers; // each row's member, by row
    QList<std::pair<QWidget*, QRect>> mTabPlaces;   // window coordinates of the tabs' controls
    bool mOpened = false;
};
