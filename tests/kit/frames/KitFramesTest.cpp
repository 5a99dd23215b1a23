// The kit's framed controls keep their frames whole at the screen's scale. The program runs
// at the scale the desktop sets, fractions passed through, so ctest runs this program once at
// each scale of the table in tests/CMakeLists.txt.
#include "../listbox/ListTestTheme.h"
#include "FramedSides.h"
#include "TestProfile.h"

#include "kit/KitFrameStyle.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerTabBar.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "kit/colorpicker/VexlinGradientSlider.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/listbox/VexlinListbox.h"
#include "kit/listbox/cnvHeader.h"
#include "kit/listbox/lbBody.h"

#include <QApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using core::settings::Colour;

namespace {

/// A control made on its window: the widget placed, the one whose edges the frame runs along
/// (the same but for a frame drawn by a child) and the frame's colour.
struct Made {
    QWidget* placed;
    QWidget* framed;
    Colour frame;
};

struct FramedControl {
    const char* name;
    QSize size;
    std::function<Made(QWidget& window, ListTestTheme& colours)> make;
};

VexlinListbox* iconList(QWidget& window)
{
    auto* list = new VexlinListbox(&window);
    list->setColumnCount(1);
    list->setHasHeading(false);
    list->setDefaultRowHeight(31);
    list->AddRow("Other");
    return list;
}

const FramedControl kFramedControls[] = {
    {"list box", {255, 117},
     [](QWidget& window, ListTestTheme& colours) {
         VexlinListbox* list = iconList(window);
         return Made{list, list, colours.immersive("ControlLightButtonBorderRest")};
     }},
    {"list box with heading", {200, 120},
     [](QWidget& window, ListTestTheme& colours) {
         auto* list = new VexlinListbox(&window);
         list->setColumnCount(2);
         list->setHasHeading(true);
         list->AddRow("a", "b");
         return Made{list, list, colours.immersive("ControlLightButtonBorderRest")};
     }},
    // The ring the inner list draws around its rows while it has the focus.
    {"list's focus ring", {255, 117},
     [](QWidget& window, ListTestTheme&) {
         VexlinListbox* list = iconList(window);
         list->show(); // its opening turns the ring off
         lbBody* body = list->lbBody_();
         body->setAllowFocusRing(true);
         list->SetFocus();
         EXPECT_TRUE(body->hasFocus()) << "the ring shows only with the focus";
         return Made{list, body->viewport(), Colour::fromQColor(body->palette().color(QPalette::Highlight))};
     }},
    {"colour swatch", {40, 24},
     [](QWidget& window, ListTestTheme&) {
         auto* swatch = new VexlinColorPicker(&window);
         swatch->setColorValue(Colour(0, 200, 0));
         swatch->setShowOuterBorder(true);
         swatch->setOuterBorderColor(Colour(10, 20, 30));
         return Made{swatch, swatch, Colour(10, 20, 30)};
     }},
    {"date picker", {227, 226},
     [](QWidget& window, ListTestTheme&) {
         auto* picker = new VexlinDateTimePicker(&window);
         picker->UseLayoutDefaults();
         return Made{picker, picker, VexlinColors::SystemAware::BevelDark()};
     }},
    // A list of Qt's own, as a window of the program shows one, in the application's style:
    // the kit's frames over Fusion, which frames it in #B8B8B8 in its light palette.
    {"Qt list in the application's style", {209, 106},
     [](QWidget& window, ListTestTheme&) {
         auto* list = new QListWidget(&window);
         list->addItem(QStringLiteral("Other"));
         return Made{list, list, Colour(0xb8, 0xb8, 0xb8)};
     }},
};

// Where a control stands on its window and how large it is, in logical pixels: the four
// offsets put its edges on every quarter of a device pixel that the scales of the table reach.
QRect placement(QSize size, int offset)
{
    return QRect(8 + offset, 8 + offset, size.width() + 2 * offset, size.height() + 3 * offset);
}

class KitFramesTest : public ::testing::Test {
protected:
    KitFramesTest() { colours.scriptAll(); }
    ListTestTheme colours;
};

TEST_F(KitFramesTest, EveryFramedControlShowsItsFrameOnAllFourSides)
{
    // The program's style, as its parts set it: the kit's frames over Fusion.
    const auto* style = dynamic_cast<const KitFrameStyle*>(QApplication::style());
    ASSERT_TRUE(style) << "the application's style is the kit's";
    ASSERT_EQ(style->baseStyle()->name(), "fusion") << "the Qt list's frame colour is Fusion's";
    for (const FramedControl& control : kFramedControls) {
        QWidget window;
        window.resize(control.size + QSize(30, 30));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), startedScale()) << "the scale did not reach the window";
        const Made made = control.make(window, colours);
        made.placed->show();
        for (int offset = 0; offset < 4; ++offset) {
            const QRect at = placement(control.size, offset);
            made.placed->setGeometry(at);
            const QImage picture = window.grab().toImage();
            EXPECT_EQ(framedSides(picture, deviceArea(*made.framed, picture), made.frame.toQColor()),
                      "top bottom left right")
                << control.name << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
                << ", scale " << startedScale();
        }
    }
}

