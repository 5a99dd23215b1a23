/*
 * Drives a two-button panel through its public buttons, captions and signals, and checks its
 * layout, its one-time opening, and how clicks and keys turn into OK and cancel events. Tests of
 * captions and the enabled state use a bare panel without a parent; those that need a real window,
 * focus or painting put it in a small dialog. Captions and the enabled state are plain settings on
 * the panel, and opening is the step that copies the captions to the buttons. Nothing is shared:
 * each test or table row builds its own panel.
 */
#include "updates/OKCancelControl.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window that holds the panel, as an owner does.
struct Owner {
    Owner()
    {
        window.resize(300, 100);
        // The dialog is the panel's parent and deletes it, so the raw pointer needs no delete and
        // must not outlive the window.
        panel = new OKCancelControl(&window);
        panel->move(40, 20);
    }
    void show()
    {
        window.show();
        window.activateWindow();
        // Key presses go to the focus widget, which exists only in an active window. ASSERT_TRUE
        // returns from the enclosing function, so this one has to return void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QDialog window;
    OKCancelControl* panel = nullptr;
};

TEST(OKCancelControl, IsLaidOutWithTheActionButtonLeftAndTheCancelButtonFirstInTabOrder)
{
    Owner owner;
    OKCancelControl& panel = *owner.panel;
    EXPECT_EQ(panel.size(), QSize(212, 54));
    // Across the width of 212: a margin of 20, a button of 80 up to x = 100, a gap of 12, the
    // second button from 112 to 192, and 20 left over.
    EXPECT_EQ(panel.LeftButton->geometry(), QRect(20, 14, 80, 20));
    EXPECT_EQ(panel.RightButton->geometry(), QRect(112, 14, 80, 20));
    EXPECT_EQ(panel.LeftButton->text(), "&OK"); // the design captions until the panel opens
    EXPECT_EQ(panel.RightButton->text(), "&Cancel");
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel.RightButton->nextInFocusChain(), panel.LeftButton);
    EXPECT_TRUE(panel.LeftButton->isDefault());
}

TEST(OKCancelControl, TakesItsCaptionsWhenItOpensAfterTheOwnersOpening)
{
    struct Case {
        const char* what;
        std::function<void(OKCancelControl&)> before; // before the panel opens
        std::function<void(OKCancelControl&)> opening; // the owner's handler, or none
        std::function<void(OKCancelControl&)> after;  // once it has opened
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"no handler", nullptr, nullptr, nullptr, "OK", "Cancel"},
        {"set in Opening", nullptr, [](OKCancelControl& p) { p.ActionButtonText = "Download"; }, nullptr, "Download",
         "Cancel"},
        {"set before", [](OKCancelControl& p) { p.CancelButtonText = "Later"; }, nullptr, nullptr, "OK", "Later"},
        {"Opening overrides", [](OKCancelControl& p) { p.ActionButtonText = "Go"; },
         [](OKCancelControl& p) { p.ActionButtonText = "Download"; }, nullptr, "Download", "Cancel"},
        {"changed later", nullptr, nullptr,
         [](OKCancelControl& p) {
             // By now the panel is open. New captions and a second Open() must change nothing: the
             // buttons keep "OK" and "Cancel", and Opening still counts one.
             p.ActionButtonText = "Later";
             p.CancelButtonText = "Never";
             p.Open();
         },
         "OK", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OKCancelControl panel;
        int openings = 0;
        QObject::connect(&panel, &OKCancelControl::Opening, [&](OKCancelControl* raiser) {
            EXPECT_EQ(raiser, &panel);
            ++openings;
            // A nullptr row gives an empty std::function, and calling that would throw, hence the
            // check here and around the other two steps.
            if (c.opening)
                c.opening(*raiser);
        });
        if (c.before)
            c.before(panel);
        panel.Open();
        if (c.after)
            c.after(panel);
        EXPECT_EQ(panel.LeftButton->text(), c.left);
        EXPECT_EQ(panel.RightButton->text(), c.right);
        EXPECT_EQ(openings, 1);
    }
}

