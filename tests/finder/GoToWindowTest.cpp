/*
 * Fills in the go-to window, presses its OK button, then checks where the map canvas ends up and
 * what the window's fields hold. The fixture opens one window on a canvas set to facet 0; type()
 * fills the inputs, and ok() presses the button and reports whether the window closed. Positions
 * are read through offsets(), expected to be 100 - x and 75 - y for tile x, y. A successful OK
 * closes the window, so a test that goes on makes a new one. Sextant expectations come from the
 * canvas's own LatLongToXY, so these tests check that window and canvas agree, not the conversion
 * itself.
 */
#include "../mapview/MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "finder/wndGoTo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

class GoToWindowTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        facets.add(1, QSize(400, 400), Qt::green, Qt::blue);
        facets.add(3, QSize(400, 400), Qt::green, Qt::blue);
        facets.add(4, QSize(400, 400), Qt::green, Qt::blue);
        canvas().setFacet(0);
        window = new wndGoTo(canvas());
        // ok() reads success from the window's visibility, so the window has to be shown first;
        // one that was never shown would count as closed.
        window->show();
    }
    void TearDown() override
    {
        // The window was built on the canvas, so it goes before the base class tears down. The
        // QPointer turns null if the window is already destroyed, and deleting null does nothing.
        delete window.data();
        MapCanvasFixture::TearDown();
    }

    struct Typed {
        QString x, y, degY, minY, degX, minX;
        int facet = 0;
    };
    // Sets all seven inputs, so a member left empty in t clears whatever an earlier case had put
    // in that field.
    void type(const Typed& t)
    {
        window->fldX->setText(t.x);
        window->fldY->setText(t.y);
        window->fldDegY->setText(t.degY);
        window->fldMinY->setText(t.minY);
        window->fldDegX->setText(t.degX);
        window->fldMinX->setText(t.minX);
        window->pmFacet->setCurrentIndex(t.facet);
    }
    /// True when OK moved the map and closed the window.
    bool ok()
    {
        window->btnOK_Pressed();
        return !window->isVisible();
    }

    QPointer<wndGoTo> window;
};

// Each case starts centred on 0, 0 of facet 0 and asks for facet 3. Accepted text is cut to whole
// tiles: 1234.9 x 800.2 goes to 1234, 800 and gives offsets -1134, -725. Zero, a negative number,
// letters, a leading space and 1000000 are refused, while 999999 still passes.
TEST_F(GoToWindowTest, TileTextsMoveTheMapOnlyWhenTheyArePositiveNumbers)
{
    const struct {
        QString x, y;
        bool moves;
    } cases[] = {
        {"0", "800", false}, {"-5", "800", false}, {"abc", "800", false}, {"1234", " 800", false},
        {"1000000", "800", false}, {"999999", "800", true}, {"1234.9", "800.2", true}, {"1234", "800", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.x + " x " + c.y).toStdString());
        canvas().CenterOnPoint({0, 0}, 0);
        const QPoint before = offsets();
        type({c.x, c.y, "", "", "", "", 3});
        EXPECT_EQ(ok(), c.moves);
        ASSERT_TRUE(WaitForPictures(canvas()));
        EXPECT_EQ(canvas().Facet(), 3) << "the facet switches first, even when refused";
        if (!c.moves) {
            EXPECT_EQ(offsets(), before);
            continue;
        }
        EXPECT_FALSE(canvas().CenterOnPlayer());
        const qint64 x = qint64(c.x.toDouble());
        const qint64 y = qint64(c.y.toDouble());
        EXPECT_EQ(offsets(), QPoint(int(100 - x), int(75 - y)));
        window = new wndGoTo(canvas());
        window->show();
    }
}