// The list header of the bulk window's marker list: eight columns, the first taking what the
// others leave, over a list that fits its rows and over one that scrolls.
TEST_F(KitFramesTest, TheListHeaderPutsEachSeparatorOnItsColumnsEdgeAndReachesTheFrame)
{
    const double s = startedScale();
    const QColor separator = colours.immersive("LightBackground").toQColor();
    const QColor background = colours.immersive("LightChromeHigh").toQColor();
    const QSize size(643, 200);
    for (const int rows : {3, 40}) {
        QWidget window;
        window.resize(size + QSize(30, 30));
        auto* list = new VexlinListbox(&window);
        list->setColumnCount(8);
        list->setColumnWidths(QStringLiteral("*,13%,12%,12%,12%,12%,12%,12%"));
        list->setHasHeading(true);
        for (qint64 c = 0; c < 8; ++c)
            list->Heading(c, QStringLiteral("Heading %1").arg(c));
        list->setBorder(true);
        list->setScrollbarVertical(true);
        for (int r = 0; r < rows; ++r)
            list->AddRow("a", "b", "c");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int offset = 0; offset < 4; ++offset) {
            list->setGeometry(placement(size, offset));
            const QImage picture = window.grab().toImage();
            const QRect header = deviceArea(*list->cnvHeader_(), picture);
            const int y = header.top() + 2; // above the labels
            const std::string where = "with " + std::to_string(rows) + " rows, offset " + std::to_string(offset)
                                      + ", scale " + std::to_string(s);
            ASSERT_EQ(list->IsVerticalScrollVisible(), rows == 40) << where;
            // A column's edge: the first device pixel of the next column's rows.
            const int bodyLeft = list->lbBody_()->mapTo(&window, QPoint(0, 0)).x();
            const std::vector<int> widths = list->lbBody_()->ColumnWidthsActual();
            int edge = 0;
            for (size_t c = 0; c + 1 < widths.size(); ++c) {
                edge += widths[c];
                const int x = qRound(s * (bodyLeft + edge));
                EXPECT_TRUE(picture.pixelColor(x, y) == separator || picture.pixelColor(x + 1, y) == separator)
                    << "no separator on the edge of column " << c << " at device pixel " << x << ", " << where;
            }
            EXPECT_EQ(picture.pixelColor(header.right(), y), background)
                << "the header's last device pixel shows no header, " << where;
        }
    }
}

// The selector window's colour sliders, the tab bar over its pages and the spectrum draw their
// pictures on every device pixel of their places, the sliders' white line right inside their
// black one; the colour list's frame meets its swatches.
TEST_F(KitFramesTest, TheColourSelectorsPartsMeetTheirFrames)
{
    TestProfile profile;
    const double s = startedScale();
    auto* selector = new VexlinColorPickerWindow;
    std::unique_ptr<QWidget> owner(selector);
    selector->setAttribute(Qt::WA_DeleteOnClose, false);
    selector->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(selector));
    const std::string scale = "scale " + std::to_string(s);

    // The spectrum page, under the tab bar.
    selector->PagePanel1->setCurrentWidget(selector->VexlinColorSpectrum1);
    QImage picture = selector->grab().toImage();
    auto coversItsPlace = [&](Vexlinor::BaseCanvas& canvas, const QImage& drawn, const char* name) {
        const QRect area = deviceArea(canvas, picture);
        ASSERT_EQ(drawn.size(), area.size()) << name << ", " << scale;
        EXPECT_TRUE(picture.copy(area).convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32))
            << name << " is not its picture pixel for pixel, " << scale;
    };
    coversItsPlace(*selector->gtbMain, selector->gtbMain->renderAt(s), "the tab bar");
    coversItsPlace(*selector->VexlinColorSpectrum1, selector->VexlinColorSpectrum1->renderAt(s), "the spectrum");
    for (VexlinGradientSlider* slider : selector->colorSlider) {
        coversItsPlace(*slider, slider->renderAt(s), "a slider");
        const QRect area = deviceArea(*slider, picture);
        const int x = area.center().x();
        EXPECT_EQ(picture.pixelColor(x, area.top()), QColor(Qt::black)) << scale;
        EXPECT_EQ(picture.pixelColor(x, area.top() + 1), QColor(Qt::white)) << scale;
        EXPECT_EQ(picture.pixelColor(x, area.bottom() - 1), QColor(Qt::white)) << scale;
        EXPECT_EQ(picture.pixelColor(x, area.bottom()), QColor(Qt::black)) << scale;
    }

    // The named colours: from the list's edge to its first swatch, nothing but the frame.
    selector->PagePanel1->setCurrentWidget(selector->lstNamed);
    picture = selector->grab().toImage();
    const QColor frame = colours.immersive("ControlLightButtonBorderRest").toQColor();
    const QRect list = deviceArea(*selector->lstNamed, picture);
    const QRect rows = deviceArea(*selector->lstNamed->lbBody_(), picture);
    const QPoint inSwatch = rows.topLeft() + QPoint(5, 5);
    for (int x = list.left(); x < rows.left(); ++x)
        EXPECT_EQ(picture.pixelColor(x, inSwatch.y()), frame) << "left of the swatch at device pixel " << x << ", " << scale;
    for (int y = list.top(); y < rows.top(); ++y)
        EXPECT_EQ(picture.pixelColor(inSwatch.x(), y), frame) << "above the swatch at device pixel " << y << ", " << scale;
}

} // namespace
