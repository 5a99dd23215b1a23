/*
 * Drives the one colour selector window through the swatches that call it, and checks what comes
 * back to them and what lands in the recent colours file. A test opens the window from a swatch,
 * then changes the preview, types into a field or drags a slider, and reads the result from the
 * caller. A live caller receives changes as they happen, while a deferred one waits for OK. The
 * window is shared between callers and can outlive a test, so the fixture deletes it before and
 * after. The fourth number of a colour is transparency: 0 is opaque, and the hex text then leaves
 * it out.
 */
#include "ColourTesting.h"
#include "Pointer.h"
#include "TestProfile.h"
#include "core/app/App.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colorpicker/VexlinColorPickerTabBar.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/colorpicker/VexlinColorSpectrum.h"
#include "kit/colorpicker/VexlinColorWheel.h"
#include "kit/colorpicker/VexlinGradientSlider.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::app;
using namespace core::settings;

namespace {

// A host window with two live swatches, and the selector closed.
class SelectorTest : public ProfileTest {
protected:
    SelectorTest()
    {
        delete VexlinColorPickerWindow::existing();
        host.resize(300, 200);
        first = new VexlinColorPicker(&host);
        first->setGeometry(10, 10, 20, 20);
        second = new VexlinColorPicker(&host);
        second->setGeometry(40, 10, 20, 20);
        QObject::connect(first, &VexlinColorPicker::ColorChange, [this] { firstColours << first->ColorValue(); });
        host.show();
    }
    // This body runs before the members are destroyed, so the window goes while host, its parent
    // once opened, still exists.
    ~SelectorTest() override { delete VexlinColorPickerWindow::existing(); }

    VexlinColorPickerWindow* open(VexlinColorPicker* swatch)
    {
        swatch->ShowColorPicker();
        return VexlinColorPickerWindow::existing();
    }
    static QString recentFile(const TestProfile& profile)
    {
        return QDir(profile.applicationData()).filePath("VexlinColors.sav");
    }
    static void type(QLineEdit* field, const QString& text, Qt::Key key)
    {
        field->setText(text);
        QTest::keyClick(field, key);
    }
    // Uses isHidden(), which tells whether the button itself was hidden, so the answer does not
    // depend on the window being on screen. An entry joins caption and x position, as in OK@444,
    // so one comparison covers both choice and layout.
    static QStringList visibleButtons(VexlinColorPickerWindow* w)
    {
        QStringList shown;
        for (QPushButton* b : w->btnClose)
            if (!b->isHidden())
                shown << QStringLiteral("%1@%2").arg(b->text()).arg(b->x());
        return shown;
    }
    void pressOK(VexlinColorPickerWindow* w)
    {
        for (QPushButton* b : w->btnClose)
            if (!b->isHidden() && b->text() == "OK")
                b->click();
    }

    // Declared ahead of host, so the fake clock is in place before the widgets are built and is
    // removed after they are gone.
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    QWidget host;
    VexlinColorPicker* first = nullptr;
    VexlinColorPicker* second = nullptr;
    QList<Colour> firstColours;
};

TEST_F(SelectorTest, TheWindowItsControlsAndItsFirstShowing)
{
    VexlinColorPickerWindow* w = open(first);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Color Selector");
    EXPECT_EQ(w->size(), QSize(627, 293));
    EXPECT_TRUE(w->windowFlags() & Qt::Tool);
    EXPECT_EQ(w->parentWidget(), &host);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->PagePanel1->currentIndex(), 0);
    EXPECT_EQ(w->StaticText1->text(), "Selected Color:");
    QStringList captions;
    for (QLabel* l : w->channelCaptions)
        captions << l->text();
    EXPECT_EQ(captions, QStringList({"Red:", "Green:", "Blue:", "Alpha:"}));
    EXPECT_EQ(w->StaticText5->text(), "Hex Value:");
    EXPECT_EQ(w->colorSlider[3]->ColorRight(), Colour(0, 0, 0, 255));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w->colorSlider[i]->Value(), 0);
        EXPECT_EQ(w->colorLabel[i]->text(), "0");
    }
    EXPECT_EQ(w->fldHex->text(), "#000000");
    EXPECT_TRUE(firstColours.isEmpty());
    // One window serves every swatch.
    EXPECT_EQ(open(second), w);
}

