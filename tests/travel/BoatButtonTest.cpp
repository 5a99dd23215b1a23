// The boat window's command button: which words a click types into the chosen game window, the
// one-second rule, the windows it refuses to type into, and what it draws.
#include "ColourTesting.h"
#include "KeyEventText.h"
#include "MessageBoxAnswer.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/ClientType.h"
#include "core/settings/Colour.h"
#include "core/ui/GameClientWindows.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHostTyping.h"
#include "platform/fake/FakeResourcePictures.h"
#include "travel/BoatButton.h"
#include "travel/VB.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using core::model::ClientType::Classic;
using core::model::ClientType::Enhanced;
using core::settings::Colour;
using platform::WindowHandle;

constexpr qint64 Second = 1000000;

/// A picture 32 by 32 of one colour, so the icon's place shows in the button.
QImage solid(QColor colour)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

const QColor StopColour(200, 0, 0);
const QColor StopOverColour(0, 0, 200);
const QColor PillarColour(0, 200, 0);
const QColor Map3Colour(250, 250, 0);

// A profile with the debug log on, a desktop with one classic game window and, in front, an
// editor that must never receive a command, a clock that moves only when told, and pictures of
// one colour each.
class BoatButtonTest : public ::testing::Test {
protected:
    BoatButtonTest()
    {
        profile.useResourceFolder();
        profile.loadSettings();
        core::app::App::instance()->LogAll = true;
        editor = desktop->addWindow("Notepad", "In front before");
        newGame();
        pictures->pictures["stop.png"] = solid(StopColour);
        pictures->pictures["stop_over.png"] = solid(StopOverColour);
        pictures->pictures["SerpentPillar.png"] = solid(PillarColour);
        pictures->pictures["map_3.png"] = solid(Map3Colour);
    }
    ~BoatButtonTest() override { modGlobal::Current_Char.reset(); }

    /// A game window of its own for each case, with nothing typed into it yet; the editor in front.
    void newGame()
    {
        game = desktop->addWindow("Ultima Online", "Ultima Online - Bea");
        desktop->setForegroundWindow(editor);
    }
    void chooseGame(qint64 type = Classic) { modGlobal::Current_Char = WindowInstance("Bea", game, type); }
    QString typedInto(WindowHandle window) const { return KeyEventText(desktop->keyEvents(window)); }
    /// What typing `keys` gives a window, typed into one of its own.
    QString keysOf(const QString& keys)
    {
        const WindowHandle before = desktop->foregroundWindow();
        const WindowHandle reference = desktop->addWindow("Notepad", "Reference");
        desktop->setForegroundWindow(reference);
        VB::SendKeys(keys);
        const QString typed = typedInto(reference);
        desktop->removeWindow(reference);
        desktop->setForegroundWindow(before);
        return typed;
    }
    std::unique_ptr<BoatButton> makeButton(qint64 type)
    {
        auto button = std::make_unique<BoatButton>();
        button->setType(type);
        return button;
    }

    TestProfile profile;
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> desktop;
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    platform::ScopedService<platform::ResourcePictures, platform::FakeResourcePictures> pictures;
    WindowHandle game = 0;
    WindowHandle editor = 0;
};

TEST_F(BoatButtonTest, EachTypeTypesItsWordsAndEnterWithTheEnhancedClientsPrefix)
{
    const struct {
        qint64 type;
        const char* phrase;
    } cases[] = {
        {0, "Drop Anchor"},   {1, "Hoist Anchor"},   {2, "Unfurl Sail"},    {3, "Forward One"},
        {4, "Forward Slow"},  {5, "Left"},           {6, "Back Slow"},      {7, "Back"},
        {8, "Back One"},      {9, "Right"},          {10, "Stop"},          {11, "Port"},
        {12, "Starboard"},    {13, ""},              {14, "Backward Left"}, {15, "Backward Right"},
        {16, "Forward Left"}, {17, "Forward Right"}, {18, "Come About"},    {19, "Single 1"},
        {20, "Single 2"},     {21, "Single 3"},      {22, "Single 4"},      {23, "Single 5"},
        {24, "Single 6"},     {25, "Single 7"},      {26, "Single 8"},      {27, "Single 9"},
        {28, "Start"},        {29, "Nav"},           {30, "Continue"},      {31, "Doracron or Sueacron"},
        {-1, ""},             {32, ""},              {40, ""},
    };
    for (const qint64 client : {Classic, Enhanced}) {
        for (const auto& c : cases) {
            newGame();
            chooseGame(client);
            auto button = makeButton(c.type);
            button->Button_Click();
            const QString prefix = client == Enhanced ? QStringLiteral("/s ") : QString();
            EXPECT_EQ(typedInto(game), keysOf(prefix + c.phrase + "~")) << "type " << c.type << ", client " << client;
            EXPECT_EQ(typedInto(editor), "") << "type " << c.type;
        }
    }
    // Written out once, so the prefix and Enter are seen as keys.
    newGame();
    chooseGame(Enhanced);
    makeButton(10)->Button_Click();
    EXPECT_EQ(typedInto(game), "BF S Space +Shift S -Shift T O P Enter");
    newGame();
    chooseGame(Classic);
    makeButton(13)->Button_Click();
    EXPECT_EQ(typedInto(game), "Enter");
}

