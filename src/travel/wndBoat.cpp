/*
 * Builds a fixed-size palette of command buttons from a table of positions and types, and records
 * which game window is the target in modGlobal::Current_Char. On opening it either lists the
 * running game windows or, with an active link, adds that link's window as the one row and selects
 * it. Both ways fill the list through addRow, which chooses nothing, so the target changes only
 * when a later selection reaches pmInstance_SelectionChanged.
 */
#include "travel/wndBoat.h"

#include "core/model/ClientType.h"
#include "core/ui/GameClientWindows.h"
#include "core/ui/NamedPictures.h"
#include "core/ui/WindowExtensions.h"
#include "mapview/MapHost.h"
#include "tracking/UOA_API.h"
#include "travel/BoatButton.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// The button columns start at 20, 50 and 80 and touch, each button being 30 wide: the last ends at
// 110, which leaves 20 on the right as on the left. The lowest row ends at 289 + 30 = 319 of the
// 332.
constexpr int ClientWidth = 130;
constexpr int ClientHeight = 332;
constexpr int ButtonSize = 30;

// Positions are in the window's own coordinates; the type is handed to the button unchanged.
struct ButtonPlace {
    const char* name;
    int left;
    int top;
    qint64 type;
};

// In the order the buttons are made: row by row, left to right, the pillar last of all.
const ButtonPlace Places[] = {
    {"btnAnchorDown", 20, 46, 0},   {"btnStart", 50, 46, 18},       {"btnAnchorUp", 80, 46, 1},
    {"btnLeft", 20, 76, 5},         {"btnStop", 50, 76, 10},        {"btnRight", 80, 76, 9},
    {"btnTurnLeft", 20, 104, 11},   {"btnTurnRight", 80, 104, 12},  {"btnForward1", 20, 134, 3},
    {"btnForwardSlow", 50, 134, 4}, {"btnForwardFast", 80, 134, 2}, {"btnReverseFast", 20, 164, 7},
    {"btnReverseSlow", 50, 164, 6}, {"btnReverse1", 80, 164, 8},    {"btnMap1", 20, 199, 19},
    {"btnMap2", 50, 199, 20},       {"btnMap3", 80, 199, 21},       {"btnMap4", 20, 229, 22},
    {"btnMap5", 50, 229, 23},       {"btnMap6", 80, 229, 24},       {"btnMap7", 20, 259, 25},
    {"btnMap8", 50, 259, 26},       {"btnMap9", 80, 259, 27},       {"btnMapStart", 20, 289, 28},
    {"btnMapNav", 50, 289, 29},     {"btnMapCont", 80, 289, 30},    {"btnPillar", 50, 104, 31},
};

} // namespace

wndBoat::wndBoat(const MapHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // A floating palette over the main window and out of the task bar, but no utility window
    // (Qt's tool window): window managers hide those while another program is active (KWin
    // does by default), and the buttons are pressed while the game is.
    core::ui::WindowExtensions::ToolWindow(*this, true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Doderizov"));
    setFixedSize(ClientWidth, ClientHeight);

    pmInstance = new QComboBox(this);
    pmInstance->setGeometry(20, 14, 90, 20);
    pmInstance->setFont(QFont(QStringLiteral("System")));
    for (const ButtonPlace& place : Places) {
        auto* button = new BoatButton(this);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.left, place.top, ButtonSize, ButtonSize);
        button->setType(place.type);
        Buttons.append(button);
    }
    // Lies almost exactly over the list, so only one of the two may be visible at a time.
    lblName = new QLabel(this);
    lblName->setGeometry(20, 15, 90, 23);
    lblName->setFont(QFont(QStringLiteral("Calibri"), 10));
    QPalette text = lblName->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    lblName->setPalette(text);
    lblName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblName->setTextInteractionFlags(Qt::NoTextInteraction);
    lblName->hide();

    // Connected before the opening runs, because a linked window is chosen through this very
    // signal.
    connect(pmInstance, &QComboBox::currentIndexChanged, this, &wndBoat::pmInstance_SelectionChanged);
    Event_Opening(host);
}

wndBoat* wndBoat::ShowOver(QWidget* mainWindow, const MapHost& host)
{
    wndBoat* window = instance(host, mainWindow);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void wndBoat::Event_Opening(const MapHost& host)
{
    core::ui::WindowExtensions::Topmost(*this, true);
    UOA_API& link = host.UOA_API1();
    if (link.isActive())
        chooseLinkedWindow(link);
    else
        listGameWindows();
}

// Leaves the list without a selection, so Current_Char keeps its earlier value until the user
// picks a row.
void wndBoat::listGameWindows()
{
    for (const WindowInstance& record : core::ui::GetWindowInstances())
        addRow(record.Name, record);
}

void wndBoat::chooseLinkedWindow(UOA_API& link)
{
    pmInstance->hide();
    addRow(QStringLiteral("UOA"), WindowInstance(link.currentCharacter, link.GetWindowHandle(),
                                                 core::model::ClientType::Classic));
    // addRow left the index at -1, so this is a real change to 0 and emits the signal that sets
    // Current_Char, though the list is hidden.
    pmInstance->setCurrentIndex(0);
    lblName->setText(link.currentCharacter);
    lblName->show();
}

// Record and row are appended together, so a row number is also the index of its record.
void wndBoat::addRow(const QString& text, const WindowInstance& record)
{
    const QSignalBlocker quiet(pmInstance);
    mRowRecords.append(record);
    pmInstance->addItem(text);
    pmInstance->setCurrentIndex(-1);
}

void wndBoat::pmInstance_SelectionChanged(int row)
{
    // Row -1 means no selection and leaves the target as it was.
    if (row >= 0 && row < mRowRecords.size())
        modGlobal::Current_Char = mRowRecords.at(row);
}

void wndBoat::paintEvent(QPaintEvent*)
{
    const QImage backdrop = core::ui::NamedPictures::windowbg();
    if (backdrop.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretches the picture to the whole window without keeping its proportions.
    g.drawImage(rect(), backdrop);
}