TEST_F(SelectorTest, LiveModeShowsOnlyOKAndDeferredModeBoth)
{
    // OK sits at x 536 when it is alone and moves 92 pixels left, to 444, when Cancel takes that
    // place. Going back to the live swatch checks that the layout is undone in a window already
    // arranged for two buttons.
    VexlinColorPickerWindow* w = open(first);
    EXPECT_EQ(visibleButtons(w), QStringList({"OK@536"}));
    second->setRealTime(false);
    open(second);
    EXPECT_EQ(visibleButtons(w), QStringList({"OK@444", "Cancel@536"}));
    open(first);
    EXPECT_EQ(visibleButtons(w), QStringList({"OK@536"}));
}

TEST_F(SelectorTest, EveryChangeReachesALiveCallerAtOnce)
{
    first->setColorValue(Colour(255, 0, 0, 128));
    firstColours.clear();
    VexlinColorPickerWindow* w = open(first);
    EXPECT_EQ(w->fldHex->text(), "#FF000080");
    EXPECT_EQ(w->colorSlider[3]->Value(), 128);
    EXPECT_EQ(w->colorLabel[3]->text(), "128");
    EXPECT_TRUE(firstColours.isEmpty()); // handed back unchanged

    // Dragging the alpha slider to its right end, every step reaching the caller.
    VexlinGradientSlider* alpha = w->colorSlider[3];
    // The press itself reports 170. The clock must then move ten ticks, since the slider ignores
    // drags that come sooner; without that step the 218 and 255 would be missing.
    Pointer::press(alpha, QPoint(70, 8));
    clock->advanceTicks(10);
    Pointer::drag(alpha, QPoint(90, 8));
    Pointer::drag(alpha, QPoint(105, 8));
    Pointer::release(alpha, QPoint(105, 8));
    EXPECT_EQ(firstColours, QList<Colour>({Colour(255, 0, 0, 170), Colour(255, 0, 0, 218),
                                           Colour(255, 0, 0, 255)}));
    EXPECT_EQ(w->colorLabel[3]->text(), "255");
    EXPECT_EQ(w->fldHex->text(), "#FF0000FF");
}

TEST_F(SelectorTest, TypedChannelValuesAreNumbersHeldToTheChannelRange)
{
    VexlinColorPickerWindow* w = open(first);
    w->VexlinColorPicker1->setColorValue(Colour(10, 20, 30, 40));
    struct Case {
        const char* typed;
        Qt::Key key;
        int red;
    };
    // The rows run in order on one window, so a rejected entry must leave the red of the row
    // before. Thus "abc" and the empty text keep 200, 12.9 is cut to 12, 300 and 1e30 are held to
    // 255, and -5 to 0. Escape drops the 99, leaving the 255 from the row above it.
    const Case cases[] = {{"200", Qt::Key_Return, 200}, {"abc", Qt::Key_Return, 200}, {"", Qt::Key_Enter, 200},
                          {"12.9", Qt::Key_Enter, 12},  {"300", Qt::Key_Return, 255}, {"-5", Qt::Key_Return, 0},
                          {"1e30", Qt::Key_Return, 255}, {"99", Qt::Key_Escape, 255}, {"nan", Qt::Key_Return, 255}};
    for (const auto& c : cases) {
        Pointer::click(w->colorLabel[0], QPoint(3, 3));
        ASSERT_TRUE(w->colorLabel[0]->isHidden()) << c.typed;
        ASSERT_FALSE(w->colorField[0]->isHidden()) << c.typed;
        type(w->colorField[0], QString::fromLatin1(c.typed), c.key);
        EXPECT_TRUE(w->colorField[0]->isHidden()) << c.typed;
        EXPECT_EQ(w->VexlinColorPicker1->ColorValue(), Colour(c.red, 20, 30, 40)) << c.typed;
        EXPECT_EQ(w->colorLabel[0]->text(), QString::number(c.red)) << c.typed;
    }
    // Leaving the field discards what was typed.
    Pointer::click(w->colorLabel[1], QPoint(3, 3));
    EXPECT_EQ(w->colorField[1]->text(), "20");
    w->colorField[1]->setText("77");
    w->CustomValCancel(1);
    EXPECT_EQ(w->VexlinColorPicker1->ColorValue().green(), 20);
    EXPECT_EQ(first->ColorValue(), Colour(255, 20, 30, 40));
}

