// The menu bar strip: its buffer and background, the layout of its items behind the chevron,
// what the pointer hits, clicks, the overflow pop-up and the window moved by a drag.
#include "TestProfile.h"
#include "menus/controls/MapMenuBar.h"
#include "platform/fake/FakeResourcePictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using ItemRef = MapMenuBar::ItemRef;

// Three distinct opaque colours, so a single pixel read back from the buffer tells which part of
// the tile landed there.
const QColor TileColour(200, 40, 40);
const QColor TileLeftEdge(40, 200, 40);
const QColor TileBottom(40, 40, 200);

/// A background tile 30 by 10: its left column and its bottom row stand out.
QImage tilePicture()
{
    QImage tile(30, 10, QImage::Format_ARGB32);
    tile.fill(TileColour);
    // Starts at 1 because the bottom left corner belongs to the left column.
    // TilesRepeatFromTheLeftStretchedToTheFullHeight counts on that: at a tile's edge it expects
    // the left colour in the last row too.
    for (int x = 1; x < tile.width(); ++x)
        tile.setPixelColor(x, tile.height() - 1, TileBottom);
    for (int y = 0; y < tile.height(); ++y)
        tile.setPixelColor(0, y, TileLeftEdge);
    return tile;
}

/// A chevron glyph 16 by 16: a white square on a clear ground.
QImage glyphPicture()
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            glyph.setPixelColor(x, y, Qt::white);
    return glyph;
}

// Fixture with a shown window, a bar 400 by 28 points in it, and recorders for the clicks and
// pop-ups the bar raises. Tests add items, call `paint` to get them laid out, then send pointer
// events or read the bar's state.
class MapMenuBarTest : public ProfileTest {
protected:
    MapMenuBarTest()
    {
        // Both pictures are registered before the bar is made, so it finds them however early it
        // asks.
        pictures->pictures["menubar.png"] = tilePicture();
        pictures->pictures["menu_autohide_expand.png"] = glyphPicture();
        window.setGeometry(100, 100, 400, 60);
        // The window is the parent and deletes the bar; the raw pointer here must not be deleted.
        bar = new MapMenuBar(&window);
        bar->setGeometry(0, 0, 400, 28);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The pop-up handler is static, shared by all bars, and this one captures the fixture.
        // Hence the destructor has to take it out again, or a later test could call into a fixture
        // that is gone.
        MapMenuBar::SetMainMenuPopUp([this](const QStringList& titles, QPoint at) {
            popUps.push_back({titles, at});
        });
        QObject::connect(bar, &MapMenuBar::Menu_Click, [this](MapMenuBarItem* item, int x, int y) {
            clicks.push_back({item, x, y});
        });
    }
    ~MapMenuBarTest() override { MapMenuBar::SetMainMenuPopUp({}); }

    // The new item has no place yet: its X and Width count only after the next `paint`.
    ItemRef add(const QString& caption, bool visible = true)
    {
        bar->Items.push_back(std::make_shared<MapMenuBarItem>(caption, visible));
        return bar->Items.back();
    }
    void paint(double scale = 1)
    {
        // `grab` renders the widget before it returns, so the buffer, the item positions and
        // ChevronItems can be read straight after this call. The scale is fixed here so that
        // results don't depend on the screen.
        bar->setScaleFactorOverride(scale);
        bar->grab();
    }
    /// The five top titles and two long captions: wider together than 400 points.
    void addTooMany()
    {
        for (const char* caption : {"File", "Find", "Markers", "View", "Go", "A rather long caption", "Another long one"})
            add(caption);
    }

