/*
 * Checks that a folder can have one StationLock at a time, and that a refused taker learns the
 * holder's process id and headless flag through StationAlreadyRunning. The first test holds the
 * lock in its own process and asks again under two spellings of the folder. The second lets a real
 * headless program hold it, reads that program's station.lock, then ends the program and takes the
 * lock itself.
 */
#include "tunnel/shell/station_lock.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/platform/windows/wide_text.h"

using namespace nt;

TEST(StationLock, ASecondTakerOfTheFolderHoweverSpelledLearnsWhoHoldsIt) {
    test::TempDir dir;
    std::string other_spelling = dir.path();
    std::replace(other_spelling.begin(), other_spelling.end(), '\\', '/');
    std::transform(other_spelling.begin(), other_spelling.end(), other_spelling.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    {
        StationLock held(dir.path(), false);
        for (const std::string& folder : {dir.path(), other_spelling + "/"}) {
            try {
                StationLock second(folder, true);
                ADD_FAILURE() << "a second lock was taken on " << folder;
            } catch (const StationAlreadyRunning& e) {
                EXPECT_EQ(e.holder().pid, static_cast<long>(GetCurrentProcessId())) << folder;
                // The holder took the lock with false and the second taker asked with true, so
                // false here is the holder's flag and not the asker's.
                EXPECT_FALSE(e.holder().headless) << folder;
            }
        }
    }
    // The lock held above ended with its block, so the folder can be taken again.
    EXPECT_NO_THROW(StationLock(dir.path(), true));
}

// The headless program holds its portable folder; ended from outside, as a
// crash would end it, it holds nothing more.
TEST(StationLock, TheLockOfAProgramThatWasEndedIsFree) {
    test::TempDir dir{"nt-program"};
    std::filesystem::copy_file(std::filesystem::path(to_wide(NT_BIN_DIR "/norvane_tunnel.exe")),
                               std::filesystem::path(to_wide(dir / "norvane_tunnel.exe")));
    std::wstring command = L"\"" + to_wide(dir / "norvane_tunnel.exe") + L"\" --headless --server=ws://127.0.0.1:9/";
    const HANDLE process = test::start_program(command);
    ASSERT_NE(process, nullptr);
    const DWORD pid = GetProcessId(process);
    // The lock file is one line, for process 4321 "4321 headless" and a newline.
    const std::string holder = std::to_string(pid) + " headless\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The program needs time to start and write the file, so its bytes are polled until the whole
    // line is there or 30 seconds have passed.
    while (test::file_bytes(dir / "station.lock") != holder && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(test::file_bytes(dir / "station.lock"), holder);
    try {
        StationLock second(dir.path(), false);
        ADD_FAILURE() << "a second lock was taken";
    } catch (const StationAlreadyRunning& e) {
        EXPECT_EQ(e.holder().pid, static_cast<long>(pid));
        EXPECT_TRUE(e.holder().headless);
    }
    TerminateProcess(process, 9);
    // TerminateProcess may return before the process is gone, and until then the lock may still be
    // held.
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
    EXPECT_NO_THROW(StationLock(dir.path(), false));
}
