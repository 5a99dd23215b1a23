/*
 * Tests the panic flash from the call to the picture. PanicDisplayTest drives the display by hand
 * with tick numbers and records what it would send, while the canvas tests go through the canvas,
 * its clock and a real local socket. A call is accepted only while no flash runs; panicUpdate()
 * then moves the scene's panicOpacity between 255 and 200 until the time is up, and the painting
 * reads that value and panicPlayer from the scene. The opacity counts backwards: 255 is invisible
 * and 200 the strongest. The last tests compare the built flash image with one made by plain
 * painter steps and check how it is kept.
 */
#include "MapCanvasFixture.h"

#include "core/model/MapMembers.h"
#include "groupserver/ClientSocket.h"
#include "groupserver/MessageFrame.h"
#include "groupserver/ServerCommand.h"
#include "mapview/MapScene.h"
#include "mapview/PanicDisplay.h"
#include "mapview/MapGradients.h"
#include "mapview/PanicLayer.h"
#include "platform/fake/FakeSoundPlayer.h"

#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace core::model;
using core::settings::Colour;

namespace {

struct SentMessage {
    qint32 command;
    QByteArray payload;
};

// A panic display whose messages to the group are recorded; the own member is "Ann", the
// remote panic sound is on (a beep, as it has no file).
class PanicDisplayTest : public ProfileTest {
protected:
    void SetUp() override
    {
        // The settings come first, because both members are created with the store.
        store = &profile.loadSettings();
        store->SetValue("PanicSoundRemote", "True");
        store->SetValue("PanicSoundRemotePath", profile.temporary() + "/missing.mp3");
        scene.UserMember = std::make_shared<MapMembers>("Ann|1,1,0,100,0,0", store);
        bob = std::make_shared<MapMembers>("Bob|1,1,0,100,0,0", store);
    }

    int beeps() { return profile.soundPlayer().beeps; }

    /// Steps the display every 3 ticks (50 ms) from `from` until it ends; the transparency
    /// after each step.
    QList<int> runOut(qint64 from)
    {
        QList<int> seen;
        // The step that ends the flash makes panicUpdate() return false and is not recorded, so
        // the list holds the steps during which the flash was still running.
        for (qint64 now = from + 3; display.panicUpdate(now); now += 3)
            seen << scene.panicOpacity;
        return seen;
    }

    core::settings::AppSettings* store = nullptr;
    MapScene scene;
    std::shared_ptr<MapMembers> bob;
    QList<SentMessage> sent;
    // Declared last because it is built from `scene` and its callback appends to `sent`; both must
    // exist before it and outlive it.
    PanicDisplay display{scene, [this](qint32 command, const QByteArray& payload) { sent.append({command, payload}); }};
};

TEST_F(PanicDisplayTest, OwnCallSendsTheSignalTheNulAndTheName)
{
    EXPECT_TRUE(display.setPanicPlayer(scene.UserMember, 100));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].command, ServerCommand::Chat);
    // Pins the number as well as the name: if the constant were renumbered, the check above would
    // still pass but other programs in the group would no longer understand the message.
    EXPECT_EQ(sent[0].command, 7);
    // One byte of value 1, six of "PANIC!", the NUL and three of the name make 11. The length must
    // be given, since a plain C string would end at the NUL, which is at index 7.
    EXPECT_EQ(sent[0].payload, QByteArray("\x01PANIC!\0Ann", 11));
    EXPECT_EQ(sent[0].payload.at(7), '\0');
    EXPECT_EQ(beeps(), 0); // no remote sound for the own call
    EXPECT_EQ(scene.panicPlayer, scene.UserMember);
}

TEST_F(PanicDisplayTest, AnotherMembersCallSoundsAndSendsNothing)
{
    EXPECT_TRUE(display.setPanicPlayer(bob, 100));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(scene.panicPlayer, bob);
    EXPECT_EQ(scene.panicOpacity, 255);
    // The flash begins invisible at 255 and its first step goes down by 5; the time kept is the
    // tick of the call, from which the end is measured.
    EXPECT_EQ(display.panicDelta(), -5);
    EXPECT_EQ(display.panicTime(), 100);
}

