// The spacing rules of the global hot keys, through the fake keyboard.
#include "mainwindow/HotKeys.h"
#include "platform/fake/FakeKeyboard.h"

#include <gtest/gtest.h>

namespace {

using Chord = HotKeys::Chord;

// One poll of the keyboard and the chord it should give.
struct Sample {
    const char* keys; // the letter keys held beside the chord
    qint64 ticks;
    Chord expected;
};

class HotKeysTest : public ::testing::Test {
protected:
    // Sets the letters afresh on each call, so none stays held from the sample before. The
    // modifiers are left as the test put them.
    Chord poll(const char* letters, qint64 ticks)
    {
        for (char c = 'A'; c <= 'Z'; ++c)
            keyboard.hold(c, false);
        for (const char* c = letters; *c; ++c)
            keyboard.hold(*c);
        // Poll gets the panic setting as a question it may or may not ask; counting the calls lets
        // a test see when it was asked.
        return hotKeys.Poll(keyboard, ticks, [this] {
            ++panicQuestions;
            return panicEnabled;
        });
    }

    // The samples share one HotKeys, which remembers when it last fired, so they must stand in
    // order of time.
    void run(const std::vector<Sample>& samples)
    {
        for (const Sample& s : samples)
            EXPECT_EQ(poll(s.keys, s.ticks), s.expected) << s.keys << " at tick " << s.ticks;
    }

    platform::FakeKeyboard keyboard;
    HotKeys hotKeys;
    bool panicEnabled = true;
    int panicQuestions = 0;
};

// Samples that fire nothing must not restart the wait: had the one at 1500 done so, 1501 would be
// one tick later and give None.
TEST_F(HotKeysTest, AHeldPanicChordFiresOnceIn500Ticks)
{
    keyboard.holdChord();
    run({{"Z", 1000, Chord::Panic},
         {"Z", 1001, Chord::None},
         {"Z", 1500, Chord::None}, // exactly 500 ticks later: not yet
         {"Z", 1501, Chord::Panic}});
    EXPECT_EQ(hotKeys.lastPanic, 1501);
}

// The step at 100 blocks 110, which is exactly 10 ticks later, and lets 111 through at 11.
TEST_F(HotKeysTest, NextCharacterStepsMoreThanTenTicksApart)
{
    keyboard.holdChord();
    run({{"X", 100, Chord::NextCharacter},
         {"X", 105, Chord::None},
         {"X", 110, Chord::None},
         {"X", 111, Chord::NextCharacter}});
    EXPECT_EQ(hotKeys.lastNextChar, 111);
}

TEST_F(HotKeysTest, NextCharacterOnlyOnASampleWherePanicDidNotFire)
{
    keyboard.holdChord();
    run({{"ZX", 1000, Chord::Panic},         // the panic wins
         {"ZX", 1100, Chord::NextCharacter}, // within 500 ticks of it: characters switch
         {"ZX", 1101, Chord::None}});
    // At 2000 the last panic is 1000 ticks old and would be due again, so only the setting holds
    // it back and lets X act.
    panicEnabled = false;
    EXPECT_EQ(poll("ZX", 2000), Chord::NextCharacter);
    EXPECT_EQ(poll("Z", 3000), Chord::None);
}

TEST_F(HotKeysTest, EveryModifierMustBeHeld)
{
    const struct {
        bool shift, control, alt;
    } partial[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, false}};
    // Z and X are both held, so a missing modifier is all that can stop a chord.
    for (const auto& p : partial) {
        keyboard.shift = p.shift;
        keyboard.control = p.control;
        keyboard.alt = p.alt;
        EXPECT_EQ(poll("ZX", 5000), Chord::None);
    }
    EXPECT_EQ(panicQuestions, 0) << "the setting is read only while the chord is held";
    keyboard.holdChord();
    EXPECT_EQ(poll("", 5000), Chord::None);
    EXPECT_EQ(panicQuestions, 1) << "read whatever the fourth key";
}

TEST(FakeKeyboardTest, LettersAreHeldWhateverTheirCase)
{
    platform::FakeKeyboard keyboard;
    // Held in lower case and asked for in both, so the fake must treat the two cases as one key.
    keyboard.hold('z');
    EXPECT_TRUE(keyboard.keyDown('Z'));
    EXPECT_TRUE(keyboard.keyDown('z'));
    EXPECT_FALSE(keyboard.keyDown('X'));
}

} // namespace
