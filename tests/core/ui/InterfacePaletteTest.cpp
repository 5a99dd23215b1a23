#include "core/ui/InterfacePalette.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace core::ui;

namespace {

double lightness(const QColor& c) { return c.lightnessF(); }

// A disabled colour too close to its ground moves toward the text colour just as far as the
// contrast needs, so it still reads as off; one that reads already stays; a ground even the
// text does not stand out from gives the text.
TEST(InterfacePaletteTest, ADisabledColourIsMadeReadableOnItsGround)
{
    const struct {
        const char* what;
        QColor disabled;
        QColor text;
        QColor ground;
        bool kept;
    } cases[] = {
        {"the toolkit's light grey on its light window", QColor(190, 190, 190), Qt::black, QColor(239, 239, 239), false},
        {"the same grey on a darker panel", QColor(190, 190, 190), Qt::black, QColor(187, 187, 187), false},
        {"a dark theme's grey on its dark window", QColor(80, 80, 80), Qt::white, QColor(43, 43, 43), false},
        {"the Windows grey on its window", QColor(109, 109, 109), Qt::black, QColor(240, 240, 240), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor readable = InterfacePalette::ReadableOn(c.disabled, c.text, c.ground);
        EXPECT_GE(InterfacePalette::Contrast(readable, c.ground), InterfacePalette::LeastContrast);
        if (c.kept) {
            EXPECT_EQ(readable, c.disabled);
            continue;
        }
        // Not the text colour itself: between it and the ground, a little past the least.
        EXPECT_NE(readable, c.text);
        EXPECT_LT(std::abs(lightness(readable) - lightness(c.ground)), std::abs(lightness(c.text) - lightness(c.ground)));
        EXPECT_LT(InterfacePalette::Contrast(readable, c.ground), InterfacePalette::LeastContrast + 0.2);
    }
    EXPECT_EQ(InterfacePalette::ReadableOn(QColor(130, 130, 130), QColor(120, 120, 120), QColor(128, 128, 128)),
              QColor(120, 120, 120));
}

// The application's palette, made by the program's start, gives every disabled text role its
// contrast to the ground it is drawn on.
TEST(InterfacePaletteTest, TheApplicationsDisabledTextsReadOnTheirGrounds)
{
    const QPalette palette = QApplication::palette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    for (const auto& [text, ground] : pairs)
        EXPECT_GE(InterfacePalette::Contrast(palette.color(QPalette::Disabled, text),
                                             palette.color(QPalette::Disabled, ground)),
                  InterfacePalette::LeastContrast)
            << text;
}

} // namespace