TEST_F(PanicDisplayTest, ASecondCallWhileOneRunsIsDropped)
{
    display.setPanicPlayer(bob, 100);
    display.panicUpdate(103);
    auto cid = std::make_shared<MapMembers>("Cid|1,1,0,100,0,0", store);
    // The running flash refuses a new member, its own member and the own character alike. The
    // start stays at 100, so repeated calls cannot prolong it, and the refused own call sends no
    // message.
    EXPECT_FALSE(display.setPanicPlayer(cid, 110));
    EXPECT_FALSE(display.setPanicPlayer(bob, 110));
    EXPECT_FALSE(display.setPanicPlayer(scene.UserMember, 110));
    EXPECT_EQ(scene.panicPlayer, bob);
    EXPECT_EQ(display.panicTime(), 100);
    EXPECT_EQ(scene.panicOpacity, 250);
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(PanicDisplayTest, SwitchedOffNoCallChangesTheMap)
{
    // Switched off after the display was built, so the setting has to be read at each call, not
    // once at the start.
    store->SetValue("EnablePanic", "False");
    EXPECT_FALSE(display.setPanicPlayer(scene.UserMember, 100));
    EXPECT_FALSE(display.setPanicPlayer(bob, 100));
    EXPECT_EQ(scene.panicPlayer, nullptr);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(PanicDisplayTest, FlashPulsesForTenSecondsThenEnds)
{
    display.setPanicPlayer(bob, 1000);
    const QList<int> seen = runOut(1000);
    // 200 steps of 3 ticks lie within 600 ticks of the start; the next one ends the flash.
    ASSERT_EQ(seen.size(), 200);
    const QList<int> firstPulse = seen.mid(0, 22);
    // Eleven steps of 5 lead from 255 down to 200 and eleven back up, so a pulse takes 22 steps;
    // each turning value appears once, and the step at index 22 begins the next pulse.
    EXPECT_EQ(firstPulse, QList<int>({250, 245, 240, 235, 230, 225, 220, 215, 210, 205, 200, 205, 210, 215, 220,
                                      225, 230, 235, 240, 245, 250, 255}));
    EXPECT_EQ(seen.at(22), 250);
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 200);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 255);
    EXPECT_FALSE(display.Running());
    // A reset, not the place where the pulse stopped: 198 steps are nine full pulses, so the 200th
    // step left the value at 245.
    EXPECT_EQ(scene.panicOpacity, 255);
    EXPECT_EQ(scene.panicPlayer, nullptr);

    // A new call starts afresh, at 255 going down.
    EXPECT_TRUE(display.setPanicPlayer(bob, 2000));
    display.panicUpdate(2003);
    EXPECT_EQ(scene.panicOpacity, 250);
}

TEST_F(PanicDisplayTest, NullClearsTheMember)
{
    display.setPanicPlayer(bob, 100);
    // Clearing the member returns false, as no call was started, and does not free the display:
    // the flash keeps its time, so the call for Bob one tick later is refused.
    EXPECT_FALSE(display.setPanicPlayer(nullptr, 101));
    EXPECT_EQ(scene.panicPlayer, nullptr);
    EXPECT_TRUE(display.Running()); // the flash runs out its time
    EXPECT_FALSE(display.setPanicPlayer(bob, 102));
}

// The display on a canvas: the 50 ms timer and the picture.
class PanicCanvasTest : public MapCanvasFixture {};

TEST_F(PanicCanvasTest, TimerStepsTheFlashByTheClockAndStopsAfterTenSeconds)
{
    canvas().Scene().UserMember = member("Ann|100,75,0,100,0,0");
    auto bob = member("Bob|10,10,0,100,0,0");
    canvas().setPanicPlayer(bob);
    const auto* timer = canvas().findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(canvas().Panic().Running());
    // No event loop runs in this test, so the timer cannot fire by itself; the test moves the
    // clock and calls the update in its place.
    clock->advanceTicks(3);
    canvas().panicUpdate();
    EXPECT_EQ(canvas().Scene().panicOpacity, 250);
    // Now 603 ticks after the call, past the 600 that a flash lasts.
    clock->advanceTicks(600);
    canvas().panicUpdate();
    EXPECT_EQ(canvas().panicPlayer(), nullptr);
    EXPECT_FALSE(canvas().Panic().Running());
    bool anyRunning = false;
    // Looks at all timers of the canvas, because the one found above need not be the one that
    // drives the flash.
    for (const QTimer* t : canvas().findChildren<QTimer*>())
        anyRunning = anyRunning || t->isActive();
    EXPECT_FALSE(anyRunning);
}

