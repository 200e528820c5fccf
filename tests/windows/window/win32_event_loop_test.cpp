#include "tunnel/link/loop/win32/win32_event_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace nt {
namespace {

using namespace std::chrono_literals;

// Ends the loop after `limit` whatever happens, so a broken loop fails the test instead of hanging it.
std::unique_ptr<RepeatingTimer> deadline(Win32EventLoop& loop, std::chrono::milliseconds limit, bool& expired) {
    // The callback keeps references to loop and expired, so callers declare both before the guard,
    // which is then destroyed first. They also hold on to the returned pointer, since destroying a
    // timer stops it.
    auto timer = loop.make_timer(limit, [&loop, &expired] {
        expired = true;
        loop.quit(1);
    });
    timer->start();
    return timer;
}

TEST(Win32EventLoop, RunsTasksOfOtherThreadsOnItsThreadInPostingOrder) {
    Win32EventLoop loop;
    bool expired = false;
    auto guard = deadline(loop, 5s, expired);
    const auto main_id = std::this_thread::get_id();
    std::vector<int> order;
    bool waited_ran_on_main = false;
    std::thread poster([&] {
        for (int i = 0; i < 50; ++i) loop.post([&order, i] { order.push_back(i); });
        const bool ran = loop.post_and_wait([&] { waited_ran_on_main = std::this_thread::get_id() == main_id; });
        // Posted last, so the 50 numbers and the waited task have run before the loop ends. The
        // exit code is 0 on success, 2 if post_and_wait was refused and 1 from the guard.
        loop.post([&loop, ran] { loop.quit(ran ? 0 : 2); });
    });
    EXPECT_EQ(loop.run(), 0);
    poster.join();
    EXPECT_FALSE(expired);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(waited_ran_on_main);
}

TEST(Win32EventLoop, PostAndWaitOnItsOwnThreadRunsAtOnce) {
    Win32EventLoop loop;
    bool ran = false;
    EXPECT_TRUE(loop.post_and_wait([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(Win32EventLoop, ShutdownReleasesAWaitingThreadAndRefusesLaterTasks) {
    Win32EventLoop loop;
    std::atomic<int> result{-1};
    std::atomic<bool> ran{false};
    std::thread waiter([&] { result = loop.post_and_wait([&] { ran = true; }) ? 1 : 0; });
    // The waiter's task is queued but not run: nothing dispatches messages here.
    while (result == -1) {
        std::this_thread::sleep_for(20ms);
        // The waiter may not have queued its task yet when this is first called. Either way
        // post_and_wait has to return false, which turns result from -1 to 0 and ends the loop.
        loop.shutdown();
    }
    waiter.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ran);
    std::thread late([&] { result = loop.post_and_wait([&] { ran = true; }) ? 1 : 0; });
    late.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ran);
}

TEST(Win32EventLoop, TimersRepeatUntilStoppedOrDestroyed) {
    Win32EventLoop loop;
    bool expired = false;
    auto guard = deadline(loop, 5s, expired);
    int fast = 0;
    int slow = 0;
    std::unique_ptr<RepeatingTimer> slow_timer = loop.make_timer(30ms, [&] { ++slow; });
    std::unique_ptr<RepeatingTimer> fast_timer;
    fast_timer = loop.make_timer(10ms, [&] {
        // Stops the timer from inside its own callback; the 400 ms run leaves time for many more
        // ticks, so a count of exactly 3 shows that the stop held.
        if (++fast == 3) fast_timer->stop();
    });
    EXPECT_FALSE(fast_timer->active());
    fast_timer->start();
    slow_timer->start();
    slow_timer->start();  // a second start changes nothing
    EXPECT_TRUE(slow_timer->active());
    auto finish = loop.make_timer(400ms, [&] {
        // Destroys one timer from another's callback while the loop is still running.
        slow_timer.reset();
        loop.quit(0);
    });
    finish->start();
    const auto started = loop.now();
    EXPECT_EQ(loop.run(), 0);
    EXPECT_FALSE(expired);
    EXPECT_EQ(fast, 3);
    EXPECT_FALSE(fast_timer->active());
    // At 30 ms about 13 ticks fit into 400 ms; asking for only 3 keeps a slow machine from failing
    // the test.
    EXPECT_GE(slow, 3);
    EXPECT_GE(loop.now() - started, 390ms);  // now() follows the real clock
}

// A timer whose callback runs a modal loop (a message box while printing)
// fires again inside it, and posted tasks run there too.
TEST(Win32EventLoop, TimersAndTasksRunInsideANestedMessageLoop) {
    Win32EventLoop loop;
    bool expired = false;
    auto guard = deadline(loop, 5s, expired);
    int depth = 0;
    int deepest = 0;
    bool task_ran_nested = false;
    auto tick = loop.make_timer(10ms, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth == 1) {
            // Joined at once, so the task is already queued when the nested loop starts. It would
            // record false if it ran only after the outer callback had returned, with depth back
            // at 0.
            std::thread([&] { loop.post([&] { task_ran_nested = depth >= 1; }); }).join();
            MSG msg;
            while (deepest < 2 && !expired && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            // Reached once a second tick has raised depth to 2, set deepest, skipped this branch
            // and brought depth back to 1, or once the guard has expired.
            loop.quit(0);
        }
        --depth;
    });
    tick->start();
    EXPECT_EQ(loop.run(), 0);
    EXPECT_FALSE(expired);
    EXPECT_EQ(deepest, 2);
    EXPECT_TRUE(task_ran_nested);
}

}  // namespace
}  // namespace nt
