/*
 * Places six date and time pickers in a grid of three columns and two rows, each on its own page
 * or with its own settings, and leaves a simulated pointer over a part of five of them. The order
 * matters: the pickers are configured, the window is shown, every page is rendered once, and only
 * then are the positions of their parts read and turned into mouse moves. A shot, if wanted, is
 * taken at 900 ms from the event loop.
 */
#include "kit_gallery_picker.h"

#include "kit/datetimepicker/VexlinDateTimePicker.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

using core::settings::Colour;
using Picker = VexlinDateTimePicker;

namespace {

constexpr int kWidth = 227, kHeight = 226;

// `page` is one of the picker's page constants and `date` the moment it opens on. Both go in
// through ShowDate after the defaults and the size are set; the callers change further settings
// afterwards.
Picker* place(QWidget* window, int column, int row, const QString& caption, qint64 page, const QDateTime& date)
{
    // The gaps of 30 and 50 leave room for the caption 22 pixels above each picker. Column 2, row
    // 1 lands at x = 20 + 2 * 257 = 534 and y = 30 + 276 = 306.
    const int x = 20 + column * (kWidth + 30), y = 30 + row * (kHeight + 50);
    auto* label = new QLabel(caption, window);
    label->move(x, y - 22);
    auto* picker = new Picker(window);
    picker->UseLayoutDefaults();
    picker->setGeometry(x, y, kWidth, kHeight);
    picker->ShowDate(date, page);
    return picker;
}

// The pointer resting over a point of the picker, as a user would leave it.
void hover(Picker* picker, QPoint at)
{
    // No button is held, so the picker sees a plain hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), picker->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(picker, &move);
}

// The picker's areas are in rendered pixels, mouse events in widget coordinates. With a scale of
// 2, an area centred at (300, 120) gives the point (150, 60); fractions are cut off.
QPoint centreOf(const Picker* picker, const QRectF& area)
{
    const double s = picker->Scale();
    return QPoint(int(area.center().x() / s), int(area.center().y() / s));
}

} // namespace

int showPickerGallery(const QString& shot)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Date and time picker"));
    // The same steps as in place(), so the window just holds the grid: 791 by 582.
    window.setGeometry(0, 0, 20 + 3 * (kWidth + 30), 30 + 2 * (kHeight + 50));

    const QDateTime march(QDate(2026, 3, 9), QTime(14, 30), Qt::LocalTime);
    Picker* days = place(&window, 0, 0, QStringLiteral("Days, a range selected"), Picker::Days, march);
    // Set before the loop, which then selects the five days from the 10th to the 14th one by one.
    days->setSelectionType(Picker::Range);
    for (int d = 10; d <= 14; ++d)
        days->SelectValue(QDateTime(QDate(2026, 3, d), QTime(14, 30), Qt::LocalTime));
    Picker* months = place(&window, 1, 0, QStringLiteral("Months"), Picker::Months, march);
    Picker* decade = place(&window, 2, 0, QStringLiteral("Decade"), Picker::Years, march);
    Picker* clock24 = place(&window, 0, 1, QStringLiteral("Time, 24 hours"), Picker::Time, march);
    Picker* clock12 = place(&window, 1, 1, QStringLiteral("Time, 12 hours"), Picker::Time, march);
    clock12->setTime24Hour(false);
    Picker* own = place(&window, 2, 1, QStringLiteral("Own colours, Monday first"), Picker::Days, march);
    own->setFirstDayOfWeek(Picker::Monday);
    own->setUseCustomColors(true);
    own->setBGColor(Colour(250, 246, 238));
    own->setHeaderBGColor(Colour(46, 64, 87));
    own->setMonthTextColor(Colour(255, 255, 255));
    own->setArrowColor(Colour(255, 255, 255));
    own->setDaysTextColor(Colour(40, 40, 40));
    own->setSelectedDateBackground(Colour(250, 200, 40));
    own->setCurrentDateBGColor(Colour(180, 210, 240));
    own->setViewSelectorColor(Colour(46, 64, 87));
    own->SelectValue(march);
    window.show();

    // Each page painted once, then the pointer left over one of its parts.
    for (Picker* picker : {days, months, decade, clock24, clock12, own})
        picker->renderAt(picker->Scale());
    // Indexes count from 0, so this is the twentieth entry of the day matrix; at() needs the
    // matrix to be that long already.
    hover(days, centreOf(days, days->positionMatrix().at(19).second));
    hover(months, centreOf(months, months->monthMatrix().at(5).second));
    // The arrow's area is dereferenced directly, so it must be there for the page shown.
    hover(decade, centreOf(decade, *decade->Icon_Right_Rect()));
    hover(clock24, centreOf(clock24, clock24->timeMatrix().at(2).second));
    hover(clock12, centreOf(clock12, *clock12->viewPosition()));

    if (!shot.isEmpty()) {
        QTimer::singleShot(900, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, window.width(), window.height()).save(shot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
