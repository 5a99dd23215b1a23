/*
 * Checks how members are drawn: the state colour and picture of a single member, the cache of
 * these pictures, their placement at the canvas's edges, and what a whole paint shows. The first
 * tests build pictures from a Look, which gathers the scene, options, shown facet, time and font,
 * and need no canvas. The later ones paint through the canvas or run a MemberLayer of their own
 * over the canvas's frame. The scene only points to the ClientSocket a test owns, so that pointer
 * is set back to null before the socket goes.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/MemberList.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapLayer.h"
#include "mapview/MapDisplayOptions.h"
#include "mapview/MapScene.h"
#include "mapview/MemberLayer.h"
#include "mapview/MemberPictures.h"

#include <QPainter>
#include <QTest>

using namespace core::model;
using core::settings::Colour;

namespace {

// Member pictures built outside a canvas: a scene with the own member "Ann" on facet 0, the
// options as a fresh store gives them, the clock at `now`.
class MemberPictureTest : public ProfileTest {
protected:
    void SetUp() override
    {
        store = &profile.loadSettings();
        options = MapDisplayOptions::Read(*store);
        scene.UserMember = member("Ann|100,100,0,100,0,0");
    }

    // In the record, the name is followed by x, y, the facet and the health.
    std::shared_ptr<MapMembers> member(const QString& record) { return std::make_shared<MapMembers>(record, store); }

    // Built anew on each call, so a test can change the scene or the options and ask again. The
    // facet given here is the one shown, not the one a member is on.
    MemberPictures::Look look(qint64 facet = 0) const
    {
        return MemberPictures::Look{scene, options, facet, now, QStringLiteral("System"), 10};
    }

    /// The first column of the bar's middle row that is not opaque: where its fill ends.
    static int fillEnd(const QImage& picture, int barRows)
    {
        // The bar takes up the picture's last rows. For 8 rows this is height - 5, four rows above
        // the last one. A row that is opaque throughout gives the picture's full width.
        const int row = picture.height() - 1 - barRows / 2;
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, row)) < 255)
                return x;
        return picture.width();
    }

    core::settings::AppSettings* store = nullptr;
    MapDisplayOptions options;
    MapScene scene;
    qint64 now = 1000000;
};

struct StateCase {
    const char* name;
    bool dead;
    bool battle;
    Colour memberColour;
    qint64 facet; // the facet the member is on; facet 0 is shown
    Colour expected;
};

TEST_F(MemberPictureTest, StateColoursFollowDeathBattleAndFacet)
{
    // The default member colour. Members with it turn plain grey or red when dead or in battle,
    // while a colour of their own is only shifted.
    const Colour plain(0, 255, 0);
    // For a colour of the member's own, death on the shown facet takes 100 from each channel, held
    // at 0: 200, 50, 120 becomes 100, 0, 20. Battle adds 100 to red alone, held at 255. On another
    // facet the fourth value becomes 150; a dead member's own colour is then not darkened, but the
    // battle shift still applies.
    const StateCase cases[] = {
        {"dead, default colour, here", true, false, plain, 0, Colour(150, 150, 150, 0)},
        {"dead, default colour, elsewhere", true, false, plain, 2, Colour(150, 150, 150, 150)},
        {"dead, own colour, here: darker, held at 0", true, false, Colour(200, 50, 120), 0, Colour(100, 0, 20)},
        {"dead, own colour, elsewhere", true, false, Colour(200, 50, 120), 2, Colour(200, 50, 120, 150)},
        {"dead wins over battle", true, true, plain, 0, Colour(150, 150, 150, 0)},
        {"battle, default colour, here", false, true, plain, 0, Colour(255, 0, 0, 0)},
        {"battle, default colour, elsewhere", false, true, plain, 2, Colour(255, 0, 0, 150)},
        {"battle, own colour: lighter, held at 255", false, true, Colour(200, 50, 50), 0, Colour(255, 50, 50)},
        {"battle, own colour, elsewhere", false, true, Colour(100, 50, 50), 2, Colour(200, 50, 50, 150)},
        {"plain, here, with its alpha", false, false, Colour(10, 20, 30, 40), 0, Colour(10, 20, 30, 40)},
        {"plain, elsewhere", false, false, Colour(10, 20, 30, 40), 2, Colour(10, 20, 30, 150)},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = member("Bob|1,1,0,100,0,0");
        m->Facet = c.facet;
        m->IsDead = c.dead;
        m->InBattle = c.battle;
        m->setMemberColor(c.memberColour);
        EXPECT_EQ(MemberPictures::StateColour(*m, look()), c.expected);
    }
}

TEST_F(MemberPictureTest, IdleMembersTakeTheIdleColourFromTheMinuteOn)
{
    options.IdleEnabled = true;
    options.IdleTime = 5;
    options.IdleColor = Colour(160, 72, 0, 30);
    auto bob = member("Bob|1,1,0,100,0,0");
    // An IdleTime of 5 stands for 300 × 60 = 18000 ticks. At 17940 ticks Bob is still active; at
    // exactly 18000 he is idle, so the limit itself counts.
    bob->LastUpdate = now - 299 * 60;
    EXPECT_FALSE(MemberPictures::IsIdle(*bob, look()));
    bob->LastUpdate = now - 300 * 60;
    EXPECT_TRUE(MemberPictures::IsIdle(*bob, look()));
    EXPECT_EQ(MemberPictures::StateColour(*bob, look()), Colour(160, 72, 0, 30));
    EXPECT_EQ(MemberPictures::StateColour(*bob, look(3)), Colour(160, 72, 0, 150));
    // The letter f marks a member on another facet than the one shown. The search works because
    // neither "Bob" nor "System" contains that letter.
    EXPECT_FALSE(MemberPictures::MemberPictureKey(*bob, look()).contains("f"));
    EXPECT_TRUE(MemberPictures::MemberPictureKey(*bob, look()).contains("|iho|"));

    scene.UserMember->LastUpdate = now - 3000 * 60;
    EXPECT_FALSE(MemberPictures::IsIdle(*scene.UserMember, look())); // the own member never is
    auto local = member("Cid|1,1,0,100,0,0"); // a local character: never stamped
    EXPECT_FALSE(MemberPictures::IsIdle(*local, look()));
    options.IdleEnabled = false;
    EXPECT_FALSE(MemberPictures::IsIdle(*bob, look()));
}

TEST_F(MemberPictureTest, KeyHoldsEveryInputOfTheLook)
{
    // The own member goes by the followed character's name with its blanks trimmed, so its key
    // starts with Annika and not Ann. A name made of blanks alone falls back to Ann, as the last
    // check shows.
    scene.FollowedCharacterName = QStringLiteral("  Annika ");
    options.ShowOthersHealth = false;
    auto bob = member("Bob|1,1,2,-5,1,0");
    // The health of -5 enters the key as 0, as it is also drawn. With ShowOthersHealth off, the
    // letter o seen in the idle test's key is gone.
    EXPECT_EQ(MemberPictures::MemberPictureKey(*bob, look()),
              QStringLiteral("Bob") + QChar(0) + QStringLiteral("System0|10|0|bfh|0,255,0,0"));
    EXPECT_EQ(MemberPictures::MemberPictureKey(*scene.UserMember, look()),
              QStringLiteral("Annika") + QChar(0) + QStringLiteral("System10|10|100|uh|0,255,0,0"));
    scene.FollowedCharacterName = QStringLiteral("   ");
    EXPECT_TRUE(MemberPictures::MemberPictureKey(*scene.UserMember, look()).startsWith(QStringLiteral("Ann") + QChar(0)));
}

TEST_F(MemberPictureTest, HealthBarFillsTheHealthsShareOfItsWidth)
{
    auto bob = member("Bob Longername|1,1,0,100,0,0");
    bob->HealthbarSize = 10;
    for (const qint64 hp : {100, 50, 1, 0, 150}) {
        SCOPED_TRACE(hp);
        bob->HP = hp;
        const QImage picture = MemberPictures::DrawUserUncached(*bob, look());
        ASSERT_FALSE(picture.isNull());
        const int width = picture.width();
        // For a picture 80 wide, health 50 gives 40 columns, and health 150 would give 120 but is
        // held at 80. Health 1 gives 0.8, cut to 0, so only the outline's first column remains. A
        // share of 79 would meet the outline's last column, and the row would be opaque to the
        // end.
        const int share = int(std::min<qint64>(width, qint64(double(width) / 100 * double(hp))));
        // The outline's first and last columns show whatever the health.
        const int expected = share < 1 ? 1 : share >= width - 1 ? width : share;
        EXPECT_EQ(fillEnd(picture, 8), expected); // hp 0: only the outline's first column
    }
}

TEST_F(MemberPictureTest, NegativeHealthShowsTheOutlineAndIsStoredAsZero)
{
    auto bob = member("Bob|1,1,0,100,0,0");
    bob->HP = -20;
    const QImage picture = MemberPictures::DrawUserUncached(*bob, look());
    // Drawing changes the member itself: the health of -20 is set to 0 on the object, not just in
    // the picture.
    EXPECT_EQ(bob->HP, 0);
    EXPECT_EQ(fillEnd(picture, 8), 1);
}

TEST_F(MemberPictureTest, BarHeightAndItsSwitches)
{
    auto bob = member("Bob|1,1,0,100,0,0");
    bob->HealthbarSize = 0;
    const QImage bare = MemberPictures::DrawUserUncached(*bob, look());
    bob->HealthbarSize = 12;
    const QImage tall = MemberPictures::DrawUserUncached(*bob, look());
    // A size of 0 leaves the rest of the picture without a bar, so the difference in height is the
    // bar alone.
    EXPECT_EQ(tall.height() - bare.height(), 12);
    // At full health the bar's middle column is filled, and a row three above the last lies well
    // within its 12 rows.
    EXPECT_EQ(qAlpha(tall.pixel(tall.width() / 2, tall.height() - 4)), 255);

    options.ShowOthersHealth = false; // the own member keeps its bar
    const QImage noBar = MemberPictures::DrawUserUncached(*bob, look());
    EXPECT_EQ(qAlpha(noBar.pixel(noBar.width() / 2, noBar.height() - 4)), 0);
    scene.UserMember->HealthbarSize = 12;
    const QImage own = MemberPictures::DrawUserUncached(*scene.UserMember, look());
    EXPECT_EQ(qAlpha(own.pixel(own.width() / 2, own.height() - 4)), 255);
}

TEST_F(MemberPictureTest, ARingMarksThePositionInTheStateColour)
{
    // The 1 after the health puts Bob in battle. With the default colour that makes his state
    // colour red, which tells the ring from the green of an ordinary member.
    auto bob = member("Bob|1,1,0,100,1,0");
    const QImage picture = MemberPictures::DrawUserUncached(*bob, look());
    const QColor dot = picture.pixelColor(picture.width() / 2, 3);
    // Limits instead of exact values for green and alpha leave room for pixels blended at the
    // ring's edge.
    EXPECT_EQ(dot.red(), 255);
    EXPECT_LT(dot.green(), 40);
    EXPECT_GT(dot.alpha(), 128);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

TEST_F(MemberPictureTest, CacheKeepsOnePicturePerLookAndEmptiesWhenFull)
{
    MemberPictures pictures;
    auto bob = member("Bob|1,1,0,100,0,0");
    const QImage first = pictures.DrawUser(bob, look());
    // Copies of a QImage that share their data have the same cacheKey, so equal keys mean that the
    // second call drew nothing new.
    EXPECT_EQ(pictures.DrawUser(bob, look()).cacheKey(), first.cacheKey());
    EXPECT_EQ(pictures.size(), 1);
    // Health above 100 fills the bar no further, but the number is part of the key, so each value
    // is a look of its own. With the first picture, the loop's CacheLimit - 1 looks fill the cache
    // exactly.
    for (int hp = 1; hp < MemberPictures::CacheLimit; ++hp) {
        bob->HP = 1000 + hp;
        pictures.DrawUser(bob, look());
    }
    EXPECT_EQ(pictures.size(), MemberPictures::CacheLimit);
    bob->HP = 1000 + MemberPictures::CacheLimit; // one look more than it holds, all of this paint
    pictures.DrawUser(bob, look());
    // Here the whole cache goes and only the newest look is left. When paints lie between the
    // looks, as in the last GroupPaintTest, the pictures still on show are kept.
    EXPECT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures.DrawUser(nullptr, look()).isNull());
}

struct PlacementCase {
    const char* name;
    QPoint point;
    bool own;
    QPoint at;
    bool cropped;
};

TEST(MemberPlacementTest, PicturesStayInsideTheAreaAndLoseTheirMarkWhenPushed)
{
    // Pictures are centred on the point across their width of 40: the own member at x = 100 starts
    // at 80. Other members lie 2 pixels further left and higher, at 78 and 48 for the point (100,
    // 50).
    const QSize picture(40, 30);
    const QSize area(200, 100);
    // A picture that would stick out is pushed back: at x = 199 it would start at 177 and is held
    // at 200 - 40 = 160. Starting at exactly 0 already counts as cropped, though nothing had to
    // move; the own member at x = 21 starts at 1 and stays whole.
    const PlacementCase cases[] = {
        {"another member inside", QPoint(100, 50), false, QPoint(78, 48), false},
        {"the own member inside: 2 pixels right and lower", QPoint(100, 50), true, QPoint(80, 50), false},
        {"another member one pixel over the left edge", QPoint(21, 50), false, QPoint(0, 48), true},
        {"the own one there is whole at x = 1", QPoint(21, 50), true, QPoint(1, 50), false},
        {"the own one touching the left edge", QPoint(20, 50), true, QPoint(0, 50), true},
        {"left of the canvas", QPoint(-30, 50), false, QPoint(0, 48), true},
        {"over the top", QPoint(100, 0), false, QPoint(78, 0), true},
        {"the own one at the top edge", QPoint(100, 0), true, QPoint(80, 0), true},
        {"beyond the right edge", QPoint(199, 50), false, QPoint(160, 48), true},
        {"beyond the bottom", QPoint(100, 90), true, QPoint(80, 70), true},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MemberPlacement placed = MemberPlacement::Of(c.point, picture, area, c.own);
        EXPECT_EQ(placed.At, c.at);
        EXPECT_EQ(placed.Cropped, c.cropped);
    }
}

TEST(MemberPlacementTest, ACroppedPictureIsDrawnWithoutItsMarkStretched)
{
    QImage picture(10, 28, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 10, 8, Qt::red);   // the mark
    QPainter(&picture).fillRect(0, 8, 10, 20, Qt::blue); // the rest
    QImage area(10, 40, QImage::Format_RGB32);
    area.fill(Qt::black);
    {
        // The block ends the painter before the pixels are read below.
        QPainter g(&area);
        // The mark's 8 rows are left out and the other 20 are stretched over rows 5 to 27. The
        // picture so keeps its lower edge at 28, where the whole one would have ended, and only
        // the space at the top is lost.
        MemberPlacement{QPoint(0, 0), true}.Draw(g, picture);
    }
    EXPECT_EQ(area.pixelColor(5, 2), QColor(Qt::black)); // nothing above row 5
    EXPECT_EQ(area.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(area.pixelColor(5, 27), QColor(Qt::blue)); // 20 rows into 23
    EXPECT_EQ(area.pixelColor(5, 28), QColor(Qt::black));
}

// Members drawn on a canvas.
class MemberLayerTest : public MapCanvasFixture {
protected:
    /// How many pixels of `picture` are about `colour`.
    static int count(const QImage& picture, QColor colour)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The differences of the three channels are added up and must stay below 60: (20,
                // 230, 10) is 55 away from pure green and counts, a half-faded (0, 128, 0) is 127
                // away and does not. The comparison adds 0 or 1 to n.
                const QColor c = picture.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue())
                    < 60;
            }
        }
        return n;
    }

    const QColor memberGreen{0, 255, 0}; // the default member colour, not in the facet picture
};

TEST_F(MemberLayerTest, OwnMemberIsDrawnOnlyWhileTheMapHoldsTheSocket)
{
    placeView(QPoint(0, 0));
    canvas().Scene().UserMember = member("Ann|100,75,0,100,0,0");
    canvas().Scene().LocalCharacters = {member("Cid|50,40,0,100,0,0")};
    // Ann is already in the scene but no socket is set, so this counts Cid alone.
    const int localOnly = count(paint(), memberGreen);
    EXPECT_GT(localOnly, 0); // local characters are drawn without a socket

    ClientSocket socket;
    socket.Clients = {member("Bob|150,100,0,100,0,0")};
    canvas().Scene().mySocket = &socket;
    const int all = count(paint(), memberGreen);

    // Cid, Bob and Ann are now drawn with pictures of about the same size, which gives clearly
    // more than twice the green of one.
    EXPECT_GT(all, 2 * localOnly);

    // This switch hides the own member only. Bob is still drawn, so the count falls between that
    // of Cid alone and that of the three.
    canvas().Options().ShowPlayerMarker = false;
    const int withoutOwn = count(paint(), memberGreen);
    EXPECT_LT(withoutOwn, all);
    EXPECT_GT(withoutOwn, localOnly);
    canvas().Scene().mySocket = nullptr;
}

TEST_F(MemberLayerTest, AMemberWhosePositionIsNotKnownIsNotDrawn)
{
    placeView(QPoint(0, 0));
    ClientSocket socket;
    // With the socket in place, the own member can be missing only because its position is
    // unknown, not because the map has no socket.
    canvas().Scene().mySocket = &socket;
    const auto own = member("Ann|100,75,0,100,0,0");
    const auto local = member("Cid|50,40,0,100,0,0");
    own->PositionKnown = false;
    local->PositionKnown = false;
    canvas().Scene().UserMember = own;
    canvas().Scene().LocalCharacters = {local};
    EXPECT_EQ(count(paint(), memberGreen), 0);
    // A member that is not drawn must not be found by the pointer either, although its coordinates
    // are set.
    EXPECT_EQ(canvas().PlayerFromXY(QPoint(50, 40)), nullptr);

    // The same members appear once the flag is set, which shows that the count of 0 above came
    // from the flag and not from their place.
    own->PositionKnown = true;
    local->PositionKnown = true;
    EXPECT_GT(count(paint(), memberGreen), 0);
    canvas().Scene().mySocket = nullptr;
}

// A members' layer of the test's own drawing over the canvas's frame: its pictures can be
// looked at from one paint to the next.
class GroupPaintTest : public MemberLayerTest {
protected:
    void SetUp() override
    {
        MemberLayerTest::SetUp();
        // Fills the group to its largest size. The names differ, so each member needs a picture of
        // its own. The members lie in rows of 200 that are 6 apart: number 250 is at x = 50, y =
        // 6.
        for (int i = 0; i < MemberList::MostMembers; ++i)
            socket.Clients << member(QStringLiteral("Member%1|%2,%3,0,100,0,0").arg(i).arg(i % 200).arg(i / 200 * 6));
        canvas().Scene().mySocket = &socket;
    }
    void TearDown() override { canvas().Scene().mySocket = nullptr; }

    // Taken from the canvas's present state on each call, so changes to the scene or the options
    // between two paints are seen.
    MapFrame frame()
    {
        MapCanvas& map = canvas();
        return MapFrame{map.Scene(), map.Options(),   map.Interaction(), map.View(), map.width(), map.height(),
                        facetPicture, map.Facet(), map.VisibleArea(),  map.Overlay_(), map.Route()};
    }
    void paintLayer()
    {
        QImage picture(canvas().size(), QImage::Format_RGB32);
        QPainter g(&picture);
        layer.Paint(g, frame());
    }
    /// Paints the layer, then gives the cache key of each member's picture.
    QList<qint64> paintGroup()
    {
        paintLayer();
        const auto look = MemberPictures::Look::Of(frame());
        QList<qint64> keys;
        // A picture already cached comes back with the key it had. One that the paint put off is
        // drawn by this call, so the whole group is in the cache after the first round.
        for (const auto& member : socket.Clients)
            keys << layer.Pictures().DrawUser(member, look).cacheKey();
        return keys;
    }

    QImage facetPicture{400, 400, QImage::Format_RGB32};
    ClientSocket socket;
    MemberLayer layer;
};

TEST_F(GroupPaintTest, AMovingGroupKeepsEveryPictureFromOnePaintToTheNext)
{
    const QList<qint64> first = paintGroup();
    for (const auto& member : socket.Clients)
        member->X += 3; // the picture does not hang on the place
    EXPECT_EQ(paintGroup(), first);
    // Still one picture per member after the second paint: the move added no further looks.
    EXPECT_EQ(layer.Pictures().size(), MemberList::MostMembers);
}

TEST_F(GroupPaintTest, AGroupJustComeInIsDrawnOverAFewPaintsTheOwnCharactersAtOnce)
{
    const auto local = member("Cid|50,40,0,100,0,0");
    canvas().Scene().LocalCharacters = {local};
    int paints = 0;
    do {
        paintLayer();
        ++paints;
        // Each paint may add only MostBuildsPerPaint pictures of the group. The 1 is Cid, who is
        // drawn outside that limit, so his picture is there after the first paint already.
        EXPECT_LE(layer.Pictures().size(), paints * MemberLayer::MostBuildsPerPaint + 1);
        EXPECT_FALSE(layer.Pictures().Cached(local, MemberPictures::Look::Of(frame())).isNull());
    } while (layer.PicturesDeferred() && paints < 100);
    // The division leaves no remainder to allow for: the last paint builds the last share, and
    // nothing is put off after it.
    EXPECT_EQ(paints, MemberList::MostMembers / MemberLayer::MostBuildsPerPaint);
    EXPECT_EQ(layer.Pictures().size(), MemberList::MostMembers + 1);
    canvas().Scene().LocalCharacters.clear();
}

TEST_F(GroupPaintTest, ACanvasThatLeftMembersOutPaintsAgainByItself)
{
    int paints = 0;
    // Counting a single kind of layer counts paints of the canvas; counting every kind would add
    // up the layers within one paint.
    platform::ScopedService<MapLayerObserver, FakeLayerObserver> observer(
        [&](MapLayer::Kind kind) { paints += kind == MapLayer::Kind::FacetPicture; });
    canvas().update(); // one repaint asked for
    // Before the first paint no member may be pending yet, so the wait also asks for at least one
    // paint; otherwise it could end at once. The paints after the first have to come from the
    // canvas, as the test asks for only one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > 0 && !canvas().MembersPending(); }, 10000));
    EXPECT_GE(paints, MemberList::MostMembers / MemberLayer::MostBuildsPerPaint);
}

TEST_F(GroupPaintTest, AFullCacheLetsGoOfEarlierLooksAndKeepsThoseOnShow)
{
    // Each paint, 300 members show a new health: ten paints bring more new looks than the
    // cache has room for beside the group.
    QList<qint64> before = paintGroup();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        QList<bool> changed(socket.Clients.size(), false);
        for (int n = 0; n < 300; ++n) {
            // Each round takes the next 300 members and wraps round at the end of the group, so
            // the changes move through it instead of hitting the same members again.
            const int i = (round * 300 + n) % int(socket.Clients.size());
            socket.Clients.at(i)->HP -= 1;
            changed[i] = true;
        }
        const QList<qint64> after = paintGroup();
        // Counts members that kept their look and still got a new picture. Emptying the whole
        // cache when it is full would show up here, since their pictures would have to be drawn
        // again.
        int rebuiltUnchanged = 0;
        for (int i = 0; i < after.size(); ++i)
            rebuiltUnchanged += !changed[i] && after[i] != before[i];
        EXPECT_EQ(rebuiltUnchanged, 0);
        EXPECT_LE(layer.Pictures().size(), MemberPictures::CacheLimit);
        // The changed members have new keys now, so the next round has to compare with this one
        // and not with the first.
        before = after;
    }
}

TEST_F(MemberLayerTest, LoadSettingsDropsTheMemberPictures)
{
    ClientSocket socket;
    socket.Clients = {member("Bob|150,100,0,100,0,0")};
    // A member that was never stamped does not count as idle, so without this the idle colour
    // below would not show.
    socket.Clients.first()->LastUpdate = clock->ticks(); // as the socket stamps it
    canvas().Scene().mySocket = &socket;
    canvas().Scene().UserMember = member("Ann|100,75,0,100,0,0");
    const QImage before = paint();
    store->SetValue("PlayerFontSize", "30");
    const QImage bigger = paint(); // the key holds the font: a new picture at once
    EXPECT_NE(before, bigger);
    store->SetValue("IdleEnabled", "True");
    // With a limit of 0 a member is idle as soon as it is stamped, so the clock need not be moved.
    store->SetValue("IdleTime", "0");
    store->SetValue("IdleColor_red", "0");
    store->SetValue("IdleColor_green", "0");
    store->SetValue("IdleColor_blue", "255");
    // The idle settings reach the pictures through the canvas's options, which are read again
    // here. The font size above took effect without this call.
    canvas().LoadSettings();
    EXPECT_GT(count(paint(), QColor(0, 0, 255)), 0); // Bob, idle in the new colour
    canvas().Scene().mySocket = nullptr;
}

} // namespace
