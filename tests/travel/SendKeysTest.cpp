// Key strings typed into the simulated desktop, which records the key events of the window in
// front.
#include "KeyEventText.h"

#include "core/app/RuntimeException.h"
#include "platform/Services.h"
#include "platform/SimulatedDesktop.h"
#include "travel/VB.h"

#include <gtest/gtest.h>

namespace {

using platform::SimulatedDesktop;

// A desktop of its own with one window in front, which records what is typed.
struct Typist {
    Typist()
    {
        window = desktop->addWindow("Notepad", "Typist");
        desktop->setForegroundWindow(window);
    }
    QString typed() const { return KeyEventText(desktop->keyEvents(window)); }

    platform::ScopedService<platform::Desktop, SimulatedDesktop> desktop;
    platform::WindowHandle window = 0;
};

class SendKeysTest : public ::testing::Test, protected Typist {};

TEST_F(SendKeysTest, KeyStringsBecomeKeyEventsAndLeaveNoModifierDown)
{
    const struct {
        const char* keys;
        const char* events;
    } cases[] = {
        {"abc~", "A B C Enter"},
        {"a b", "A Space B"},
        {"+a", "+Shift A -Shift"},
        {"A", "+Shift A -Shift"},
        {"+(abc)", "+Shift A B C -Shift"},
        {"^a", "+Ctrl A -Ctrl"},
        {"%{F4}", "+Alt F4 -Alt"},
        {"{TAB 3}", "Tab Tab Tab"},
        {"{+}", "+Shift BB -Shift"},
        {"{{}", "+Shift DB -Shift"},
        {"{}}", "+Shift DD -Shift"},
        {"{(}{)}{[}{]}", "+Shift 9 -Shift +Shift 0 -Shift DB DD"},
        {"{^}{%}{~}", "+Shift 6 -Shift +Shift 5 -Shift +Shift C0 -Shift"},
        // Braced names and the characters of the same key.
        {"{ENTER}", "Enter"},
        {"~", "Enter"},
        {"{BS}", "Bksp"},
        {"{BKSP}", "Bksp"},
        {"{BACKSPACE}", "Bksp"},
        {"{bs}{Tab}{f4}", "Bksp Tab F4"},
        // The count: the second field's leading number, at least 1, its fraction dropped.
        {"{TAB 0}", "Tab"},
        {"{TAB -2}", "Tab"},
        {"{TAB x}", "Tab"},
        {"{TAB}", "Tab"},
        {"{TAB 2.9}", "Tab Tab"},
        {"{TAB 3 9}", "Tab Tab Tab"},
        {"{TAB  3}", "Tab"},
        {"{F16}", "F16"},
        {"{F17}", "+Shift F -Shift"},
        // Modifiers.
        {"++a", "+Shift A -Shift"},
        {"+{TAB}", "+Shift Tab -Shift"},
        {"+~", "+Shift Enter -Shift"},
        {"+(Ab)", "+Shift A B -Shift"},
        {"(+a)b", "+Shift A -Shift B"},
        {"^+a", "+Ctrl +Shift A -Ctrl -Shift"},
        // Groups and stops.
        {"((a)b)", "A B"},
        {"a)b", "A"},
        {"abc{x", "A B C"},
        {"a}b", "A"},
        {"a{ x}b", "A"},
        // Modifiers left held by the string itself are let up at its end.
        {"a^", "A +Ctrl -Ctrl"},
        {"+", "+Shift -Shift"},
        {"(+a", "+Shift A -Shift"},
        {"%)b", "+Alt -Alt"},
        {"+(a{ }b)", "+Shift A -Shift"},
        // A character no key types after the string stopped is never looked for.
        {"a)é", "A"},
        {"ab{ }é", "A B"},
    };
    for (const auto& c : cases) {
        Typist row;
        VB::SendKeys(QString::fromUtf8(c.keys));
        const auto events = row.desktop->keyEvents(row.window);
        EXPECT_EQ(KeyEventText(events), QString::fromLatin1(c.events)) << c.keys;
        EXPECT_EQ(ModifiersLeftDown(events), QStringList()) << c.keys;
    }
}

// Every key is looked up before the first goes: a string with a character no key of the
// layout types is typed not at all, and which characters those are is told, each once.
TEST_F(SendKeysTest, AStringWithACharacterNoKeyTypesTypesNothing)
{
    const struct {
        const char* keys;
        const char* keyless;
    } cases[] = {
        {"aéb", "é"},
        {"{é}x", "é"},
        {"{é 3}x", "é"},
        {"+(aé)b~", "é"},
        {"a\xF0\x9F\x97\xBA" "b", "\xF0\x9F\x97\xBA"},
        {"é€aé~€", "é€"},
    };
    for (const auto& c : cases) {
        Typist row;
        const QString keys = QString::fromUtf8(c.keys);
        EXPECT_EQ(VB::UntypableCharacters(keys), QString::fromUtf8(c.keyless)) << c.keys;
        EXPECT_FALSE(VB::SendKeys(keys)) << c.keys;
        EXPECT_EQ(row.typed(), "") << c.keys;
    }
    EXPECT_EQ(VB::UntypableCharacters("+(ab)~{TAB}"), "");
    EXPECT_TRUE(VB::SendKeys("+(ab)~{TAB}"));
}

TEST_F(SendKeysTest, KeysGoToTheWindowInFrontElseToTheDesktop)
{
    const auto other = desktop->addWindow("Notepad", "Other");
    VB::SendKeys("a");
    desktop->setForegroundWindow(other);
    VB::SendKeys("b");
    desktop->setForegroundWindow(0);
    VB::SendKeys("c");
    EXPECT_EQ(typed(), "A");
    EXPECT_EQ(KeyEventText(desktop->keyEvents(other)), "B");
    EXPECT_EQ(KeyEventText(desktop->keyEvents(0)), "C");
}

TEST_F(SendKeysTest, TheKeyMapHoldsTheFiftyNamesAndIsBuiltOnce)
{
    VB::KeyMap map{{"TAB", 1}, {"OTHER", 2}};
    VB::FillKeyMap(&map);
    EXPECT_EQ(map.size(), 51);
    EXPECT_EQ(map.value("OTHER"), 2);
    const struct {
        const char* name;
        qint64 code;
    } entries[] = {{"BACKSPACE", 8}, {"BREAK", 3},   {"CAPSLOCK", 20}, {"DEL", 46},   {"HELP", 47},
                   {"INS", 45},      {"NUMLOCK", 144}, {"PGDN", 34},   {"PRTSC", 44}, {"SCROLLLOCK", 145},
                   {"TAB", 9},       {"F1", 112},    {"F16", 127},     {"+", 0x1BB},  {"~", 0x1C0},
                   {"[", 0xDB},      {"}", 0x1DD}};
    for (const auto& e : entries)
        EXPECT_EQ(map.value(e.name, -99), e.code) << e.name;
    EXPECT_FALSE(map.contains("F17"));
    EXPECT_THROW(VB::FillKeyMap(nullptr), core::app::RuntimeException);

    VB::SendKeys("a");
    VB::SendKeys("{TAB}");
    EXPECT_EQ(VB::KeyMapBuilds(), 1);
}

// What a desktop without one of the user32 functions does: the routine raises, naming it, and
// nothing it held stays down.
TEST_F(SendKeysTest, AMissingFunctionRaisesNamingItAndLetsHeldKeysUp)
{
    const auto raisedText = [](const auto& call) {
        try {
            call();
        } catch (const core::app::RuntimeException& e) {
            return e.message();
        }
        return QStringLiteral("nothing raised");
    };
    VB::SendKeys("a"); // the key map is there already

    desktop->setOffered("VkKeyScanA", false);
    EXPECT_EQ(raisedText([] { VB::SendKeys("+ab"); }), "VkKeyScanA: function not found in User32");
    EXPECT_EQ(typed(), "A") << "the keys are looked up before the first goes";
    desktop->setOffered("VkKeyScanA", true);

    desktop->setOffered("keybd_event", false);
    EXPECT_EQ(raisedText([] { VB::SendKeys("x"); }), "keybd_event: function not found in User32");
    desktop->setOffered("keybd_event", true);

    desktop->setOffered("SetForegroundWindow", false);
    EXPECT_EQ(raisedText([&] { VB::AppActivateByHandle(window); }), "SetForegroundWindow: function not found in User32");
    EXPECT_FALSE(VB::AppActivateByHandle(0)) << "0 asks for nothing";
    desktop->setOffered("SetForegroundWindow", true);

    // Without FindWindowW the 8-bit search finds the same window; without either it raises.
    const auto w = desktop->addWindow("Any", "Karte");
    desktop->setOffered("FindWindowW", false);
    EXPECT_TRUE(VB::AppActivate("karte"));
    EXPECT_EQ(desktop->foregroundWindow(), w);
    desktop->setOffered("FindWindowA", false);
    EXPECT_EQ(raisedText([] { VB::AppActivate("Karte"); }), "FindWindowA: function not found in User32");
}

TEST_F(SendKeysTest, AppActivateFindsAWholeTitleOfAnyClassAndSaysWhetherItCameToTheFront)
{
    const auto console = desktop->addWindow("ConsoleWindowClass", "C:\\windows\\system32\\cmd.exe");
    EXPECT_FALSE(VB::AppActivate("C:\\windows\\system32"));
    EXPECT_EQ(desktop->foregroundWindow(), window);
    EXPECT_TRUE(VB::AppActivate("c:\\WINDOWS\\system32\\cmd.exe"));
    EXPECT_EQ(desktop->foregroundWindow(), console);

    desktop->setRefusesForeground(window, true);
    EXPECT_FALSE(VB::AppActivate("Typist"));
    EXPECT_FALSE(VB::AppActivateByHandle(window));
    EXPECT_EQ(desktop->foregroundWindow(), console);
}

TEST(ScanKeyTest, ASCIIToScanKeyReadsTheFirstCharacterOnTheUSLayout)
{
    platform::ScopedService<platform::Desktop, SimulatedDesktop> desktop;
    const struct {
        const char* text;
        qint64 code;
    } cases[] = {{"a", 0x41},  {"A", 0x141}, {"/", 0xBF},  {"?", 0x1BF}, {"+", 0x1BB}, {"~", 0x1C0},
                 {"{", 0x1DB}, {"}", 0x1DD}, {"(", 0x139}, {"é", -1},    {"abc", 0x41}, {"", 0},
                 {" ", 0x20},  {"7", 0x37},  {"\\", 0xDC}, {"\"", 0x1DE}, {"\t", 0x09}, {"\x01", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(VB::ASCIIToScanKey(QString::fromUtf8(c.text)), c.code) << c.text;
}

} // namespace
