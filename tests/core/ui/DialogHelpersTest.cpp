#include "core/ui/DialogHelpers.h"
#include "core/ui/Prompts.h"

#include "MessageBoxAnswer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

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
