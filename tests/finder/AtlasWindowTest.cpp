/*
 * Checks the atlas window: a facet list, a picture of the chosen facet shrunk to fit, a dot for
 * the own character and a coordinate read-out for the mouse. The atlas reads from its own
 * TestFacets, apart from the map's, so its loads can be counted in fetched. Painting goes straight
 * through Repaint_ into an image. That paint also sets the resize factor the read-out depends on,
 * so a test must paint before it moves the mouse.
 */
#include "../mapview/MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "finder/AtlasCanvas.h"
#include "finder/wndAtlas.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

class AtlasWindowTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        // The two sizes differ so that FacetMap().size() tells which picture is in place. Facet 2
        // is listed but unreadable and 4 is not listed at all, which gives two ways for a load to
        // fail.
        atlasFacets.add(0, QSize(400, 200), Qt::darkGreen, Qt::blue);
        atlasFacets.add(1, QSize(300, 300), Qt::darkYellow, Qt::blue);
        atlasFacets.addMissing(2);
        canvas().setFacet(0);
    }
    void TearDown() override
    {
        // The atlas goes before the base class tears down the map it was built on. The QPointer is
        // null if no window was opened, and deleting null does nothing.
        delete atlas.data();
        MapCanvasFixture::TearDown();
    }
    // Starts on the facet the map shows at this moment. The pointer is overwritten without a
    // delete, so a test that wants a second window must delete the first.
    wndAtlas& open()
    {
        atlas = new wndAtlas(canvas(), atlasFacets.source());
        return *atlas;
    }
    // Needs open() first. The image starts with undefined pixels, so the black that tests look for
    // around the picture must come from Repaint_ itself.
    QImage paintAtlas(QSize size)
    {
        atlas->AtlasCanvas1->resize(size);
        QImage picture(size, QImage::Format_RGB32);
        QPainter g(&picture);
        atlas->AtlasCanvas1->Repaint_(g);
        return picture;
    }

    TestFacets atlasFacets{profile.temporary() + QStringLiteral("/atlas")};
    QPointer<wndAtlas> atlas;
};

TEST_F(AtlasWindowTest, OpensOnTheMapsFacetAndChoosingAFacetLoadsItOnce)
{
    wndAtlas& window = open();
    EXPECT_EQ(window.windowTitle(), "Atlas");
    EXPECT_EQ(window.PopupMenu1->count(), 6);
    EXPECT_EQ(window.PopupMenu1->itemText(5), "Ter Mur");
    EXPECT_EQ(window.PopupMenu1->currentIndex(), 0);
    EXPECT_EQ(window.AtlasCanvas1->Facet(), 0);
    EXPECT_EQ(atlasFacets.fetched, QList<qint64>({0})) << "the first facet written loads, 0 included";
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().size(), QSize(400, 200));

    // A combo box does not signal a change when its current row is chosen again, so setFacet(0) is
    // also called directly to reach the canvas's own check.
    window.PopupMenu1->setCurrentIndex(0);
    window.AtlasCanvas1->setFacet(0);
    EXPECT_EQ(atlasFacets.fetched.size(), 1) << "the facet shown loads nothing";

    const QPoint mapView = offsets();
    window.PopupMenu1->setCurrentIndex(1);
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().size(), QSize(300, 300));
    EXPECT_EQ(canvas().Facet(), 0) << "the main map is untouched";
    EXPECT_EQ(offsets(), mapView);

    // A facet whose picture cannot be read keeps the old picture under the new name.
    window.PopupMenu1->setCurrentIndex(2);
    EXPECT_EQ(window.AtlasCanvas1->Facet(), 2);
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().size(), QSize(300, 300));
    window.PopupMenu1->setCurrentIndex(4); // no entry at all
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().size(), QSize(300, 300));

    canvas().setFacet(1);
    EXPECT_EQ(window.AtlasCanvas1->Facet(), 4) << "the main map does not steer an open atlas";
}

TEST_F(AtlasWindowTest, APreloadedPictureIsSharedNotCopied)
{
    atlasFacets.fetched.clear();
    wndAtlas& window = open();
    const auto facet = atlasFacets.source()(0);
    facet->Preload();
    // The move to facet 1 is needed because the facet already shown loads nothing. Equal cache
    // keys then mean both pictures share the same data, which a deep copy would not.
    window.AtlasCanvas1->setFacet(1);
    window.AtlasCanvas1->setFacet(0);
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().cacheKey(), facet->PreloadedMap().cacheKey());
}

