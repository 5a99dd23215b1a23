/*
 * Drives a search box canvas and the QLineEdit it hosts through paints, keys, clicks and window
 * closes. The first fixture checks the painted buffer, the colours and where the hosted field is
 * put. The second hands the field over with setField and then types into it directly, so a result
 * shows what the canvas adds to the field's own behaviour: completion, search and clear callbacks,
 * and letting go. The last test uses a window of its own, because it needs one that can refuse to
 * close.
 */
#include "kit/searchfield/VexlinSearchCanvas.h"

#include "../listbox/ListTestTheme.h"
#include "TestProfile.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace core::settings;

namespace {

class SearchCanvasTest : public ::testing::Test {
protected:
    SearchCanvasTest()
    {
        // At this size and position the canvas lies wholly inside the window. The field is its
        // sibling, not its child, so field geometry is in window coordinates while clicks and
        // glyph bounds are in the canvas's own.
        window.resize(400, 100);
        box = new VexlinSearchCanvas(&window);
        box->setGeometry(10, 13, 297, 32);
        field = new QLineEdit(&window);
        window.show();
        // An ASSERT cannot be used in a constructor, because it returns from the function, so a
        // window that is never exposed is only recorded and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void paintAt(double scale)
    {
        box->setScaleFactorOverride(scale);
        // The grab renders at once, without waiting for the event loop, so the buffer and bounds
        // can be read straight afterwards.
        box->grab();
    }

    // Declared before the window so that it is destroyed after it, and the theme outlasts the
    // widgets. The window owns both child widgets.
    ListTestTheme colours;
    QWidget window;
    VexlinSearchCanvas* box = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(SearchCanvasTest, BufferAndGlyphsFollowTheScale)
{
    box->setShowMagnifyingGlass(true);
    struct Case {
        double scale;
        QSize buffer;
        QRectF clear;
        int glass;
    };
    // Fractions are cut off, not rounded up: at 1.5 the width 297 gives 445.5 and then 445, and
    // the button's left edge 283 gives 424.5 and then 424.
    const Case cases[] = {
        {1, {297, 32}, {283, 12, 8, 8}, 14},
        {2, {594, 64}, {566, 24, 16, 16}, 28},
        {1.5, {445, 48}, {424, 18, 12, 12}, 21},
    };
    for (const Case& c : cases) {
        paintAt(c.scale);
        EXPECT_EQ(box->Buffer().size(), c.buffer) << c.scale;
        ASSERT_TRUE(box->clearBounds().has_value());
        EXPECT_EQ(*box->clearBounds(), c.clear) << c.scale;
        EXPECT_EQ(box->DrawMagGlass().width(), c.glass);
    }
    box->setShowClearButton(false);
    paintAt(1);
    EXPECT_FALSE(box->clearBounds().has_value()) << "a hidden button has no hit area";
}

TEST_F(SearchCanvasTest, TheCapsuleIsWhiteInTheLightThemeAndTransparentOutside)
{
    paintAt(1);
    const QImage& b = box->Buffer();
    EXPECT_EQ(pixel(b, 100, 16), Colour(255, 255, 255));
    EXPECT_EQ(b.pixelColor(0, 0).alpha(), 0) << "the corners are transparent";
    EXPECT_EQ(b.pixelColor(296, 31).alpha(), 0);
}

TEST_F(SearchCanvasTest, DarkThemeLightensTheWindowColour)
{
    colours.use(ListTestTheme::Look::Dark);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(32, 32, 32));
    palette.setColor(QPalette::Dark, QColor(10, 10, 10));
    box->setPalette(palette);
    box->setShowMagnifyingGlass(true);
    paintAt(1);
    // Each channel of the window colour is raised by 50: 32 + 50 = 82.
    EXPECT_EQ(box->BackColor(), Colour(82, 82, 82));
    const QImage& b = box->Buffer();
    EXPECT_EQ(pixel(b, 150, 16), Colour(82, 82, 82));
    // The outline shades from the bevel colour at the top to Darken(82, 20) = 62 at the bottom.
    const int bottom = qGray(b.pixel(150, 31));
    // The last of 32 rows is 31/32 of the way down: 0.31 + 60.06 = 60.37, cut to 60, with one
    // level of tolerance.
    EXPECT_NEAR(bottom, int(1.0 / 32 * 10 + 31.0 / 32 * 62), 1);
    EXPECT_LT(qGray(b.pixel(150, 0)), 20);
    // Glyphs in white on the grey.
    const QRectF clear = *box->clearBounds();
    bool white = false;
    // Walks the button's middle row, x 283 to 290 at y 16. The background there is grey 82, so a
    // value above 200 can only come from the glyph.
    for (int x = int(clear.left()); x < int(clear.right()); ++x)
        white = white || qGray(b.pixel(x, int(clear.center().y()))) > 200;
    EXPECT_TRUE(white);
}

TEST_F(SearchCanvasTest, DarkenAndLightenHoldTheirChannels)
{
    // 230 + 50 stops at 255, and below 10 - 20 stops at 0. The fourth value is not part of the
    // sum: Lighten keeps 40, while Darken gives 0 and not 20.
    EXPECT_EQ(VexlinSearchCanvas::Lighten(Colour(230, 10, 100, 40), 50), Colour(255, 60, 150, 40));
    EXPECT_EQ(VexlinSearchCanvas::Darken(Colour(10, 200, 30, 40), 20), Colour(0, 180, 10, 0));
    // Zero and negative sizes are both raised to 1.
    EXPECT_EQ(VexlinSearchCanvas::gsNewPicture(0, -3).size(), QSize(1, 1));
    EXPECT_EQ(VexlinSearchCanvas::gsNewMask(4, 2).pixel(3, 1), qRgb(0, 0, 0));
}

TEST_F(SearchCanvasTest, TheFieldIsPlacedOnceInsideTheCapsule)
{
    box->setShowMagnifyingGlass(true);
    box->setField(field);
    // The canvas starts at (10, 13). The glass takes 20 from the left and the clear button 16 from
    // the right, so 297 - 20 - 16 = 261. The top is 3 lower and the height 4 less than the
    // canvas's.
    EXPECT_EQ(field->geometry(), QRect(30, 16, 261, 28));
    EXPECT_FALSE(field->hasFrame());
    box->setShowMagnifyingGlass(false);
    box->resize(200, 32);
    EXPECT_EQ(field->geometry(), QRect(30, 16, 261, 28)) << "placed only when given";
    box->resize(297, 32);
    box->setField(field);
    EXPECT_EQ(field->geometry(), QRect(10, 16, 281, 28));
    box->setShowClearButton(false);
    box->setField(field);
    EXPECT_EQ(field->geometry(), QRect(10, 16, 297, 28));
}

// Typing into the hosted field.
class SearchTypingTest : public SearchCanvasTest {
protected:
    SearchTypingTest()
    {
        // Both candidates begin with "brit", so the tests also fix which one wins: Britain.
        box->AutoCompleteValues = {"Britain", "Brittany"};
        box->setAutoComplete(true);
        box->events.DoSearch = [this](const QString& text) { searches << text; };
        box->setField(field);
        field->setFocus();
    }
    QStringList searches;
};

TEST_F(SearchTypingTest, WholeTextCompletesWithTheCandidatesCapitals)
{
    for (const char* typed : {"bri", "BRI"}) {
        field->clear();
        QTest::keyClicks(field, typed);
        EXPECT_EQ(field->text(), QStringLiteral("Britain"));
        // The caret stands at the start of the selected tail, not at its end, so the next letter
        // typed replaces the tail. "BRI" thus becomes "Britain" at B, and again at R and I.
        EXPECT_EQ(field->cursorPosition(), 3);
        EXPECT_EQ(field->selectedText(), QStringLiteral("tain"));
    }
    // Tab accepts the completion: the caret goes from 3 to the end at 7 and the selection is
    // dropped.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->cursorPosition(), 7);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_TRUE(field->hasFocus()) << "the Tab was kept";
}

TEST_F(SearchTypingTest, BackspaceDoesNotCompleteDeleteDoes)
{
    QTest::keyClicks(field, "bri");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("Bri")) << "the selected letters went, nothing more came";
    QTest::keyClick(field, Qt::Key_T);
    EXPECT_EQ(field->text(), QStringLiteral("Britain"));
    // Delete removes the selected "ain", leaving "Brit", which is then completed afresh.
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("Britain")) << "the change Delete makes is completed again";
}

