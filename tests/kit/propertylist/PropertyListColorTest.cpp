/*
 * Follows a colour from the property list's picker to the row whose editor was opened, and checks
 * what closing the host window does to the colour selector. The tests set the value of the list's
 * own picker, as a choice in the selector would, and compare the row, the child and the recorded
 * ValueChange calls. The selector is reached through a static existing(), so the fixture deletes
 * it before and after each test to keep one test's selector out of the next.
 */
#include "ColourTesting.h"
#include "PaintRecorder.h"
#include "TestProfile.h"
#include "kit/colorpicker/VexlinColorPickerWindow.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace core::settings;
using Types = PropertyListChild::Types;

namespace {

// A window that may refuse to close.
class HostWindow : public QWidget {
public:
    bool refuse = false;

protected:
    // An event left unaccepted makes QWidget::close() fail and keeps the window open.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

// A shown list in a window of its own, with one header "Look" holding a colour and a password.
class PropertyListColorTest : public ProfileTest {
protected:
    PropertyListColorTest()
    {
        delete VexlinColorPickerWindow::existing();
        host.resize(400, 300);
        list = new VexlinPropertyList(&host);
        list->setGeometry(0, 0, 400, 300);
        look = PropertyListHeader::Make(QStringLiteral("Look"), *list, true);
        // Row 0 is the header, row 1 the colour and row 2 the password. The last two of the eight
        // digits are not part of red, green and blue: "#0000FF00" is read as Colour(0, 0, 255).
        colour = std::make_shared<PropertyListChild>("Colour", "#0000FF00", Types::Color, true);
        password = std::make_shared<PropertyListChild>("Password", "secret", Types::Password, true);
        look->Children = {colour, password};
        list->events.ValueChange = [this](const PropertyListChildPtr& child, const QString& value) {
            changes << child->Name + "=" + child->Value + "|" + value;
        };
        list->events.Closing = [this] { ++closings; };
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        list->Reload();
    }
    ~PropertyListColorTest() override { delete VexlinColorPickerWindow::existing(); }

    void pick(Colour c) { list->ColorPicker()->setColorValue(c); }
    // No event loop runs between the statements of a test, so objects given to deleteLater() would
    // otherwise still exist when the checks are made.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    HostWindow host;
    VexlinPropertyList* list = nullptr;
    PropertyListHeaderPtr look;
    PropertyListChildPtr colour, password;
    QStringList changes;
    int closings = 0;
};

TEST_F(PropertyListColorTest, AColourPickedReachesTheRowItsEditorOpenedOn)
{
    ASSERT_NE(list->ColorPicker(), nullptr);
    EXPECT_FALSE(list->ColorPicker()->isVisible());
    EXPECT_EQ(list->ColorPicker()->size(), QSize(10, 10));
    list->ShowColorEditor(1, 2);
    EXPECT_EQ(list->ColorPicker()->ColorValue(), Colour(0, 0, 255)) << "the swatch starts at the row's colour";
    EXPECT_TRUE(changes.isEmpty());
    pick(Colour(255, 0, 0));
    EXPECT_EQ(list->Cell(1, 1), "#FF000000");
    EXPECT_EQ(list->CellTag(1, 1).toString(), "#FF000000");
    EXPECT_EQ(changes, QStringList({"Colour=#FF000000|"}));
    // The child gets the next colour beforehand, in small letters. The pick then writes
    // "#FF00FF00" to the cell but reports nothing, so the count stays at 1.
    colour->Value = QStringLiteral("#ff00ff00");
    pick(Colour(255, 0, 255));
    EXPECT_EQ(list->Cell(1, 1), "#FF00FF00");
    EXPECT_EQ(changes.size(), 1) << "the same colour in other letters is no change";
}

TEST_F(PropertyListColorTest, AColourFromTheSelectorRepaintsItsSwatchToo)
{
    // Selecting the row and opening the editor come before the recorder starts, so their painting
    // can't pass for the repaint the pick must cause.
    list->setListIndex(1);
    list->ShowColorEditor(1, 2);
    PaintRecorder paints(list->lbBody_()->viewport());
    paints.start();
    pick(Colour(255, 0, 0));
    ASSERT_EQ(list->Cell(1, 1), "#FF000000");
    for (qint64 column = 0; column < list->ColumnCount(); ++column)
        EXPECT_TRUE(paints.paintedWhole(list->CellBounds(1, column)->toRect())) << "column " << column;
}

TEST_F(PropertyListColorTest, AColourNeverLandsInARowThatChangedUnderTheSelector)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"reload with a row before it",
         [&] {
             look->Children = {password, colour};
             list->Reload();
         }},
        {"collapse and expand", [&] { list->Expanded(0, false); list->Expanded(0, true); }},
        {"reset", [&] { list->Reset(); }},
    };
    for (const Case& c : cases) {
        // Each round starts from the same order, with the colour in row 1, whatever the round
        // before did to the children.
        look->Children = {colour, password};
        list->Reload();
        list->ShowColorEditor(1, 2);
        c.change();
        pick(Colour(12, 34, 56));
        EXPECT_EQ(password->Value, "secret") << c.what;
        EXPECT_EQ(colour->Value, "#0000FF00") << c.what;
        EXPECT_TRUE(changes.isEmpty()) << c.what;
        // After a reset there may be no row 1 to read. The text looked for is 12, 34, 56 in
        // hexadecimal: 0C, 22, 38.
        if (list->ListCount() > 1)
            EXPECT_NE(list->Cell(1, 1), "#0C223800") << c.what;
        // Leaves the picker on the row's own colour, so 12, 34, 56 is a new value again in the
        // next round.
        pick(Colour(0, 0, 255));
        if (list->Headers.empty())
            list->Headers.push_back(look);
    }
}

TEST_F(PropertyListColorTest, ClosingClosesTheSelectorOnlyWhenItServesTheList)
{
    QWidget other;
    auto* swatch = new VexlinColorPicker(&other);
    other.show();
    swatch->ShowColorPicker();
    // A QPointer turns null when its window is deleted, which is why the checks below test it
    // before use.
    QPointer<VexlinColorPickerWindow> selector = VexlinColorPickerWindow::existing();
    ASSERT_TRUE(selector);

    host.refuse = true;
    host.close();
    EXPECT_EQ(closings, 0) << "a window that stays open keeps its list";
    host.refuse = false;
    host.close();
    settle();
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(selector && selector->isVisible()) << "it serves another window's swatch";
}

TEST_F(PropertyListColorTest, ClosingTheWindowClosesTheSelectorOfTheListsSwatch)
{
    list->ShowColorEditor(1, 2);
    QPointer<VexlinColorPickerWindow> selector = VexlinColorPickerWindow::existing();
    ASSERT_TRUE(selector);
    ASSERT_EQ(selector->MyCaller(), list->ColorPicker());
    host.close();
    settle();
    EXPECT_EQ(closings, 1);
    // Deleted or merely hidden, both count as closed.
    EXPECT_FALSE(selector && selector->isVisible());
    // The host is a member and closing only hides it, so the list and its picker can still be used
    // here.
    pick(Colour(1, 1, 1));
    EXPECT_TRUE(changes.isEmpty()) << "the edit ends with the list";
}

} // namespace