TEST_F(GoToWindowTest, SextantInputIsConvertedWrittenBackAndMoves)
{
    const struct {
        Typed typed;
        bool moves;
        QString x, y, minY, minX;
    } cases[] = {
        // Empty minutes become "0": 12°0'N 34°0'E.
        {{"", "", "12", "", "34", ""}, true, "", "", "0", "0"},
        // Tiles win; only the empty minutes get "0".
        {{"500", "600", "12", "", "34", "", 0}, true, "500", "600", "0", "0"},
        // One tile field typed: the conversion replaces both.
        {{"500", "", "12", "05", "34", "5"}, true, "", "", "05", "5"},
        // A degrees field empty: nothing moves, the minutes show "0".
        {{"500", "", "12", "", "", ""}, false, "500", "", "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.typed.degY + "/" + c.typed.x).toStdString());
        type(c.typed);
        const QString expectedText = QString::fromUtf8("%1°%2'N %3°%4'E")
                                         .arg(c.typed.degY, c.typed.minY.isEmpty() ? "0" : c.typed.minY, c.typed.degX,
                                              c.typed.minX.isEmpty() ? "0" : c.typed.minX);
        // In the last case this text lacks the east degrees; its result is then not compared,
        // because nothing moves.
        const auto converted = canvas().LatLongToXY(expectedText, false);
        // The fields are still read after this press, so closing must not destroy the window at
        // once.
        const bool moved = ok();
        EXPECT_EQ(moved, c.moves);
        EXPECT_EQ(window->fldMinY->text(), c.minY);
        EXPECT_EQ(window->fldMinX->text(), c.minX);
        const bool tilesTyped = !c.typed.x.isEmpty() && !c.typed.y.isEmpty();
        if (moved && !tilesTyped) {
            EXPECT_EQ(window->fldX->text(), QString::number(converted.X));
            EXPECT_EQ(window->fldY->text(), QString::number(converted.Y));
        } else {
            EXPECT_EQ(window->fldX->text(), c.typed.x);
            EXPECT_EQ(window->fldY->text(), c.typed.y);
        }
        if (moved) {
            window = new wndGoTo(canvas());
            window->show();
        }
    }
}

// A lone digit counts as tens: minutes typed as 5 land where 50 does, and five minutes need 05.
TEST_F(GoToWindowTest, MinutesAreTwoDigitsAsTheMapReadsThem)
{
    type({"", "", "1", "5", "2", "0"});
    ASSERT_TRUE(ok());
    const auto fifty = canvas().LatLongToXY(QString::fromUtf8("1°50'N 2°0'E"), false);
    EXPECT_EQ(offsets(), QPoint(int(100 - fifty.X), int(75 - fifty.Y)));
    window = new wndGoTo(canvas());
    type({"", "", "1", "05", "2", "0"});
    // This window was never shown, so ok() would return true whatever happened; the offsets alone
    // tell whether the press worked.
    window->btnOK_Pressed();
    const auto five = canvas().LatLongToXY(QString::fromUtf8("1°05'N 2°0'E"), false);
    EXPECT_NE(fifty.Y, five.Y);
    EXPECT_EQ(offsets(), QPoint(int(100 - five.X), int(75 - five.Y)));
}

TEST_F(GoToWindowTest, LostLandsCountOnlyOnFeluccaAndTrammelAndKeepTheirTick)
{
    window->checkLostLands->setChecked(true);
    const struct {
        int facet;
        bool enabled;
    } cases[] = {{3, false}, {0, true}, {4, false}, {1, true}};
    // The order alternates between facets that disable the box and facets that enable it, so the
    // tick is checked across each change.
    for (const auto& c : cases) {
        window->pmFacet->setCurrentIndex(c.facet);
        EXPECT_EQ(window->checkLostLands->isEnabled(), c.enabled) << c.facet;
        EXPECT_TRUE(window->checkLostLands->isChecked());
    }

    // Tokuno: the box is off, so the conversion is not about the Lost Lands.
    type({"", "", "1", "0", "1", "0", 4});
    ASSERT_TRUE(ok());
    const auto plain = canvas().LatLongToXY(QString::fromUtf8("1°0'N 1°0'E"), false);
    EXPECT_EQ(offsets(), QPoint(int(100 - plain.X), int(75 - plain.Y)));

    window = new wndGoTo(canvas());
    window->checkLostLands->setChecked(true);
    type({"", "", "1", "0", "1", "0", 1});
    window->btnOK_Pressed();
    EXPECT_GE(canvas().LatLongToXY(QString::fromUtf8("1°0'N 1°0'E"), true).X, 5120);
    const auto lost = canvas().LatLongToXY(QString::fromUtf8("1°0'N 1°0'E"), true);
    EXPECT_EQ(offsets(), QPoint(int(100 - lost.X), int(75 - lost.Y)));
}

TEST_F(GoToWindowTest, LostLandsCountOnTheChosenFacetWhileTheMapStillReadsItsPictures)
{
    // Facet 3 disables the Lost Lands box, so a conversion that went by the shown facet instead of
    // the chosen one would give a different place.
    canvas().setFacet(3);
    ASSERT_TRUE(WaitForPictures(canvas()));
    window->checkLostLands->setChecked(true);
    type({"", "", "1", "0", "1", "0", 1}); // Trammel, while Malas is shown
    ASSERT_TRUE(ok());
    ASSERT_TRUE(canvas().PicturesPending());
    // The facet is passed explicitly because the canvas is still busy switching to 1.
    const auto lost = canvas().LatLongToXY(QString::fromUtf8("1°0'N 1°0'E"), true, 1);
    EXPECT_GE(lost.X, 5120);
    EXPECT_EQ(window->fldX->text(), QString::number(lost.X));
    EXPECT_EQ(window->fldY->text(), QString::number(lost.Y));
    ASSERT_TRUE(WaitForPictures(canvas()));
    EXPECT_EQ(canvas().Facet(), 1);
    EXPECT_EQ(offsets(), QPoint(int(100 - lost.X), int(75 - lost.Y)));
}

TEST_F(GoToWindowTest, OkEndsTheFollowSoTheMoveStays)
{
    auto bob = member("Bob|300,300,0,50,0,0");
    canvas().setFollowPlayer(bob);
    type({"120", "130", "", "", "", "", 0});
    ASSERT_TRUE(ok());
    EXPECT_EQ(canvas().FollowPlayer(), nullptr);
    // A follow that was still active could recentre the map here, so the offsets are read after
    // these steps: 120, 130 gives -20, -55.
    settle();
    paint();
    EXPECT_EQ(offsets(), QPoint(100 - 120, 75 - 130));
}