TEST(OKCancelControl, OpensWhenShownUnopened)
{
    Owner owner;
    owner.panel->ActionButtonText = "Download";
    owner.show();
    EXPECT_TRUE(owner.panel->IsOpen());
    EXPECT_EQ(owner.panel->LeftButton->text(), "Download");
}

TEST(OKCancelControl, ActionButtonEnabledIsTheLeftButtonsState)
{
    OKCancelControl panel;
    EXPECT_TRUE(panel.ActionButtonEnabled());
    panel.setActionButtonEnabled(false);
    EXPECT_FALSE(panel.LeftButton->isEnabled());
    EXPECT_TRUE(panel.RightButton->isEnabled());
    // Set on the button itself, past the panel: the getter has to follow the button, not a copy of
    // its own.
    panel.LeftButton->setEnabled(true);
    EXPECT_TRUE(panel.ActionButtonEnabled());
}

// Enter is the action button's and Escape the cancel button's, wherever the window's focus is.
TEST(OKCancelControl, EnterAndEscapePressTheButtons)
{
    struct Case {
        const char* what;
        Qt::Key key;
        bool actionEnabled;
        bool focusOnCancel;
        int oks;
        int cancels;
    };
    // With focus on the cancel button, a QDialog would normally let Enter press that auto-default
    // button; the third row expects the action button all the same.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, true, false, 1, 0},
        {"keypad Enter", Qt::Key_Enter, true, false, 1, 0},
        {"Enter on the cancel button", Qt::Key_Return, true, true, 1, 0},
        {"Enter, action disabled", Qt::Key_Return, false, false, 0, 0},
        {"Escape", Qt::Key_Escape, true, false, 0, 1},
        {"Escape, action disabled", Qt::Key_Escape, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner owner;
        owner.panel->setActionButtonEnabled(c.actionEnabled);
        QSignalSpy oks(owner.panel, &OKCancelControl::OKAction);
        QSignalSpy cancels(owner.panel, &OKCancelControl::CancelAction);
        owner.show();
        if (c.focusOnCancel)
            owner.panel->RightButton->setFocus();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &owner.window, c.key);
        EXPECT_EQ(oks.size(), c.oks);
        EXPECT_EQ(cancels.size(), c.cancels);
        // A QDialog hides itself on an Escape that reaches it, so a visible window shows that the
        // panel kept the key.
        EXPECT_TRUE(owner.window.isVisible()); // the owner decides what the keys close
    }
}

TEST(OKCancelControl, ClicksRaiseTheirEventsAndAnUnhandledOneDoesNothing)
{
    Owner owner;
    owner.show();
    QSignalSpy oks(owner.panel, &OKCancelControl::OKAction);
    QTest::mouseClick(owner.panel->LeftButton, Qt::LeftButton);
    // Fatal, because the next line indexes the first recorded signal.
    ASSERT_EQ(oks.size(), 1);
    EXPECT_EQ(oks[0][0].value<OKCancelControl*>(), owner.panel);
    // Nobody listens to the cancel button.
    QTest::mouseClick(owner.panel->RightButton, Qt::LeftButton);
    EXPECT_TRUE(owner.window.isVisible());
}

// The panel has no background of its own: between and around the buttons the owner shows.
TEST(OKCancelControl, ShowsTheOwnersBackgroundAroundItsButtons)
{
    Owner owner;
    QPalette palette = owner.window.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    owner.window.setPalette(palette);
    owner.window.setAutoFillBackground(true);
    owner.show();
    const QImage picture = owner.window.grab().toImage();
    const QPoint origin = owner.panel->pos();
    // Points relative to the panel, outside both buttons: (106, 24), for one, lies in the gap
    // between x = 100 and 112. The point checked last, (60, 24), is the left button's centre.
    for (const QPoint at : {QPoint(5, 5), QPoint(106, 24), QPoint(206, 48), QPoint(10, 40)})
        EXPECT_EQ(picture.pixelColor(origin + at), QColor(200, 30, 40)) << at.x() << "," << at.y();
    // The buttons themselves are drawn over it.
    EXPECT_NE(picture.pixelColor(origin + QPoint(60, 24)), QColor(200, 30, 40));
}

} // namespace