// On a layout without "/" an Enhanced Client's command is typed not at all: the user is told
// over the main window, which the boat window opens over, and the log says why. A classic
// client's command, which needs no "/", goes as ever.
TEST_F(BoatButtonTest, ACommandTheLayoutCannotTypeTypesNothingWithANoticeOverTheMainWindow)
{
    platform::ScopedService<platform::Desktop, platform::SimulatedDesktop> slashless(
        nullptr, std::make_unique<platform::FakeHostTyping>(U"/"));
    const WindowHandle enhanced = slashless->addWindow("UOWIN", "UOSA - Bea");
    const WindowHandle classic = slashless->addWindow("Ultima Online", "Ultima Online - Cid");
    QWidget mainWindow;
    QWidget boatWindow(&mainWindow, Qt::Tool);
    auto* button = new BoatButton(&boatWindow);
    button->setType(10);
    const QString refusal =
        QStringLiteral("\"/s Stop\" was not typed into the game: the keyboard layout has no key for \"/\".");

    MessageBoxAnswer answer(Qt::Key_Return);
    modGlobal::Current_Char = WindowInstance("Bea", enhanced, Enhanced);
    button->Button_Click();
    EXPECT_EQ(KeyEventText(slashless->keyEvents(enhanced)), "");
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_EQ(answer.seen.first().text, refusal);
    EXPECT_EQ(answer.seen.first().window, &mainWindow);
    EXPECT_EQ(profile.logMessages().filter("BoatButton:"), QStringList{"BoatButton: " + refusal});

    clock->advanceMicroseconds(Second);
    modGlobal::Current_Char = WindowInstance("Cid", classic, Classic);
    button->Button_Click();
    EXPECT_EQ(KeyEventText(slashless->keyEvents(classic)), "+Shift S -Shift T O P Enter");
    EXPECT_EQ(answer.seen.size(), 1);
}

TEST_F(BoatButtonTest, OneButtonTakesOneClickASecondAndEachButtonKeepsItsOwnSecond)
{
    const struct {
        const char* what;
        qint64 apart;        // microseconds between the two clicks
        bool secondButton;   // the second click is on another button
        int typedTimes;
    } cases[] = {
        {"one button, half a second apart", Second / 2, false, 1},
        {"one button, a microsecond short of a second", Second - 1, false, 1},
        {"one button, exactly a second apart", Second, false, 2},
        {"two buttons, half a second apart", Second / 2, true, 2},
    };
    const QString once = keysOf("Stop~");
    for (const auto& c : cases) {
        newGame();
        chooseGame();
        auto first = makeButton(10);
        auto second = makeButton(10);
        first->Button_Click();
        clock->advanceMicroseconds(c.apart);
        (c.secondButton ? second : first)->Button_Click();
        QStringList expected;
        for (int i = 0; i < c.typedTimes; ++i)
            expected << once;
        EXPECT_EQ(typedInto(game), expected.join(' ')) << c.what;
    }
}

TEST_F(BoatButtonTest, AnIgnoredClickKeepsTheStampAndTheStampIsTakenAfterTheTyping)
{
    // Every reading of the clock finds it 0.4 s on: the typing takes that long.
    class SlowTyping final : public platform::Clock {
    public:
        std::int64_t ticks() const override { return 0; }
        std::int64_t microseconds() const override { return now += 400000; }
        std::int64_t wallMicroseconds() const override { return 0; }
        mutable std::int64_t now = 3600 * Second;
    };
    platform::ScopedService<platform::Clock, SlowTyping> slow;
    chooseGame();
    auto button = makeButton(10);
    button->Button_Click(); // read at 3600.4 s, stamped at 3600.8 s
    EXPECT_EQ(button->LastSend, 3600 * Second + 800000);
    button->Button_Click(); // read at 3601.2 s: 0.4 s after the stamp, ignored
    EXPECT_EQ(button->LastSend, 3600 * Second + 800000);
    EXPECT_EQ(typedInto(game), keysOf("Stop~"));
}

