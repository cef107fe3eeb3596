/*
 * Raises real signals to check that they arrive as calls from the event loop while the object
 * lives, and that the earlier handler returns when it ends.
 */
#include "platform/TerminationSignals.h"

#include "support_app.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace tavik::platform;

// A signal reaches the event loop through the pipe, once per burst; afterwards the previous
// handler is back.
TEST(TerminationSignals, SignalRunsTheHandlerInTheEventLoopAndIsUndoneAfter)
{
    test::app();
    // Static, because a signal handler must be a lambda without captures.
    static volatile std::sig_atomic_t before = 0;
    std::signal(SIGINT, [](int) { before = before + 1; });
    {
        int calls = 0;
        TerminationSignals signals([&calls] { ++calls; });
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        EXPECT_EQ(calls, 0) << "the handler must not run inside the signal";
        ASSERT_TRUE(test::spinUntil([&calls] { return calls > 0; }, 2000));
        EXPECT_EQ(signals.received(), SIGTERM);
        std::raise(SIGINT);
        ASSERT_TRUE(test::spinUntil([&calls] { return calls > 1; }, 2000));
        EXPECT_EQ(signals.received(), SIGINT);
        // The test's own handler stayed silent for the SIGINT just above.
        EXPECT_EQ(before, 0);
    }
    std::raise(SIGINT);
    EXPECT_EQ(before, 1);
    std::signal(SIGINT, SIG_DFL);
}
