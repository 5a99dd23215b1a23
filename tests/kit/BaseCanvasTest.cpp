/*
 * Drives a canvas with real and hand-made mouse events and compares the order of the notifications
 * it passes to its subclass. The answer to a press decides what follows: a taken press gets its
 * drags and its release, a refused one neither. The canvas is shown before each test body, so
 * every record begins with the opening.
 */
#include "kit/BaseCanvas.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the notifications it gets.
class RecordingCanvas : public Vexlinor::BaseCanvas {
public:
    QStringList seen;
    bool takePress = true;
    // Paints are only counted, as their number and timing depend on the platform and would upset
    // the exact lists in seen.
    int paints = 0;

protected:
    void Event_Opening() override { seen << "Opening"; }
    void Event_Paint(QPainter&) override { ++paints; }
    bool Event_MouseDown(int x, int y) override
    {
        seen << QStringLiteral("Down %1,%2").arg(x).arg(y);
        return takePress;
    }
    void Event_MouseDrag(int x, int y) override { seen << QStringLiteral("Drag %1,%2").arg(x).arg(y); }
    void Event_MouseUp(int x, int y) override { seen << QStringLiteral("Up %1,%2").arg(x).arg(y); }
    void Event_MouseMove(int x, int y) override { seen << QStringLiteral("Move %1,%2").arg(x).arg(y); }
    void Event_DoublePressed(int x, int y) override { seen << QStringLiteral("Double %1,%2").arg(x).arg(y); }
};

class BaseCanvasTest : public ::testing::Test {
protected:
    BaseCanvasTest()
    {
        canvas.resize(100, 50);
        canvas.show();
        // Waits until the window is really on screen, so the opening is recorded before any press.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    }
    RecordingCanvas canvas;
};

TEST_F(BaseCanvasTest, ATakenPressIsFollowedByItsDragsAndRelease)
{
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(10, 5));
    // Built by hand with the left button among the held ones, which makes this move a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(30, 6), canvas.mapToGlobal(QPointF(30, 6)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &drag);
    // The canvas is 100 wide, so this release lies outside it and must still arrive.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(200, 7));
    EXPECT_EQ(canvas.seen, QStringList({"Opening", "Down 10,5", "Drag 30,6", "Up 200,7"}));
}

TEST_F(BaseCanvasTest, APressNotTakenGetsNoDragNorRelease)
{
    canvas.takePress = false;
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(10, 5));
    QMouseEvent drag(QEvent::MouseMove, QPointF(30, 6), canvas.mapToGlobal(QPointF(30, 6)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&canvas, &drag);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(30, 6));
    QTest::mouseMove(&canvas, QPoint(40, 8));
    EXPECT_EQ(canvas.seen, QStringList({"Opening", "Down 10,5", "Move 40,8"}));
}

TEST_F(BaseCanvasTest, OpensOnceAndRepaintsWhenThePaletteChanges)
{
    canvas.hide();
    canvas.show();
    EXPECT_EQ(canvas.seen.count("Opening"), 1);
    // Paints still due from showing the canvas are handled first, so that a later increase comes
    // from the palette.
    QApplication::processEvents();
    const int before = canvas.paints;
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas.paints > before; }, 1000));
    // The palette belongs to the whole application and would carry over into other tests.
    QApplication::setPalette(saved);
    EXPECT_DOUBLE_EQ(canvas.ScaleFactor(), canvas.devicePixelRatioF());
}

} // namespace
