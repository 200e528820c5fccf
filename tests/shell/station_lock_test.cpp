/*
 * Checks that a lock on a state folder shuts out a second taker, tells it who the holder is, and
 * goes when the holder does, by leaving its scope or by being killed. The holder is known from one
 * line of text in station.lock, a pid and a word, and the last test fixes the form of that line.
 */
#include "tunnel/shell/station_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_processes.h"
#include "tests/support/scratch_dir.h"

using namespace nt;

TEST(StationLock, ASecondTakerLearnsWhoHoldsTheFolderUntilItLetsGo) {
    ScratchDir dir;
    const std::string folder = dir.file("state");  // made by the lock
    {
        // Both takers are in this one process, so the lock has to refuse its own pid too; an fcntl
        // record lock, which a process may take twice, would fail here.
        StationLock held(folder, true);
        try {
            StationLock second(folder, false);
            FAIL() << "a second lock was taken";
        } catch (const StationAlreadyRunning& e) {
            EXPECT_EQ(e.holder().pid, static_cast<long>(::getpid()));
            EXPECT_TRUE(e.holder().headless);
            EXPECT_EQ(std::string(e.what()), "the station is already running (pid " + std::to_string(::getpid()) + ")");
        }
    }
    StationLock again(folder, false);
    // The first holder's longer "headless" line must be gone whole, with no rest of it after
    // "tray".
    EXPECT_EQ(dir.read("state/station.lock"), std::to_string(::getpid()) + " tray\n");
}

TEST(StationLock, ALockIsGoneWithAProcessThatWasKilled) {
    ScratchDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StationLock held(dir.file("state"), true);
        // Written once the lock is held: the parent's read blocks until then, so it cannot try the
        // folder too early.
        [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_THROW(StationLock(dir.file("state"), false), StationAlreadyRunning);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL runs no destructor, so the child's station.lock is still there; the file alone must
    // not count as a held lock. waitpid comes first, because until the child has ended it may
    // still hold on.
    EXPECT_NO_THROW(StationLock(dir.file("state"), false));
    ::close(ready[0]);
    ::close(ready[1]);
}

// The closing newline marks a whole line: "42 tray" is refused for want of it. The pid must be
// above zero and the word one of the two known.
TEST(StationLock, TheHolderTextReadsBackOnlyWhenWhole) {
    EXPECT_EQ(station_holder_text({42, true}), "42 headless\n");
    EXPECT_EQ(station_holder_text({7, false}), "7 tray\n");
    for (const char* whole : {"42 headless\n", "7 tray\n"}) {
        const auto holder = parse_station_holder(whole);
        ASSERT_TRUE(holder) << whole;
        EXPECT_EQ(station_holder_text(*holder), whole);
    }
    // What a start may see while the holder is still writing, or a file of something else.
    for (const char* partial : {"", "42", "42 ", "42 head", "42 tray", "0 tray\n", "-3 tray\n", "x tray\n", "42 window\n"})
        EXPECT_FALSE(parse_station_holder(partial)) << '"' << partial << '"';
}