    // The pointer at screen point `global`, with the strip's local point worked out from where
    // the strip stands now.
    void send(QEvent::Type type, QPoint global, Qt::MouseButtons held)
    {
        // Worked out anew for each event because a drag moves the window under the pointer. With
        // the strip's corner at (100, 100), a pointer at (170, 106) is local (70, 6); once the
        // window has moved by (5, 3), the same pointer is local (65, 3).
        const QPointF local = QPointF(global) - QPointF(bar->mapToGlobal(QPoint(0, 0)));
        // Qt's convention: a move names no button of its own and reports a held one only in
        // `held`, while a release no longer lists the button that went up.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    QPoint at(double x, double y) const { return bar->mapToGlobal(QPoint(int(x), int(y))); }
    void move(QPoint global) { send(QEvent::MouseMove, global, Qt::NoButton); }
    void press(QPoint global) { send(QEvent::MouseButtonPress, global, Qt::LeftButton); }
    void drag(QPoint global) { send(QEvent::MouseMove, global, Qt::LeftButton); }
    void release(QPoint global) { send(QEvent::MouseButtonRelease, global, Qt::NoButton); }

    /// The middle of `item` in the strip's points.
    QPoint middleOf(const ItemRef& item) const
    {
        // X and Width are in buffer pixels and the pointer is in points, hence the division by the
        // scale. At scale 2, X 1 and Width 40 give (1 + 20) / 2 = 10.5, which `at` cuts to 10.
        return at((item->X + item->Width / 2.0) / bar->S(), bar->height() / 2);
    }

    struct Click {
        MapMenuBarItem* item;
        int x;
        int y;
    };
    struct PopUp {
        QStringList titles;
        QPoint at;
    };
    // Declared before the window, so it is destroyed after it: the bar never outlives its picture
    // service.
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    QWidget window;
    MapMenuBar* bar = nullptr;
    std::vector<Click> clicks;
    std::vector<PopUp> popUps;
};

TEST(MapMenuBarTilesTest, TilesStartAtZeroAndGoOnWhileTheirEdgeIsInside)
{
    // A left edge equal to the width still counts: for 90 by 30 the tile at 90 is listed, while
    // for 100 by 30 the next would be 120 and is not. A step of 0 would never get past the width,
    // so it has to give an empty list.
    const struct {
        int width;
        int tile;
        std::vector<int> lefts;
    } cases[] = {
        {100, 30, {0, 30, 60, 90}}, // the last runs past the end
        {90, 30, {0, 30, 60, 90}},  // the last lies wholly outside
        {30, 64, {0}},
        {100, 0, {}}, // no tile (its picture missing) to step by
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapMenuBar::TileLefts(c.width, c.tile), c.lefts) << c.width << " by " << c.tile;
}

TEST_F(MapMenuBarTest, TheBufferIsTheStripInPixels)
{
    // Each side is multiplied by the scale and cut, not rounded: 301 * 1.5 = 451.5 gives 451. If
    // either side comes to 0, the whole buffer is null, so its size is 0 by 0 and not 0 by 14.
    const struct {
        QSize points;
        double scale;
        QSize pixels;
    } cases[] = {
        {{400, 28}, 2, {800, 56}},
        {{301, 21}, 1.5, {451, 31}}, // truncated
        {{100, 10}, 1, {100, 10}},
        {{1, 28}, 0.5, {0, 0}},   // no area: nothing drawn, the paint ends
        {{400, 1}, 0.5, {0, 0}},
    };
    for (const auto& c : cases) {
        bar->resize(c.points);
        paint(c.scale);
        EXPECT_EQ(bar->picBuffer().size(), c.pixels) << c.points.width() << " at " << c.scale;
    }
}

TEST_F(MapMenuBarTest, TilesRepeatFromTheLeftStretchedToTheFullHeight)
{
    for (const int width : {100, 90}) {
        bar->resize(width, 28);
        paint();
        const QImage& buffer = bar->picBuffer();
        for (int x = 0; x < width; ++x) {
            // The tile keeps its width of 30 and is stretched only in height, so left columns fall
            // on 0, 30, 60 and, at width 100, also on 90, where the last tile is cut off.
            const bool tileEdge = x % 30 == 0;
            EXPECT_EQ(buffer.pixelColor(x, 0), tileEdge ? TileLeftEdge : TileColour) << x;
            EXPECT_EQ(buffer.pixelColor(x, 27), tileEdge ? TileLeftEdge : TileBottom) << x;
        }
        // Ten rows stretched to 28: the bottom row's colour covers the last two or three.
        EXPECT_EQ(buffer.pixelColor(5, 25), TileBottom);
        // Each tile row becomes 2.8 rows high, so the bottom one starts at 25.2. Row 22 is clear
        // of it, and row 25 has the exact colour only if the stretch does not blend neighbouring
        // rows.
        EXPECT_EQ(buffer.pixelColor(5, 22), TileColour);
    }
}

TEST_F(MapMenuBarTest, AStripWithoutAreaForgetsItsLayout)
{
    addTooMany();
    paint();
    // Makes sure there is an old layout to forget; otherwise the empty list below would prove
    // nothing.
    ASSERT_FALSE(bar->ChevronItems.empty());
    bar->resize(1, 28);
    paint(0.5);
    EXPECT_TRUE(bar->picBuffer().isNull());
    EXPECT_TRUE(bar->ChevronItems.empty());
    EXPECT_EQ(bar->GetItemFromXY(0.5, 5), nullptr);
}

TEST_F(MapMenuBarTest, ItemsThatReachTheEdgeAndAllAfterThemGoBehindTheChevron)
{
    addTooMany();
    const ItemRef hidden = add("Hidden", false);
    const ItemRef last = add("Last");
    paint();

    // Side by side from 1.
    qint64 p = 1;
    std::vector<ItemRef> behind;
    // Repeats the layout rule independently: visible items sit edge to edge, and the first to
    // reach the right edge takes all later ones with it. Overflowed items still get an X, which
    // runs on past the edge. Points and pixels are the same here, as the scale is 1.
    for (const ItemRef& item : bar->Items) {
        if (!item->Visible)
            continue;
        EXPECT_EQ(item->X, p) << item->Caption.toStdString();
        EXPECT_GT(item->Width, 0);
        p += item->Width;
        if (item->X + item->Width >= bar->width() || !behind.empty())
            behind.push_back(item);
    }
    EXPECT_EQ(bar->ChevronItems, behind);
    // With one item behind the chevron, the rule for those after it would go untested.
    ASSERT_GE(behind.size(), 2u);
    EXPECT_EQ(bar->ChevronItems.back(), last);
    // The hidden item is neither laid out nor behind the chevron.
    EXPECT_EQ(hidden->X, 0);
    EXPECT_EQ(std::count(bar->ChevronItems.begin(), bar->ChevronItems.end(), hidden), 0);

    // The chevron is drawn over the strip's right end.
    const QImage glyph = glyphPicture();
    const QImage& buffer = bar->picBuffer();
    // The glyph has a margin of 2 pixels on either side: in a buffer 400 wide it starts at 400 -
    // 20 + 2 = 382. Only its opaque pixels are compared, since the clear ones let the strip show
    // through.
    const int glyphLeft = buffer.width() - (glyph.width() + 4) + 2;
    const int glyphTop = buffer.height() / 2 - glyph.height() / 2;
    int opaque = 0;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255) {
                EXPECT_EQ(buffer.pixel(glyphLeft + x, glyphTop + y), glyph.pixel(x, y));
                ++opaque;
            }
    // Guards against a glyph with no opaque pixel, for which the loop would compare nothing.
    EXPECT_GT(opaque, 0);
}

