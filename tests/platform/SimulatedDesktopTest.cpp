/*
 * Checks the simulated desktop's windows, the messages sent between threads, its atoms and the key
 * events it keeps. A window belongs to the thread that made it, and a message from another thread
 * is answered only when the owner takes it: while waiting for messages, while sending one itself,
 * or in its event loop. Answerer supplies such an owner and can be told to stop answering, which
 * the tests use for round trips, nested calls, timeouts and windows closed during a send.
 */
#include "platform/SimulatedDesktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using namespace platform;

constexpr std::uint32_t Ask = 0x8001;    // the answerer's procedure calls back the asker's window
constexpr std::uint32_t Echo = 0x8002;   // answered with wParam + 1

// Procedures are plain functions, as user32's are; the tests reach their state through these.
SimulatedDesktop* gDesktop = nullptr;
// These two are atomic because the procedures use them on an answerer's thread while the test's
// own thread sets or reads them.
std::atomic<WindowHandle> gAskerWindow{0};
std::atomic<int> gCallbacks{0};

// Adding 1 proves that the procedure really ran, since the default procedure answers Echo with 0.
std::int64_t echoProcedure(WindowHandle, std::uint32_t message, std::int64_t wParam, std::int64_t)
{
    return message == Echo ? wParam + 1 : 0;
}

std::int64_t callingBackProcedure(WindowHandle window, std::uint32_t message, std::int64_t wParam, std::int64_t lParam)
{
    // This blocks the answerer's thread until the asker's window has answered. The asker is itself
    // blocked in its send, so the call ends in time only because a waiting sender serves its own
    // windows.
    if (message == Ask)
        return gDesktop->sendMessage(gAskerWindow, Echo, wParam, 0, 5000).result * 10;
    return echoProcedure(window, message, wParam, lParam);
}

// Counts every message, whatever its number, and answers with the new count: the first gives 1,
// the second 2.
std::int64_t countingProcedure(WindowHandle, std::uint32_t, std::int64_t, std::int64_t)
{
    return ++gCallbacks;
}