TEST_F(SelectorTest, TheHexFieldIsReadWhenItLosesTheFocus)
{
    VexlinColorPickerWindow* w = open(first);
    // Sends the focus event straight to the field, so the result does not depend on the desktop
    // giving the test window the focus.
    auto leave = [w](const QString& text) {
        w->fldHex->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w->fldHex, &out);
    };
    // The three-digit form doubles each digit, so F00 becomes FF0000.
    leave("#F00");
    EXPECT_EQ(first->ColorValue(), Colour(255, 0, 0));
    EXPECT_EQ(w->fldHex->text(), "#FF0000");
    leave("#FF000080");
    EXPECT_EQ(first->ColorValue(), Colour(255, 0, 0, 128));
    // Text that is no colour reads as black. The order matters for the next step: black is then
    // already current, so a second unreadable text changes nothing and the field is not rewritten.
    leave("xyzxyz");
    EXPECT_EQ(first->ColorValue(), Colour(0, 0, 0));
    EXPECT_EQ(w->fldHex->text(), "#000000");
    leave("nothing");
    EXPECT_EQ(w->fldHex->text(), "nothing"); // no change: the text stays as typed
}

TEST_F(SelectorTest, CancelLeavesADeferredCallerAndOKHandsTheColourOver)
{
    second->setRealTime(false);
    second->setColorValue(Colour(1, 2, 3));
    VexlinColorPickerWindow* w = open(second);
    w->VexlinColorPicker1->setColorValue(Colour(9, 9, 9));
    EXPECT_EQ(second->ColorValue(), Colour(1, 2, 3));
    w->btnClose[1]->click(); // Cancel
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(second->ColorValue(), Colour(1, 2, 3));
    EXPECT_TRUE(w->RecentColors.isEmpty());

    // Opening again loads the preview from the swatch, so the cancelled 9, 9, 9 is not carried
    // over.
    open(second);
    EXPECT_EQ(w->VexlinColorPicker1->ColorValue(), Colour(1, 2, 3));
    w->VexlinColorPicker1->setColorValue(Colour(9, 9, 9));
    w->btnClose[0]->click(); // OK
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(second->ColorValue(), Colour(9, 9, 9));
    EXPECT_EQ(w->RecentColors, QStringList({"#090909"}));
    EXPECT_EQ(VexlinColorPickerWindow::existing(), w); // hidden, not gone
}

// OK reads the hex field first, whether Return or a press reached it; what it records is the
// hex of the colour handed over, black included.
TEST_F(SelectorTest, OKTakesTheTypedHexAndRecordsTheColourItHandsOver)
{
    struct Case {
        const char* what;
        Colour from;
        const char* typed; // null: the colour is left as it came
        std::function<void(VexlinColorPickerWindow*)> ok;
        Colour handed;
        const char* recorded;
    };
    auto key = [](Qt::Key k) { return [k](VexlinColorPickerWindow* w) { QTest::keyClick(w->fldHex, k); }; };
    auto press = [](VexlinColorPickerWindow* w) { w->btnClose[0]->click(); };
    const Case cases[] = {
        {"Return in the field", Colour(1, 2, 3), "#FF0000", key(Qt::Key_Return), Colour(255, 0, 0), "#FF0000"},
        {"Enter in the field", Colour(1, 2, 3), "#00FF0080", key(Qt::Key_Enter), Colour(0, 255, 0, 128), "#00FF0080"},
        {"OK pressed", Colour(1, 2, 3), "#0000FF", press, Colour(0, 0, 255), "#0000FF"},
        {"black never changed", Colour(0, 0, 0), nullptr, press, Colour(0, 0, 0), "#000000"},
    };
    for (const Case& c : cases) {
        // Each row starts without a window or a file, so the first recent entry can come just from
        // this row's OK.
        delete VexlinColorPickerWindow::existing();
        QFile::remove(recentFile(profile));
        // A child of host on the stack: it is destroyed at the end of the row and takes itself off
        // host's child list, so host does not delete it again.
        VexlinColorPicker swatch(&host);
        swatch.setRealTime(false);
        swatch.setColorValue(c.from);
        VexlinColorPickerWindow* w = open(&swatch);
        if (c.typed) {
            w->fldHex->setFocus();
            w->fldHex->setText(QString::fromLatin1(c.typed));
        }
        c.ok(w);
        EXPECT_FALSE(w->isVisible()) << c.what;
        EXPECT_EQ(swatch.ColorValue(), c.handed) << c.what;
        EXPECT_EQ(w->RecentColors.value(0), c.recorded) << c.what;
    }
}

