#include "core/ui/DialogHelpers.h"
#include "core/ui/Prompts.h"

#include "platform/Services.h"
#include "platform/fake/FakeOwnWindows.h"

#include "MessageBoxAnswer.h"
#include "WaitingDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(AskYesNoTest, KeysAnswerAndTheBoxShowsTitleAndIcon)
{
    struct Case {
        int key;
        const char* title;
        bool stopIcon;
        bool answer;
        const char* shownTitle;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {Qt::Key_Escape, "", false, false, "Corvandel", QMessageBox::Question},
        {Qt::Key_Return, "", false, true, "Corvandel", QMessageBox::Question},
        {Qt::Key_Return, "   ", true, true, "   ", QMessageBox::Critical},
        {Qt::Key_Escape, "Resource Error", true, false, "Resource Error", QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        MessageBoxAnswer answer(c.key);
        EXPECT_EQ(core::ui::AskYesNo("Go on?", c.title, c.stopIcon), c.answer);
        ASSERT_EQ(answer.seen.size(), 1);
        EXPECT_EQ(answer.seen[0].title, c.shownTitle);
        EXPECT_EQ(answer.seen[0].text, "Go on?");
        EXPECT_EQ(answer.seen[0].icon, c.icon);
        EXPECT_EQ(answer.seen[0].defaultButton, "Yes");
    }
}

// A window's box is its window's, also when asked from a control inside it; should the window
// go while the box is open, the box goes with it and the question reads as No.
TEST(AskYesNoTest, AWindowsBoxBelongsToItAndGoesWithIt)
{
    auto* window = new QWidget;
    auto* field = new QLineEdit(window);
    window->show();
    {
        MessageBoxAnswer answer(Qt::Key_Return);
        EXPECT_TRUE(core::ui::AskYesNo("Go on?", "", false, false, field));
        core::ui::ShowMessage("Done.", field);
        ASSERT_EQ(answer.seen.size(), 2);
        EXPECT_EQ(answer.seen[0].window, window);
        EXPECT_EQ(answer.seen[1].window, window);
    }
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() && window) {
            delete window;
            window = nullptr;
        }
    });
    closer.start(5);
    EXPECT_FALSE(core::ui::AskYesNo("Still there?", "", false, false, field));
    EXPECT_EQ(window, nullptr);
}

TEST(FontArrayTest, SkipsVerticalVariantsAndSorts)
{
    EXPECT_EQ(core::ui::FontArrayFrom({"Verdana", "@MS Gothic", "arial", "Me@Font", "Courier", "Courier"}),
              QStringList({"arial", "Courier", "Courier", "Me@Font", "Verdana"}));
    EXPECT_TRUE(core::ui::FontArrayFrom({}).isEmpty());
}

} // namespace

// A notice the program opens by itself (a group server's message) is shown without taking the
// keyboard and holds the program's other windows until it is answered, as a modal one does: a
// click there goes nowhere. A question asked meanwhile takes its answer, and the window takes
// clicks again once the notice is answered. On the X server: tests/x11/BackgroundWindowsTest.
TEST(NoticeOpeningTest, ANoticeOfTheProgramsOwnHoldsTheOtherWindowsUntilItIsAnswered)
{
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
    QWidget window;
    auto* button = new QPushButton("Map", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();

    bool asked = false;
    QPointer<QMessageBox> notice;
    QTimer::singleShot(20, [&] {
        notice = qobject_cast<QMessageBox*>(WaitingDialog());
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->isModal()) << "a modal box takes the keyboard as it opens";
        EXPECT_EQ(windows->state(*notice).shownWithoutActivating, 1);
        EXPECT_EQ(notice->parentWidget(), &window);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 0) << "held while the notice waits";
        MessageBoxAnswer answer(Qt::Key_Return);
        asked = core::ui::AskYesNo("Go on?", "", false);
        QTest::keyClick(notice, Qt::Key_Return);
    });
    core::ui::ShowMessage("Message from server:\nnoon", &window, core::ui::NoticeOpening::ByItself);
    EXPECT_TRUE(asked) << "the question asked meanwhile was answered";
    EXPECT_FALSE(notice) << "answered and gone";
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A notice stands above a window of the program that stays on top (a top-most main window, the
// boat window), so that it does not open under it; with none on top it is a normal window.
TEST(NoticeOpeningTest, ANoticeStaysOnTopWhileAWindowOfTheProgramDoes)
{
    QWidget window;
    window.show();
    for (const bool onTop : {false, true}) {
        window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        window.show();
        QMessageBox notice;
        core::ui::PlaceAboveOwnWindows(notice);
        EXPECT_EQ(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    }
}

// Over a modal window (File > About) a notice of the program's own still leaves the keyboard
// where it is: it stands over the modal window, so that Qt does not hold it as it holds the
// program's other windows, and it holds the modal window itself until it is answered.
TEST(NoticeOpeningTest, OverAModalWindowANoticeOfTheProgramsOwnStandsOverItAndHoldsIt)
{
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
    QWidget main;
    main.show();
    QDialog modal(&main);
    auto* close = new QPushButton("Close", &modal);
    QObject::connect(close, &QPushButton::clicked, &modal, &QDialog::accept);
    // Clicks as the window system brings them, which Qt holds from windows a modal one blocks.
    const auto click = [](QWidget& button) {
        QWidget* window = button.window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button.mapTo(window, button.rect().center()));
    };

    bool answered = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [&] {
            QMessageBox* notice = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && qobject_cast<QMessageBox*>(window))
                    notice = static_cast<QMessageBox*>(window);
            ASSERT_TRUE(notice);
            EXPECT_FALSE(notice->isModal()) << "a modal box takes the keyboard as it opens";
            EXPECT_EQ(windows->state(*notice).shownWithoutActivating, 1);
            EXPECT_EQ(notice->windowHandle()->transientParent(), modal.windowHandle()) << "over the modal window";
            click(*close);
            EXPECT_TRUE(modal.isVisible()) << "the modal window is held while the notice waits";
            click(*notice->button(QMessageBox::Ok));
        });
        // Should it stay unanswered, the test ends all the same.
        QTimer::singleShot(3000, [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(window))
                    window->close();
        });
        core::ui::ShowMessage("Message from server:\nnoon", &main, core::ui::NoticeOpening::ByItself);
        answered = modal.isVisible();
        click(*close);
    });
    modal.exec();
    EXPECT_TRUE(answered) << "answered by a click on its OK while the modal window waited";
    EXPECT_FALSE(modal.isVisible()) << "the modal window takes clicks again once the notice is answered";
}
