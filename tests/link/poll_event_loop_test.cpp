// The headless station's own event loop: tasks from other threads, timers
// on the real clock, descriptors, and quitting.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tunnel/link/loop/poll_event_loop.h"

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace nt;
using namespace std::chrono_literals;

TEST(PollEventLoop, RunsPostedTasksInOrderAndHandsBackWaitingThreads) {
    PollEventLoop loop;
    std::vector<int> order;
    std::atomic<bool> waited_ok{false};
    std::thread other([&] {
        loop.post([&] { order.push_back(1); });
        // This blocks the thread until the loop has run the task, so quit is posted after both
        // numbers are in. The vector needs no lock: the tasks run on the thread inside run, and it
        // is read there after the join.
        waited_ok = loop.post_and_wait([&] { order.push_back(2); });
        loop.post([&] { loop.quit(7); });
    });
    EXPECT_EQ(loop.run(), 7);
    other.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(waited_ok);
}

TEST(PollEventLoop, TimersRepeatUntilStopped) {
    PollEventLoop loop;
    int fires = 0;
    std::unique_ptr<RepeatingTimer> timer;
    // The handler stops the timer through this variable, so it is declared first and filled before
    // start is called.
    timer = loop.make_timer(5ms, [&] {
        if (++fires == 3) timer->stop();
    });
    // The third firing is due at about 15 ms. Running on to 60 ms leaves time for several more,
    // which would show in fires if stop had no effect.
    auto quitter = loop.make_timer(60ms, [&] { loop.quit(); });
    const auto start = loop.now();
    timer->start();
    quitter->start();
    loop.run();
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer->active());
    EXPECT_GE(loop.now() - start, 60ms);
}

#ifndef _WIN32  // descriptors are watched on POSIX only
TEST(PollEventLoop, WatchesSeeTheirDescriptor) {
    PollEventLoop loop;
    auto quitter = loop.make_timer(60ms, [&] { loop.quit(); });
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int bytes_seen = 0;
    // The pipe holds one byte and its write end stays open, so a needless second call would block
    // in read.
    loop.watch(fds[0], [&] {
        char c;
        bytes_seen += static_cast<int>(::read(fds[0], &c, 1));
    });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    quitter->start();
    loop.run();
    EXPECT_EQ(bytes_seen, 1);
    ::close(fds[0]);
    ::close(fds[1]);
}
#endif

TEST(PollEventLoop, ShutdownReleasesAThreadWaitingOnTheMainThread) {
    PollEventLoop loop;
    std::atomic<int> result{-1};
    std::thread other([&] { result = loop.post_and_wait([] {}) ? 1 : 0; });
    // The thread may not have reached post_and_wait at the first shutdown, so the call is
    // repeated. Nobody runs this loop, so the task cannot run and the wait has to end with false.
    while (result == -1) {
        loop.shutdown();
        std::this_thread::sleep_for(1ms);
    }
    other.join();
    EXPECT_EQ(result, 0);
}
