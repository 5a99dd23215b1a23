/*
 * Shows five swatches in one window, opens the colour selector from the half-transparent one and
 * brings it to the wanted page with the mouse events a user's click would cause. The selector is
 * fetched once the swatch has opened it, then given its recent colours, then switched to its tab.
 * What remains runs from timers inside the event loop: the wheel is clicked at 300 ms, and the
 * screen is saved and the loop ended at 900 ms, so the click has to stay the earlier one.
 */
#include "kit_gallery_colours.h"

#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerTabBar.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colorpicker/VexlinColorWheel.h"
#include "kit/listbox/VexlinListbox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

using namespace core::settings;

namespace {

// The label and the picker become children of `parent`, which deletes them; the returned pointer
// is good only while that window lives.
VexlinColorPicker* swatch(QWidget* parent, const QString& text, int y, Colour colour)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(20, y, 200, 20);
    auto* picker = new VexlinColorPicker(parent);
    picker->setGeometry(220, y, 20, 20);
    picker->setBrightness(150);
    picker->setColorValue(colour);
    return picker;
}

} // namespace

int showColourGallery(int page, const QString& shot)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Colour swatches"));
    host.setGeometry(20, 40, 280, 230);
    swatch(&host, QStringLiteral("Opaque"), 20, Colour(40, 120, 200));
    swatch(&host, QStringLiteral("Fully transparent"), 50, Colour(0, 0, 0, 255));
    VexlinColorPicker* bordered = swatch(&host, QStringLiteral("With an outer border"), 80, Colour(250, 200, 40));
    bordered->setShowOuterBorder(true);
    VexlinColorPicker* glare = swatch(&host, QStringLiteral("With glare"), 110, Colour(200, 30, 60));
    glare->setShowGlare(true);
    VexlinColorPicker* half = swatch(&host, QStringLiteral("Half-transparent (selected)"), 140,
                                     Colour(220, 40, 40, 128));
    half->resize(30, 30);
    host.show();

    half->ShowColorPicker();
    // Asked for only after ShowColorPicker, because the pointer is used at once.
    VexlinColorPickerWindow* selector = VexlinColorPickerWindow::existing();
    selector->move(320, 40);
    // Recent colours as a few confirmations would have left them.
    selector->RecentColors = {"#DC282880", "#2878C8", "#FAC828", "#C81E3C", "#30A050", "#7F00FF",
                              "#000000", "#FFFFFF", "#FF8C00", "#00CED140", "#A9A9A9"};
    selector->LoadColors();
    selector->SelRow = 0;
    selector->SelColumn = 1;
    // The page as the tab bar chooses it.
    const int tab = std::clamp(page, 0, 4);
    // Rendered before the tab bounds are read, at the same ratio that the division below takes out
    // again.
    selector->gtbMain->renderAt(selector->gtbMain->devicePixelRatioF());
    const QRectF tabArea = selector->gtbMain->tabBounds().value(tab);
    // Mouse events use widget coordinates: a tab centred at 150 with a ratio of 2 is clicked at x
    // = 75.
    const QPoint at(int(tabArea.center().x() / selector->gtbMain->devicePixelRatioF()), 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, selector->gtbMain->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, selector->gtbMain->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(selector->gtbMain, &press);
    QApplication::sendEvent(selector->gtbMain, &release);
    if (tab == 3) {
        // A picked point, so that the wheel shows its cross.
        QTimer::singleShot(300, [selector] {
            QWidget* wheel = selector->gcwWheel;
            const QPoint point(230, 80);
            QMouseEvent down(QEvent::MouseButtonPress, point, wheel->mapToGlobal(point), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
            QMouseEvent up(QEvent::MouseButtonRelease, point, wheel->mapToGlobal(point), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(wheel, &down);
            QApplication::sendEvent(wheel, &up);
        });
    }
    if (tab == 1)
        selector->lstNamed->internal_UpdateRowHover(2);

    if (!shot.isEmpty()) {
        // Capturing `shot` by reference holds because exec() keeps this function running until the
        // timer has fired.
        QTimer::singleShot(900, [&] {
            QScreen* screen = QGuiApplication::primaryScreen();
            screen->grabWindow(0, 0, 0, 980, 380).save(shot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