TEST_F(SelectorTest, ASecondSwatchTakesTheWindowOver)
{
    first->setColorValue(Colour(10, 10, 10));
    second->setColorValue(Colour(20, 20, 20));
    VexlinColorPickerWindow* w = open(first);
    // This reaches first at once, so first holds 11, 11, 11 when it loses the window. Neither the
    // handover nor the later change to 21 may touch that value.
    w->VexlinColorPicker1->setColorValue(Colour(11, 11, 11));
    open(second);
    EXPECT_EQ(w->MyCaller(), second);
    EXPECT_EQ(w->VexlinColorPicker1->ColorValue(), Colour(20, 20, 20));
    w->VexlinColorPicker1->setColorValue(Colour(21, 21, 21));
    EXPECT_EQ(first->ColorValue(), Colour(11, 11, 11));
    EXPECT_EQ(second->ColorValue(), Colour(21, 21, 21));
}

TEST_F(SelectorTest, ADeletedCallerIsNoLongerServed)
{
    VexlinColorPickerWindow* w = open(first);
    // The window is a child of host, not of the swatch, so it survives this delete and has to
    // forget the caller by itself.
    delete first;
    first = nullptr;
    EXPECT_EQ(w->MyCaller(), nullptr);
    w->VexlinColorPicker1->setColorValue(Colour(5, 6, 7));
    pressOK(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->RecentColors, QStringList({"#050607"}));
}

TEST_F(SelectorTest, TheCloseBoxDestroysTheWindowAndTheNextRequestMakesANewOne)
{
    VexlinColorPickerWindow* w = open(first);
    w->gtbMain->renderAt(1);
    // Tabs are 28 wide, so x = 3 * 28 + 5 = 89 falls five pixels into the tab of index 3.
    Pointer::click(w->gtbMain, QPoint(3 * 28 + 5, 10));
    EXPECT_EQ(w->PagePanel1->currentIndex(), 3);
    QPointer<VexlinColorPickerWindow> old(w);
    w->close();
    // The close leaves a posted deletion behind, and no event loop runs here, so it has to be
    // delivered by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    VexlinColorPickerWindow* fresh = open(first);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->PagePanel1->currentIndex(), 0);
}

TEST_F(SelectorTest, ThePreviewsOwnClickOpensNothing)
{
    VexlinColorPickerWindow* w = open(first);
    Pointer::click(w->VexlinColorPicker1, QPoint(5, 5));
    EXPECT_EQ(w->MyCaller(), first);
    EXPECT_EQ(w->parentWidget(), &host);
}

TEST_F(SelectorTest, TheWheelAndTheSpectrumPickForThePreview)
{
    VexlinColorPickerWindow* w = open(first);
    // Emitting the signals directly tests the connections alone: the colour goes to the preview
    // and from there to the live caller, with no painting or hit testing involved.
    emit w->gcwWheel->Changed(Colour(1, 200, 3));
    EXPECT_EQ(first->ColorValue(), Colour(1, 200, 3));
    emit w->VexlinColorSpectrum1->Changed(Colour(4, 5, 6));
    EXPECT_EQ(first->ColorValue(), Colour(4, 5, 6));
}

