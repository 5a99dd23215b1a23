// The kit's framed controls keep their frames whole at the screen's scale. The program runs
// at the scale the desktop sets, fractions passed through, so ctest runs this program once at
// each scale of the table in tests/CMakeLists.txt.
#include "../listbox/ListTestTheme.h"
#include "FramedSides.h"

#include "kit/KitFrameStyle.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colors/VexlinColorsSystemAware.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/listbox/VexlinListbox.h"

#include <QApplication>
#include <QListWidget>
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

} // namespace