TEST_F(BoatButtonTest, NoTargetOrAWindowThatIsGoneOrStaysBehindTypesNothingButStillTakesTheSecond)
{
    enum class Target { None, HandleZero, Closed, StaysBehind };
    const struct {
        const char* what;
        Target target;
        const char* logged;
        const char* told = ""; // the notice shown, if any
    } cases[] = {
        {"no window chosen", Target::None, "BoatButton: no game window to type \"Stop\" in"},
        {"a UOAssist record without a handle", Target::HandleZero, "BoatButton: the game window 0x0 is gone",
         "\"/s Stop\" was not typed into the game: the game window is not known."},
        {"a window closed since it was chosen", Target::Closed, "is gone",
         "\"/s Stop\" was not typed into the game: the game window has closed."},
        {"a window that does not come to the front", Target::StaysBehind, "did not come to the front",
         "\"/s Stop\" was not typed into the game: the game window did not come to the front."},
    };
    QWidget mainWindow;
    QWidget boatWindow(&mainWindow, Qt::Tool);
    for (const auto& c : cases) {
        newGame();
        const WindowHandle chosen = desktop->addWindow("UOWIN", "UOSA - Cid");
        desktop->setForegroundWindow(editor);
        if (c.target != Target::None)
            modGlobal::Current_Char = WindowInstance("Cid", c.target == Target::HandleZero ? 0 : chosen, Enhanced);
        if (c.target == Target::Closed)
            desktop->removeWindow(chosen);
        if (c.target == Target::StaysBehind)
            desktop->setRefusesForeground(chosen, true);
        auto button = makeButton(10);
        button->setParent(&boatWindow);

        MessageBoxAnswer answer(Qt::Key_Return);
        button->Button_Click();
        EXPECT_EQ(button->LastSend, clock->now.load()) << c.what;
        EXPECT_EQ(KeyEventText(desktop->keyEvents()), "") << c.what;
        EXPECT_EQ(desktop->foregroundWindow(), editor) << c.what;
        EXPECT_FALSE(profile.logMessages().filter(c.logged).isEmpty()) << c.what;
        QStringList told;
        for (const MessageBoxAnswer::Seen& seen : answer.seen) {
            told << seen.text;
            EXPECT_EQ(seen.window, &mainWindow) << c.what;
        }
        EXPECT_EQ(told, *c.told ? QStringList{c.told} : QStringList()) << c.what;

        // A window that can take the keys now: a click within the second is still ignored.
        chooseGame();
        clock->advanceMicroseconds(Second / 2);
        button->Button_Click();
        EXPECT_EQ(typedInto(game), "") << c.what;
        clock->advanceMicroseconds(Second / 2);
        button->Button_Click();
        EXPECT_EQ(typedInto(game), keysOf("Stop~")) << c.what;
        modGlobal::Current_Char.reset();
        desktop->removeWindow(chosen);
    }
}

TEST_F(BoatButtonTest, AReleaseClicksWhereverThePointerWent)
{
    chooseGame();
    auto button = makeButton(10);
    button->setGeometry(0, 0, 30, 30);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(typedInto(game), "") << "the press types nothing";
    QTest::mouseMove(button.get(), QPoint(200, 200));
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(typedInto(game), keysOf("Stop~"));
}

// The drawing, read from the back buffer of a 30 by 30 button.
class BoatButtonPaintTest : public BoatButtonTest {
protected:
    BoatButtonPaintTest()
    {
        button = makeButton(10);
        button->setGeometry(0, 0, 30, 30);
    }
    const QImage& paint()
    {
        button->grab();
        return button->picBuffer();
    }
    void hover(bool over)
    {
        if (over) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(button.get(), &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button.get(), &leave);
        }
    }
    /// Row `y` of a face's gradient, from the face colour at the top to 100 less on each
    /// channel (never below 0) at the bottom.
    static Colour faceRow(Colour face, int y, int height = 30)
    {
        const auto channel = [&](int top) {
            return int((height - y) / double(height) * top + y / double(height) * std::max(0, top - 100));
        };
        return Colour(channel(face.red()), channel(face.green()), channel(face.blue()));
    }
    /// The pixels of the rectangle, all of one colour.
    static bool allOf(const QImage& picture, QRect area, QColor colour)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixelColor(x, y) != colour)
                    return false;
        return true;
    }

    std::unique_ptr<BoatButton> button;
};