// The recent colours file, through the selector.
TEST_F(SelectorTest, TheRecentFileIsWrittenByteForByte)
{
    // Loading skips the blank line and treats #ABCDEF as a repeat of #abcdef, keeping the first
    // spelling.
    writeFile(recentFile(profile), "#abcdef\n#ABCDEF\n\n#102030\n");
    VexlinColorPickerWindow* w = open(first);
    EXPECT_EQ(w->RecentColors, QStringList({"#abcdef", "#102030"}));
    w->VexlinColorPicker1->setColorValue(Colour(255, 0, 0, 128));
    pressOK(w);
    EXPECT_EQ(readFile(recentFile(profile)), QByteArray("#FF000080\r\n#abcdef\r\n#102030\r\n"));

    // The same colour again, in whatever case, moves to the front once.
    open(first);
    w->VexlinColorPicker1->setColorValue(Colour(0x10, 0x20, 0x30));
    pressOK(w);
    // The swatch now holds 10 20 30 in hex already, so this OK records the same colour twice in a
    // row, and the file must stay at three lines.
    open(first);
    pressOK(w);
    EXPECT_EQ(readFile(recentFile(profile)), QByteArray("#102030\r\n#FF000080\r\n#abcdef\r\n"));
}

TEST_F(SelectorTest, AFullFileKeeps81)
{
    QByteArray lines;
    // Writes #000000 to #000059, the last being 89 in hexadecimal. Loading keeps the first 81, so
    // the list ends at #000050; the new colour in front pushes that one out, and #00004F, which is
    // 79, becomes the last line.
    for (int i = 0; i < 90; ++i)
        lines += QStringLiteral("#0000%1\n").arg(i, 2, 16, QLatin1Char('0')).toUpper().toLatin1();
    writeFile(recentFile(profile), lines);
    VexlinColorPickerWindow* w = open(first);
    ASSERT_EQ(w->RecentColors.size(), 81);
    w->VexlinColorPicker1->setColorValue(Colour(1, 1, 1));
    pressOK(w);
    const QList<QByteArray> written = readFile(recentFile(profile)).split('\n');
    ASSERT_EQ(written.size(), 82); // 81 lines and the empty text after the last line end
    EXPECT_EQ(written[0], "#010101\r");
    EXPECT_EQ(written[80], "#00004F\r");
}

TEST_F(SelectorTest, AFileThatCannotBeWrittenStillEndsOK)
{
    App::instance()->LogAll = true;
    profile.useResourceFolder();
    const QString blocker = QDir(profile.root()).filePath("blocker");
    // A plain file stands where the path needs a folder, so AppData cannot be created beneath it,
    // whatever rights the user has.
    writeFile(blocker, "a file, not a folder");
    profile.folders().applicationDataPath = QDir(blocker).filePath("AppData").toStdString();
    VexlinColorPickerWindow* w = open(first);
    w->VexlinColorPicker1->setColorValue(Colour(7, 7, 7));
    pressOK(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(first->ColorValue(), Colour(7, 7, 7));
    EXPECT_TRUE(profile.logMessages().join('\n').contains("Could not save the recent colours"));
    // LogAll belongs to the shared App object, so it is put back. The checks above are EXPECT,
    // which carries on after a failure, so this line is still reached.
    App::instance()->LogAll = false;
}

TEST_F(SelectorTest, ADamagedFileIsKeptBeforeOKReplacesIt)
{
    // The second line is not valid UTF-8: 0xC3 opens a two-byte sequence that 0x28 cannot
    // continue. That rejects the whole file, the readable first line included.
    const QByteArray damaged("#FF0000\r\n\xc3\x28\r\n");
    writeFile(recentFile(profile), damaged);
    VexlinColorPickerWindow* w = open(first);
    EXPECT_TRUE(w->RecentColors.isEmpty());
    w->VexlinColorPicker1->setColorValue(Colour(1, 2, 3));
    pressOK(w);
    EXPECT_EQ(readFile(recentFile(profile) + ".bad"), damaged);
    EXPECT_EQ(readFile(recentFile(profile)), QByteArray("#010203\r\n"));
}

} // namespace