TEST_F(MapMenuBarTest, AnItemEndingExactlyAtTheEdgeDoesNotFit)
{
    add("File");
    const ItemRef second = add("Markers");
    paint();
    // Item widths come from the captions and not from the strip, so this end still holds after the
    // resizes below. If it is 90, a strip of 90 overflows and one of 91 does not.
    const int end = int(second->X + second->Width);
    for (const auto& [width, fits] : {std::pair{end, false}, std::pair{end + 1, true}}) {
        bar->resize(width, 28);
        paint();
        EXPECT_EQ(bar->ChevronItems.empty(), fits) << width;
    }
}

TEST_F(MapMenuBarTest, OnlyItemsDrawnAtTheLastPaintAnswerThePointer)
{
    const ItemRef neverLaidOut = add("Hidden", false);
    const ItemRef file = add("File");
    const ItemRef markers = add("Markers");
    const ItemRef view = add("View");
    paint(2);
    const double left = file->X / 2.0;
    const double right = (file->X + file->Width) / 2.0;
    // Scale 2, so a quarter point is half a pixel. Neighbours share an edge, and the earlier item
    // wins it: `right` is still File, a little further is Markers. Vertically, 0 and the full
    // height both miss.
    const struct {
        double x;
        double y;
        ItemRef hit;
    } cases[] = {
        {left, 1, file},
        {right, 1, file}, // both edges are the item's
        {left, bar->height() - 1.0, file},
        {left, 0, nullptr},
        {left, double(bar->height()), nullptr},
        {0, 5, nullptr}, // not the item that was never laid out
        {left - 0.25, 5, nullptr},
        {right + 0.25, 5, markers},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bar->GetItemFromXY(c.x, c.y), c.hit) << c.x << ", " << c.y;

    // Hidden since: its old place is the next item's now.
    const QPoint oldMiddle(int((markers->X + markers->Width / 2.0) / 2), 5);
    // View moves into the place Markers had, so the hit must follow the last paint and not a
    // position left over in the hidden item.
    markers->Visible = false;
    paint(2);
    EXPECT_EQ(bar->GetItemFromXY(oldMiddle.x(), oldMiddle.y()), view);
    EXPECT_NE(bar->GetItemFromXY(oldMiddle.x(), oldMiddle.y()), markers);
    (void)neverLaidOut;
}