TEST_F(AtlasWindowTest, ThePictureShrinksToFitButIsNeverEnlarged)
{
    open();
    const struct {
        QSize canvas;
        double factor;
        // The factor is the smallest of 1, width / 400 and height / 200. A canvas of 400 by 50
        // gives 0.25, so the picture covers 100 by 50.
        QSize covered;
    } cases[] = {{{800, 600}, 1.0, {400, 200}}, {{200, 300}, 0.5, {200, 100}}, {{400, 50}, 0.25, {100, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        const QImage picture = paintAtlas(c.canvas);
        EXPECT_DOUBLE_EQ(atlas->AtlasCanvas1->ResizeFactor(), c.factor);
        EXPECT_EQ(picture.pixelColor(c.covered.width() - 1, c.covered.height() - 1), QColor(Qt::darkGreen));
        // Where the picture fills the whole width or height, no pixel lies beyond it to look at.
        if (c.covered.width() < c.canvas.width())
            EXPECT_EQ(picture.pixelColor(c.covered.width(), 0), QColor(Qt::black));
        if (c.covered.height() < c.canvas.height())
            EXPECT_EQ(picture.pixelColor(0, c.covered.height()), QColor(Qt::black));
    }
}

TEST_F(AtlasWindowTest, TheDotMarksTheOwnCharacterOnItsOwnFacetOnly)
{
    canvas().Scene().UserMember = member("Me|100,60,0,100,0,0");
    open();
    QImage picture = paintAtlas({200, 100}); // factor 0.5: the dot at (50, 30), 10 wide
    EXPECT_EQ(picture.pixelColor(50, 30), QColor(255, 0, 0));
    // The dot reaches 5 pixels either side of its centre at x 50, so 53 is red and 58 already
    // shows the picture.
    EXPECT_EQ(picture.pixelColor(58, 30), QColor(Qt::darkGreen));
    EXPECT_EQ(picture.pixelColor(53, 30), QColor(255, 0, 0));

    // The atlas still shows facet 0, so a member on facet 1 gets no dot there.
    canvas().Scene().UserMember->Facet = 1;
    picture = paintAtlas({200, 100});
    EXPECT_EQ(picture.pixelColor(50, 30), QColor(Qt::darkGreen));
}

TEST_F(AtlasWindowTest, TheReadOutFollowsTheFactorAndIsEmptyWithoutOne)
{
    wndAtlas& window = open();
    window.AtlasCanvas1->Event_MouseMove(10, 10);
    EXPECT_EQ(window.lblCoords->text(), "") << "before the first paint";

    paintAtlas({200, 100});
    // The mouse position is divided by the factor: (50, 40) at 0.5 is (100, 80) on the facet.
    window.AtlasCanvas1->Event_MouseMove(50, 40);
    EXPECT_EQ(window.AtlasCanvas1->MousePosition().X, 100);
    EXPECT_EQ(window.AtlasCanvas1->MousePosition().Y, 80);
    EXPECT_EQ(window.lblCoords->text(), window.AtlasCanvas1->XYtoLatLong({100, 80}) + " (100, 80)");
    EXPECT_FALSE(window.lblCoords->text().startsWith(" ("));

    // No picture at all: black, and no read-out.
    delete atlas.data();
    canvas().setFacet(0);
    // The window reference died with the first atlas, so from here on the test goes through the
    // atlas pointer.
    atlas = new wndAtlas(canvas(), [](qint64) { return std::shared_ptr<MapFacet>(); });
    const QImage black = paintAtlas({50, 50});
    EXPECT_EQ(black.pixelColor(25, 25), QColor(Qt::black));
    EXPECT_EQ(atlas->AtlasCanvas1->ResizeFactor(), 0.0);
    atlas->AtlasCanvas1->Event_MouseMove(10, 10);
    EXPECT_EQ(atlas->lblCoords->text(), "");
}

TEST_F(AtlasWindowTest, AMapFacetBeyondTheRowsChoosesNoRow)
{
    // Map and atlas read from different sources, so facet 6 is added to both. The list has rows 0
    // to 5 only; no row is chosen, but the picture still loads.
    facets.add(6, QSize(100, 100), Qt::gray, Qt::blue);
    atlasFacets.add(6, QSize(100, 100), Qt::gray, Qt::blue);
    canvas().setFacet(6);
    ASSERT_TRUE(WaitForPictures(canvas()));
    wndAtlas& window = open();
    EXPECT_EQ(window.AtlasCanvas1->Facet(), 6);
    EXPECT_EQ(window.PopupMenu1->currentIndex(), -1);
    EXPECT_EQ(window.AtlasCanvas1->FacetMap().size(), QSize(100, 100));
}