TEST_F(SearchTypingTest, WordAtTheCaret)
{
    // Mode 1 completes just the word at the caret and leaves the typed letters as they are, hence
    // the small b, where whole-text completion takes the candidate's capitals.
    box->setAutoCompleteMode(1);
    QTest::keyClicks(field, "go to bri");
    EXPECT_EQ(field->text(), QStringLiteral("go to britain"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("tain"));
    field->setText(QStringLiteral("go  x"));
    // Puts the caret between the two spaces, so the typed b is a word of its own with text after
    // it that must survive.
    field->setCursorPosition(3);
    QTest::keyClicks(field, "b");
    EXPECT_EQ(field->text(), QStringLiteral("go britain x")) << "completed and selected at the caret";
    EXPECT_EQ(field->selectedText(), QStringLiteral("ritain"));
    field->setText(QStringLiteral("go "));
    QTest::keyClicks(field, "z");
    EXPECT_EQ(field->text(), QStringLiteral("go z"));
}

TEST_F(SearchTypingTest, NoCompletionWithoutCandidatesOrMode)
{
    box->setAutoCompleteMode(2);
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("bri"));
    box->setAutoCompleteMode(0);
    box->setAutoComplete(false);
    field->clear();
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("bri"));
    // Gives Tab another widget to go to, so that losing the focus shows the key was passed on.
    QLineEdit next(&window);
    next.show();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus()) << "the Tab goes on";
}

