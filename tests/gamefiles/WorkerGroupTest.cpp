/*
 * Runs a worker group with and without helpers, and with a failure on the caller or on the
 * helpers, and checks that no thread is left in the body on return and that the error comes out of
 * Run. The threads share three counters: next hands out items, running counts threads in the body
 * and done counts items taken.
 */
#include "gamefiles/WorkerGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

// Each thread takes items until none is left or the group is stopped; the thread named (the
// caller or the helpers) fails as it starts.
struct Case {
    const char* name;
    int helpers;
    bool failOnCaller;
    bool failOnHelper;
};

TEST(WorkerGroupTest, EveryThreadEndsBeforeRunReturnsAndTheFirstErrorIsRaised)
{
    const Case cases[] = {
        {"no helpers, no error", 0, false, false},
        {"helpers, no error", 4, false, false},
        {"error on the caller while helpers work", 4, true, false},
        {"error on a helper", 4, false, true},
        {"error on the caller alone", 0, true, false},
    };
    for (const Case& c : cases) {
        constexpr int kItems = 2000;
        std::atomic<int> next{0};
        std::atomic<int> running{0};
        std::atomic<int> done{0};
        bool raised = false;
        try {
            WorkerGroup::Run(
                c.helpers,
                [&](bool caller) {
                    ++running;
                    // Its destructor lowers the count when the body throws as well.
                    struct Leave {
                        std::atomic<int>& r;
                        ~Leave() { --r; }
                    } leave{running};
                    if ((caller && c.failOnCaller) || (!caller && c.failOnHelper))
                        throw std::runtime_error("failed");
                    // fetch_add returns the old value, so each of 0 to 1999 goes to one thread.
                    while (next.fetch_add(1) < kItems)
                        ++done;
                },
                [&] { next = kItems; });
        } catch (const std::runtime_error& e) {
            raised = true;
            EXPECT_EQ(std::string(e.what()), "failed") << c.name;
        }
        EXPECT_EQ(running.load(), 0) << c.name;
        EXPECT_EQ(raised, c.failOnCaller || c.failOnHelper) << c.name;
        // After an error the number done depends on timing.
        if (!raised)
            EXPECT_EQ(done.load(), kItems) << c.name;
    }
}

} // namespace