TEST_F(PanicCanvasTest, FlashReddensTheMapAndTheCaptionNamesTheMember)
{
    // A map without any red, unlike the fixture's red picture, so that red in a pixel can come
    // only from the flash.
    facets.add(1, QSize(400, 400), QColor(0, 0, 160), Qt::blue);
    canvas().setFacet(1);
    ASSERT_TRUE(WaitForPictures(canvas()));
    canvas().Scene().UserMember = member("Ann|100,75,1,100,0,0");
    const QImage calm = paint();
    auto bob = member("Bob|10,10,1,100,0,0");
    // Sets the scene directly instead of making a call: no timer starts, and the opacity stays at
    // 200 for the picture.
    canvas().Scene().panicPlayer = bob;
    canvas().Scene().panicOpacity = 200;
    const QImage flash = paint();
    // The nearest edge is the bottom, 54 pixels away, so this point lies inside the 50 pixel frame
    // and shows the plain fill.
    const QPoint middle(120, 95);
    const QPoint strongestRing(50, 90); // 50 pixels inside the left edge
    EXPECT_EQ(calm.pixelColor(middle).red(), 0);
    EXPECT_GT(flash.pixelColor(middle).red(), 0); // tinted
    EXPECT_GT(flash.pixelColor(strongestRing).red(), flash.pixelColor(middle).red());
    EXPECT_LT(flash.pixelColor(0, 90).red(), flash.pixelColor(strongestRing).red()); // clear toward the edge
    int white = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            white += flash.pixelColor(x, y) == QColor(Qt::white);
    // Neither the map nor the red flash contains pure white. A low bound is enough, as the exact
    // number of text pixels depends on the font.
    EXPECT_GT(white, 10); // the caption

    canvas().Scene().panicOpacity = 255;
    const QImage invisible = paint();
    EXPECT_EQ(invisible.pixelColor(middle), calm.pixelColor(middle));
    EXPECT_EQ(invisible.pixelColor(strongestRing), calm.pixelColor(strongestRing));
    canvas().Scene().panicPlayer = nullptr;
}

TEST_F(PanicCanvasTest, OwnCallReachesThePeerWithItsNul)
{
    QTcpServer server; // Qt's own socket as the far end of the group link
    // Port 0 lets the system choose a free port, which the client then asks for below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    ClientSocket socket;
    socket.Address = QStringLiteral("127.0.0.1");
    socket.Port = server.serverPort();
    socket.Connect();
    // Waits for both ends, since the server can see the connection before the client does, or the
    // other way round.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections() && socket.IsConnected(); }, 5000));
    QTcpSocket* peer = server.nextPendingConnection();
    canvas().Scene().mySocket = &socket;
    canvas().Scene().UserMember = member("Ann|100,75,0,100,0,0");

    canvas().setPanicPlayer(member("Bob|10,10,0,100,0,0")); // another's call sends nothing
    // Bob's flash has to end first, or the own call would be dropped. 700 ticks are past its 600,
    // and the update notices that.
    clock->advanceTicks(700);
    canvas().panicUpdate();
    canvas().setPanicPlayer(canvas().Scene().UserMember);
    socket.Flush();
    MessageFrame::Reader reader;
    MessageFrame::Message message;
    // TCP may deliver the message in pieces, so the reader collects bytes until a whole frame is
    // there. Had Bob's call been sent, it would arrive first and fail the payload check.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        reader.append(peer->readAll());
        return reader.next(message) == MessageFrame::Reader::Result::Message;
    }, 5000));
    EXPECT_EQ(message.command, 7);
    EXPECT_EQ(message.payload, QByteArray("\x01PANIC!\0Ann", 11));
    EXPECT_EQ(reader.pending(), 0); // exactly one message
    // The scene holds a plain pointer to a local socket, and the canvas outlives this function, so
    // the pointer must be cleared before the socket is destroyed.
    canvas().Scene().mySocket = nullptr;
}