TEST_F(MapMenuBarTest, ItemsBehindTheChevronAreNotHit)
{
    addTooMany();
    paint();
    const ItemRef first = bar->ChevronItems.front();
    // Starts one past X because X itself is also the right edge of the item before, which does
    // answer. The rest of the overflowed item's place inside the strip must stay dead.
    for (double x = first->X + 1; x <= first->X + first->Width && x < bar->width(); x += 1)
        EXPECT_EQ(bar->GetItemFromXY(x, 5), nullptr) << x;
}

TEST_F(MapMenuBarTest, TheReleaseClicksTheItemUnderThePointer)
{
    const ItemRef file = add("File");
    const ItemRef view = add("View");
    paint(2);
    press(middleOf(file));
    EXPECT_EQ(bar->MouseDownItem, file);
    // The item under the release decides, not the one pressed. The click reports that item's top
    // left corner in points, not the pointer's position.
    release(middleOf(view));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, view.get());
    EXPECT_EQ(clicks[0].x, int(view->X / 2.0));
    EXPECT_EQ(clicks[0].y, 0);
    EXPECT_EQ(bar->MouseDownItem, nullptr);

    // Over empty strip nothing is raised.
    press(middleOf(file));
    // Where the glyph would be drawn if items overflowed; both fit here, so no pop-up is expected
    // either.
    release(at(bar->width() - 5, 10));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(popUps.empty());
}

TEST_F(MapMenuBarTest, ADragMovesTheWindowOnlyFromOutsideTheItemsAndTheChevron)
{
    addTooMany();
    paint();
    const ItemRef file = bar->Items.front();
    const QPoint emptyStrip = at(bar->width() - 30, 10);
    // The chosen point must be neither on a drawn item nor in the chevron zone, or the first case
    // would not test a bare strip.
    ASSERT_EQ(bar->GetItemFromXY(bar->width() - 30, 10), nullptr);
    ASSERT_FALSE(bar->InChevronZone(bar->width() - 30, 10));
    const struct {
        const char* where;
        QPoint pointer;
        bool moves;
    } cases[] = {
        {"empty strip", emptyStrip, true},
        {"an item", middleOf(file), false},
        {"the chevron", at(bar->width() - 3, 10), false},
    };
    for (const auto& c : cases) {
        const QPoint start = window.pos();
        move(c.pointer);
        press(c.pointer);
        const QPoint pressedAt = c.pointer;
        // Offsets are from the press point, not from the previous step. The window must therefore
        // end at (37, -12) and not at the sum of the steps, (62, -13).
        for (const QPoint step : {QPoint(5, 3), QPoint(20, -4), QPoint(37, -12)})
            drag(pressedAt + step);
        EXPECT_EQ(window.pos() - start, c.moves ? QPoint(37, -12) : QPoint(0, 0)) << c.where;
        release(pressedAt + QPoint(37, -12));
        // The pointers in `cases` are screen points fixed in advance, so the window has to be back
        // in place before the next case.
        window.move(start);
    }
}