// A thread that owns windows and answers their messages until it is told to end.
class Answerer {
public:
    // Returns only when the thread has made its window and installed the procedure, so a test can
    // send at once. The window has to be made inside the thread, or the test's thread would own it
    // and answer. The desktop must outlive this object.
    explicit Answerer(SimulatedDesktop& desktop, WindowProcedure procedure) : mDesktop(desktop)
    {
        std::promise<WindowHandle> made;
        mThread = std::thread([&, procedure] {
            const WindowHandle w = mDesktop.createWindow("Answerer", "Answers");
            mDesktop.setWindowProcedure(w, procedure);
            made.set_value(w);
            // Waits are kept short so that a change of mEnd or mAnswering is noticed soon.
            while (!mEnd) {
                if (mAnswering) {
                    // Cleared before the thread waits for messages and set only in a round that
                    // does not, so a true mIdle means no message is being taken.
                    mIdle = false;
                    mDesktop.waitForSentMessages(2);
                } else {
                    mIdle = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
        window = made.get_future().get();
    }
    ~Answerer()
    {
        // The flag has to come before the join, which would otherwise wait for a loop that never
        // ends.
        mEnd = true;
        mThread.join();
    }

    /// Waits (a while at most) until the thread has seen mAnswering off and left its last wait
    /// for messages, so none sent from now on is answered.
    bool waitUntilIdle() const
    {
        // Gives up after 5000 sleeps of 1 ms, about five seconds. Callers must turn mAnswering off
        // first, and must check the result.
        for (int i = 0; i < 5000 && !mIdle; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return mIdle;
    }

    WindowHandle window = 0;
    std::atomic<bool> mAnswering{true};

private:
    SimulatedDesktop& mDesktop;
    std::atomic<bool> mEnd{false};
    std::atomic<bool> mIdle{false};
    std::thread mThread;
};

class SimulatedDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test has a fixture and a desktop of its own, so the pointer and the count must be
        // set anew.
        gDesktop = &desktop;
        gCallbacks = 0;
    }
    SimulatedDesktop desktop;
};

TEST_F(SimulatedDesktopTest, WindowsAreFoundByClassAndTitleFrontToBack)
{
    // The latest window is in front, so the order is newer, other, older. Class and title both
    // match in any case, and the search by title passes over other.
    const WindowHandle older = desktop.addWindow("UOASSIST-TP-MSG-WND", "UOASSIST-TP-MSG-WND");
    const WindowHandle other = desktop.addWindow("UOASSIST-TP-MSG-WND", "Something else");
    const WindowHandle newer = desktop.addWindow("uoassist-tp-msg-wnd", "UOAssist-TP-Msg-Wnd");
    EXPECT_EQ(desktop.findWindow("UOASSIST-TP-MSG-WND"), newer);
    EXPECT_EQ(desktop.findWindow("UOASSIST-TP-MSG-WND", newer), other);
    EXPECT_EQ(desktop.findWindowTitled("UOASSIST-TP-MSG-WND", "UOASSIST-TP-MSG-WND"), newer);
    EXPECT_EQ(desktop.findWindowTitled("UOASSIST-TP-MSG-WND", "UOASSIST-TP-MSG-WND", newer), older);
    EXPECT_EQ(desktop.findWindowTitled("UOASSIST-TP-MSG-WND", "UOASSIST-TP-MSG-WND", older), 0);

    EXPECT_TRUE(desktop.isWindow(other));
    desktop.destroyWindow(other);
    EXPECT_FALSE(desktop.isWindow(other));
    EXPECT_EQ(desktop.findWindow("UOASSIST-TP-MSG-WND", newer), older);

    // Handles are never given twice, also by another desktop.
    SimulatedDesktop second;
    EXPECT_GT(second.addWindow("X", "Y"), newer);

    EXPECT_EQ(desktop.foregroundWindow(), 0);
    desktop.setForegroundWindow(newer);
    EXPECT_EQ(desktop.foregroundWindow(), newer);
    // Closing the foreground window leaves none in front; older does not move up.
    desktop.destroyWindow(newer);
    EXPECT_EQ(desktop.foregroundWindow(), 0);
}

TEST_F(SimulatedDesktopTest, AReplacedProcedureHandsBackThePreviousOne)
{
    const WindowHandle w = desktop.createWindow("Hidden", "Hidden");
    EXPECT_EQ(desktop.sendMessage(w, Echo, 1, 0, 100).result, 0); // the default procedure
    EXPECT_EQ(desktop.setWindowProcedure(w, &echoProcedure), &SimulatedDesktop::defaultProcedure);
    EXPECT_EQ(desktop.setWindowProcedure(w, &countingProcedure), &echoProcedure);
    // Runs the procedure it is given and not the installed one: countingProcedure is in place by
    // now, yet 41 comes back as 42.
    EXPECT_EQ(desktop.callWindowProcedure(&echoProcedure, w, Echo, 41, 0), 42);

    // An offset of 1000 makes a handle this desktop never gave out.
    EXPECT_EQ(desktop.setWindowProcedure(w + 1000, &echoProcedure), nullptr);
    EXPECT_EQ(desktop.lastError(), DesktopError::InvalidWindowHandle);
    const SendOutcome none = desktop.sendMessage(w + 1000, Echo, 1, 0, 100);
    EXPECT_EQ(none.status, SendStatus::NoWindow);
}

TEST_F(SimulatedDesktopTest, AMessageToAnotherThreadWaitsForItsAnswer)
{
    Answerer answerer(desktop, &echoProcedure);
    // 5000 is the longest wait in milliseconds; the send returns as soon as the answer is there.
    const SendOutcome outcome = desktop.sendMessage(answerer.window, Echo, 6, 0, 5000);
    EXPECT_EQ(outcome.status, SendStatus::Answered);
    EXPECT_EQ(outcome.result, 7);
}

TEST_F(SimulatedDesktopTest, WhileItWaitsTheSenderAnswersMessagesToItsOwnWindows)
{
    // Made on this thread because this is the thread that will be waiting in sendMessage when the
    // answerer calls back.
    gAskerWindow = desktop.createWindow("Asker", "Asks");
    desktop.setWindowProcedure(gAskerWindow, &echoProcedure);
    Answerer answerer(desktop, &callingBackProcedure);
    // The answerer asks the asker's window (echo 5 + 1) before it answers (times 10).
    EXPECT_EQ(desktop.sendMessage(answerer.window, Ask, 5, 0, 5000).result, 60);
}

TEST_F(SimulatedDesktopTest, AThreadThatDoesNotAnswerTimesOutOnceAndThenCountsAsHung)
{
    Answerer answerer(desktop, &countingProcedure);
    answerer.mAnswering = false;
    // Turning the flag off is not enough: the thread may still be in its last wait and answer the
    // message that is meant to time out.
    ASSERT_TRUE(answerer.waitUntilIdle());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(desktop.sendMessage(answerer.window, Echo, 1, 0, 50).status, SendStatus::TimedOut);
    // The limit is 50 ms; the 5 ms less allow for the coarseness of timers.
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(desktop.lastError(), DesktopError::Timeout);
    clock.restart();
    // The thread now counts as hung, so this send fails without using its 5000 ms, which the limit
    // of one second below makes visible.
    EXPECT_EQ(desktop.sendMessage(answerer.window, Echo, 1, 0, 5000).status, SendStatus::TimedOut);
    EXPECT_LT(clock.elapsed(), 1000);

    // Answering again, it takes the message it left (late) and answers new ones.
    answerer.mAnswering = true;
    for (int i = 0; i < 1000 && gCallbacks == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Exactly one: the message whose sender gave up is still delivered, while the one refused at
    // once left nothing behind.
    EXPECT_EQ(gCallbacks, 1);
    EXPECT_EQ(desktop.sendMessage(answerer.window, Echo, 1, 0, 5000).result, 2);
    EXPECT_EQ(gCallbacks, 2);
}

TEST_F(SimulatedDesktopTest, ClosingAWindowReleasesTheSendersWaitingForIt)
{
    Answerer answerer(desktop, &countingProcedure);
    answerer.mAnswering = false;
    ASSERT_TRUE(answerer.waitUntilIdle());
    // The sender owns a window of its own, answered only from inside its send: once that
    // window has answered, the sender certainly waits for the answerer.
    std::promise<WindowHandle> own;
    std::promise<SendOutcome> sent;
    std::thread sender([&] {
        const WindowHandle mine = desktop.createWindow("Sender", "Sends");
        desktop.setWindowProcedure(mine, &echoProcedure);
        own.set_value(mine);
        sent.set_value(desktop.sendMessage(answerer.window, Echo, 0, 0, 20000));
    });
    // The sender gives out its handle before it sends, so this message may wait a moment, but it
    // can be answered only once the sender is inside its own send.
    EXPECT_EQ(desktop.sendMessage(own.get_future().get(), Echo, 1, 0, 20000).result, 2);
    desktop.destroyWindow(answerer.window);
    // Not released, it would time out, 20 s later.
    EXPECT_EQ(sent.get_future().get().status, SendStatus::NoWindow);
    sender.join();
    // The message went with the window and never reached the procedure.
    EXPECT_EQ(gCallbacks, 0);
}

TEST_F(SimulatedDesktopTest, AMessageFromAnotherThreadReachesTheUiThreadThroughItsEventLoop)
{
    const WindowHandle w = desktop.createWindow("Hidden", "Hidden");
    desktop.setWindowProcedure(w, &countingProcedure);
    std::promise<SendOutcome> sent;
    std::thread sender([&] { sent.set_value(desktop.sendMessage(w, Echo, 0, 0, 5000)); });
    auto outcome = sent.get_future();
    // This thread owns the window, so it must keep its event loop turning. Simply blocking on the
    // future would leave the message unanswered until its 5000 ms ran out.
    while (outcome.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    sender.join();
    EXPECT_EQ(outcome.get().result, 1);
}

TEST_F(SimulatedDesktopTest, AtomsCountTheirUsesAndRefuseLongTexts)
{
    const Atom shard = desktop.addAtom("Great Lakes");
    ASSERT_GE(shard, 0xC000);
    // Another spelling in case is the same atom with a second use, and the first spelling stays
    // its name. Two additions therefore need two deletions.
    EXPECT_EQ(desktop.addAtom("great lakes"), shard);
    EXPECT_EQ(desktop.atomName(shard), "Great Lakes");
    EXPECT_TRUE(desktop.deleteAtom(shard));
    EXPECT_EQ(desktop.atomName(shard), "Great Lakes"); // one use left
    EXPECT_TRUE(desktop.deleteAtom(shard));
    EXPECT_EQ(desktop.atomName(shard), std::nullopt);
    EXPECT_FALSE(desktop.deleteAtom(shard));

    EXPECT_NE(desktop.addAtom(std::string(255, 'x')), 0);
    EXPECT_EQ(desktop.addAtom(std::string(256, 'x')), 0);
    EXPECT_EQ(desktop.lastError(), DesktopError::InvalidParameter);
    EXPECT_EQ(desktop.addAtom(""), 0);
    std::string wide; // 255 characters of two bytes each still fit
    // The limit counts characters and not bytes: this text is 510 bytes long in UTF-8 and is
    // accepted, while 256 single-byte characters are refused.
    for (int i = 0; i < 255; ++i)
        wide += "é";
    EXPECT_NE(desktop.addAtom(wide), 0);
    // The long text and the wide one remain; refused texts take no place and the deleted atom is
    // gone.
    EXPECT_EQ(desktop.atomCount(), 2u);
}

} // namespace

namespace {

TEST(SimulatedDesktopKeysTest, AWindowKeepsOnlyItsLatestKeyEvents)
{
    platform::SimulatedDesktop desktop;
    const auto w = desktop.addWindow("Notepad", "Typist");
    desktop.setForegroundWindow(w);
    // Three times the limit, so old events must be dropped more than once.
    const std::size_t typed = platform::SimulatedDesktop::KeptKeyEvents * 3;
    for (std::size_t i = 0; i < typed; ++i)
        desktop.keybdEvent(std::uint8_t(i % 200), 0);
    const auto kept = desktop.keyEvents(w);
    EXPECT_LE(kept.size(), platform::SimulatedDesktop::KeptKeyEvents);
    // The kept number may lie anywhere from half the limit to the limit, which leaves room for
    // dropping old events in batches. The newest event must be the last one kept.
    EXPECT_GE(kept.size(), platform::SimulatedDesktop::KeptKeyEvents / 2);
    EXPECT_EQ(kept.back().virtualKey, std::uint8_t((typed - 1) % 200));
}

} // namespace
