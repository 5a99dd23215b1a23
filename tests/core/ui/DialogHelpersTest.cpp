#include "core/ui/DialogHelpers.h"

#include "MessageBoxAnswer.h"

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

TEST(FontArrayTest, SkipsVerticalVariantsAndSorts)
{
    EXPECT_EQ(core::ui::FontArrayFrom({"Verdana", "@MS Gothic", "arial", "Me@Font", "Courier", "Courier"}),
              QStringList({"arial", "Courier", "Courier", "Me@Font", "Verdana"}));
    EXPECT_TRUE(core::ui::FontArrayFrom({}).isEmpty());
}

} // namespace