TEST_F(MapMenuBarTest, TheChevronPopsUpTheOverflowedTitlesInOrderBelowTheStrip)
{
    addTooMany();
    paint();
    QStringList expected;
    for (const ItemRef& item : bar->ChevronItems)
        expected.append(item->Caption);
    const QPoint chevron = at(bar->width() - 3, 10);
    move(chevron);
    EXPECT_TRUE(bar->MouseOverChevron);
    // Leaving keeps the chevron's highlight.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_TRUE(bar->MouseOverChevron);

    press(chevron);
    EXPECT_TRUE(bar->MouseDownChevron);
    release(chevron);
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0].titles, expected);
    // Across it is the pointer's own position; down it is the strip's bottom edge, whatever height
    // the release came at.
    EXPECT_EQ(popUps[0].at, at(bar->width() - 3, bar->height()));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(bar->MouseDownChevron);
    // The release drops the hover state too, although the pointer has not left the chevron.
    EXPECT_FALSE(bar->MouseOverChevron);

    // Without a pop-up set, the release only clears the states.
    MapMenuBar::SetMainMenuPopUp({});
    // The handler is now an empty function, so the release has to check it before calling.
    press(chevron);
    release(chevron);
    EXPECT_EQ(popUps.size(), 1u);
    EXPECT_FALSE(bar->MouseDownChevron);
}

TEST_F(MapMenuBarTest, APressedItemIsDarkWithWhiteTextEvenUnderThePointer)
{
    const ItemRef file = add("File");
    const ItemRef other = add("Find");
    const QColor dark(0, 0, 0, 155);
    const QColor light(255, 255, 255, 155);
    const struct {
        ItemRef down;
        ItemRef over;
        QColor fill;
    } cases[] = {
        {nullptr, nullptr, Qt::transparent},
        {nullptr, file, light},
        {file, nullptr, dark},
        {file, file, dark}, // pressed before hover
        {other, other, Qt::transparent},
    };
    // The states are set by hand and `DrawItem` is called directly, so no paint or pointer event
    // is involved. The last case shows that another item's states leave this one plain.
    for (const auto& c : cases) {
        bar->MouseDownItem = c.down;
        bar->MouseOverItem = c.over;
        const QImage picture = bar->DrawItem(file);
        EXPECT_EQ(picture.pixelColor(4, picture.height() / 2), c.fill);
        // The caption: white on the dark fill, dark otherwise.
        int whiteText = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 10; x < picture.width() - 10; ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Both fills have alpha 155, so even the white hover fill is not counted; only
                // solid light text passes.
                if (pixel.alpha() == 255 && pixel.red() > 200)
                    ++whiteText;
            }
        EXPECT_EQ(whiteText > 0, c.fill == dark) << whiteText;
    }
}

TEST_F(MapMenuBarTest, EachPaintShowsTheItemsAsTheyAreNow)
{
    const ItemRef file = add("File");
    paint();
    // A deep copy, because `picBuffer` returns a reference to the buffer that later paints change.
    const QImage rest = bar->picBuffer().copy();
    const QPoint inside(int(file->X) + 3, bar->height() / 2); // on the highlight, beside the text
    bar->MouseOverItem = file;
    paint();
    EXPECT_NE(bar->picBuffer().pixel(inside), rest.pixel(inside));
    bar->MouseOverItem = nullptr;
    paint();
    // The whole picture must match again: a translucent highlight drawn over old contents instead
    // of a fresh background would leave a trace.
    EXPECT_EQ(bar->picBuffer(), rest);
    file->Caption = "Find";
    paint();
    EXPECT_NE(bar->picBuffer(), rest);
}

} // namespace