TEST_F(SearchTypingTest, ReturnAndEnterSearchWithTheWholeText)
{
    // Return on an empty field still searches, with an empty string. "yew" matches no candidate,
    // so the second search gets just what was typed.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, "yew");
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(searches, QStringList({"", "yew"}));
}

TEST_F(SearchTypingTest, TheClearButtonEmptiesOnRelease)
{
    // Scale 1 puts the button at x 283 to 291 and y 12 to 20, which the clicks below rely on.
    paintAt(1);
    field->setText(QStringLiteral("Britain"));
    int asked = 0;
    bool keep = true;
    // Returning true keeps the text; returning false lets the button empty the field.
    box->events.ClearClicked = [&] {
        ++asked;
        return keep;
    };
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(100, 16));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(287, 16));
    EXPECT_EQ(asked, 1) << "the release counts";
    EXPECT_EQ(field->text(), QStringLiteral("Britain")) << "the host kept the text";
    keep = false;
    // The top left corner itself counts as a hit. Clearing this way starts no search.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(283, 12));
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(searches.isEmpty());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(200, 16));
    EXPECT_EQ(asked, 2);
}

TEST_F(SearchTypingTest, AFieldTakenWithoutEventsIsOnlyPlaced)
{
    // Set after the fixture's field was taken with events on, so the next setField must both
    // release that one and leave the new one unhooked.
    box->HandleEvents = false;
    QLineEdit other(&window);
    box->setField(&other);
    box->setField(&other); // letting go twice is harmless
    QTest::keyClicks(&other, "bri");
    EXPECT_EQ(other.text(), QStringLiteral("bri"));
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("bri")) << "the old field was let go";
}

TEST_F(SearchTypingTest, ClosingTheWindowLetsGoAndReportsIt)
{
    int closes = 0;
    box->events.Close = [&] { ++closes; };
    // No event loop runs before the check, so the report has to arrive before close() returns.
    window.close();
    EXPECT_EQ(closes, 1);
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("bri"));
}

} // namespace

namespace {

// A window that may refuse to close, as one with unsaved work does.
class RefusingWindow : public QWidget {
public:
    bool refuse = true;

protected:
    // An event that is not accepted makes close() return false and leaves the window open.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

TEST(SearchCloseTest, ARefusedCloseKeepsTheFieldCompleting)
{
    ListTestTheme colours;
    RefusingWindow window;
    window.resize(400, 100);
    auto* box = new VexlinSearchCanvas(&window);
    box->setGeometry(10, 13, 297, 32);
    auto* field = new QLineEdit(&window);
    box->AutoCompleteValues = {"Britain"};
    box->setAutoComplete(true);
    int closes = 0;
    box->events.Close = [&] { ++closes; };
    box->setField(field);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(window.close());
    // Lets the event loop run, so that a report or release put off until later would show up as
    // well.
    QTest::qWait(5);
    EXPECT_EQ(closes, 0);
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("Britain")) << "still completed";

    window.refuse = false;
    field->clear();
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closes, 1);
    QTest::keyClicks(field, "bri");
    EXPECT_EQ(field->text(), QStringLiteral("bri")) << "let go";
}

} // namespace