// The flash as the painter steps make it: the frame gradient, the red fill over the whole,
// then the whole at the flash's transparency.
QImage paintedFlash(int width, int height, int opacity)
{
    QImage flash(width, height, QImage::Format_ARGB32_Premultiplied);
    flash.fill(Qt::transparent);
    {
        QPainter g(&flash);
        MapGradients::DrawRectGradient(g, width, height, Colour(255, 0, 0, 0), Colour(255, 0, 0, 255), 50);
        g.fillRect(0, 0, width, height, Colour(255, 0, 0, opacity).toQColor());
    }
    QImage masked(width, height, QImage::Format_ARGB32_Premultiplied);
    masked.fill(Qt::transparent);
    QPainter g(&masked);
    // Inverts the opacity: 200 gives 55 / 255 and 255 gives 0. Where only the fill shows, opacity
    // 200 ends at an alpha of about 200 * 55 / 255 = 43.
    g.setOpacity((255 - opacity) / 255.0);
    g.drawImage(0, 0, flash);
    return masked;
}

// Each pixel of the flash takes its distance to the nearest edge, also where a picture is too
// narrow or too low for the whole frame (below 102 pixels).
TEST(PanicFlashTest, FlashFollowsTheGradientAtEverySize)
{
    // A full frame needs the distances 0 to 50 on both sides, 2 * 51 = 102 pixels, so 101, 102 and
    // 103 test either side of that limit. The smallest sizes have hardly any inside at all.
    const QSize sizes[] = {{60, 200}, {1, 30}, {2, 2}, {101, 40}, {102, 102}, {103, 200}, {300, 200}, {200, 60}};
    for (const QSize size : sizes) {
        for (const int opacity : {200, 230}) {
            const QImage built = PanicLayer::BuildFlash(size.width(), size.height(), opacity);
            const QImage painted = paintedFlash(size.width(), size.height(), opacity);
            // Counts the pixels that differ by more than one rounding level, so that a failure
            // gives one line for each size instead of one for each pixel.
            int off = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    off += std::abs(qAlpha(built.pixel(x, y)) - qAlpha(painted.pixel(x, y))) > 1
                        || std::abs(qRed(built.pixel(x, y)) - qRed(painted.pixel(x, y))) > 1;
            EXPECT_EQ(off, 0) << size.width() << " x " << size.height() << " at " << opacity;
        }
    }
}

TEST(PanicFlashTest, FlashIsKeptForItsSizeAndTransparency)
{
    PanicLayer layer;
    // Equal cache keys mean that the same image came back, not one built again with equal pixels.
    // A new opacity or size has to give a new image.
    const qint64 first = layer.Flash(300, 200, 220).cacheKey();
    EXPECT_EQ(layer.Flash(300, 200, 220).cacheKey(), first);
    EXPECT_NE(layer.Flash(300, 200, 215).cacheKey(), first);
    EXPECT_EQ(layer.Flash(301, 200, 215).size(), QSize(301, 200));
    EXPECT_EQ(PanicLayer::FlashKey(1920, 1080, 200), "1920x1080@200");

    const QImage clear = PanicLayer::BuildFlash(120, 120, 255);
    const QImage strongest = PanicLayer::BuildFlash(120, 120, 200);
    EXPECT_EQ(qAlpha(clear.pixel(60, 60)), 0);
    EXPECT_EQ(qAlpha(clear.pixel(49, 60)), 0);
    EXPECT_GT(qAlpha(strongest.pixel(60, 60)), 0);
    EXPECT_GT(qAlpha(strongest.pixel(50, 60)), qAlpha(strongest.pixel(60, 60))); // the frame's strongest ring
    // The final opacity of (255 - 200) / 255 caps the alpha at 55, however strong the layers below
    // are.
    EXPECT_LE(qAlpha(strongest.pixel(50, 60)), 55);
}

} // namespace