TEST_F(BoatButtonPaintTest, TheFaceLiesInsideTheOutlineWithTheIconCentredTwoPixelsIn)
{
    const QImage& picture = paint();
    ASSERT_EQ(picture.size(), QSize(30, 30));
    for (const QPoint corner : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 29), QPoint(29, 29)})
        EXPECT_EQ(pixelColour(picture, corner.x(), corner.y()), Colour(157, 124, 73)) << corner.x() << "," << corner.y();
    for (const QPoint edge : {QPoint(15, 0), QPoint(0, 15), QPoint(15, 29), QPoint(29, 15)})
        EXPECT_EQ(pixelColour(picture, edge.x(), edge.y()), Colour(127, 94, 43)) << edge.x() << "," << edge.y();
    // The face shows in the margin beside the icon, row by row; its blue ends at 0, not at 250.
    for (int y = 2; y < 28; ++y)
        EXPECT_EQ(pixelColour(picture, 1, y), faceRow(Colour(191, 151, 94), y)) << "row " << y;
    EXPECT_TRUE(allOf(picture, QRect(2, 2, 26, 26), StopColour));
    EXPECT_NE(picture.pixelColor(1, 15), StopColour);
    EXPECT_NE(picture.pixelColor(28, 15), StopColour);
    EXPECT_NE(picture.pixelColor(15, 28), StopColour);

    // A larger button: the icon is its size less 4 each way.
    button->resize(40, 20);
    const QImage& larger = paint();
    ASSERT_EQ(larger.size(), QSize(40, 20));
    EXPECT_TRUE(allOf(larger, QRect(2, 2, 36, 16), StopColour));
    EXPECT_NE(larger.pixelColor(38, 10), StopColour);
}

TEST_F(BoatButtonPaintTest, PressedBeforeHoverBeforeNormalAndTheHoverPictureWhileOver)
{
    const Colour normal(191, 151, 94), over(226, 179, 113), pressed(152, 120, 75);
    EXPECT_EQ(pixelColour(paint(), 1, 10), faceRow(normal, 10));
    hover(true);
    EXPECT_EQ(pixelColour(paint(), 1, 10), faceRow(over, 10));
    EXPECT_EQ(paint().pixelColor(15, 15), StopOverColour);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(pixelColour(paint(), 1, 10), faceRow(pressed, 10));
    EXPECT_EQ(paint().pixelColor(15, 15), StopOverColour) << "the picture follows the pointer alone";
    hover(false);
    EXPECT_EQ(pixelColour(paint(), 1, 10), faceRow(pressed, 10));
    EXPECT_EQ(paint().pixelColor(15, 15), StopColour);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(pixelColour(paint(), 1, 10), faceRow(normal, 10));
}

TEST_F(BoatButtonPaintTest, ThePillarShowsOnePictureAndAnUnknownTypeOrMissingPictureNone)
{
    button->setType(31);
    EXPECT_EQ(paint().pixelColor(15, 15), PillarColour);
    hover(true);
    EXPECT_EQ(paint().pixelColor(15, 15), PillarColour);

    const struct {
        qint64 type;
        const char* what;
    } noIcon[] = {{40, "a type outside the table"}, {-1, "a negative type"}, {0, "a picture that will not load"}};
    for (const auto& c : noIcon) {
        button->setType(c.type);
        const QImage& picture = paint();
        for (const int y : {3, 15, 26})
            EXPECT_EQ(pixelColour(picture, 15, y), faceRow(Colour(226, 179, 113), y)) << c.what << ", row " << y;
    }
}

TEST_F(BoatButtonPaintTest, ANewTypeRepaintsTheShownButton)
{
    // Pictures that do not change with the pointer, which a shown button may find over it.
    pictures->pictures["map_3_over.png"] = solid(Map3Colour);
    button->setType(31);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->picBuffer().pixelColor(15, 15) == PillarColour; }, 2000));
    button->setType(21);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->picBuffer().pixelColor(15, 15) == Map3Colour; }, 2000));
}

} // namespace
