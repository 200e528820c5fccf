/*
 * Checks how settings files are split into lines, saved and read as booleans. The save tests look
 * at the folder as well as the file: a save must replace the content whole, leave nothing beside
 * it, and keep the old content when it fails or its process is killed.
 */
#include "tunnel/shell/settings_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/scratch_dir.h"

using namespace nt;

TEST(SettingsFiles, LinesEndAtCrLfOrCrLfAndMissingLinesReadEmpty) {
    ScratchDir dir;
    dir.write("a.ini", "one\r\ntwo\nthree\rfour");
    auto lines = read_settings_lines(dir.file("a.ini"));
    ASSERT_TRUE(lines);
    // CR LF counts as one line end, not two, or an empty line would follow "one".
    EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(settings_line(*lines, 4), "four");
    EXPECT_EQ(settings_line(*lines, 5), "");
    // Lines are numbered from 1, so 0 is out of range just as 5 is.
    EXPECT_EQ(settings_line(*lines, 0), "");

    dir.write("b.ini", "\r\n\r\nx\r\n");
    // The final CR LF ends "x" and does not begin a fourth, empty line.
    EXPECT_EQ(*read_settings_lines(dir.file("b.ini")), (std::vector<std::string>{"", "", "x"}));
    EXPECT_FALSE(read_settings_lines(dir.file("missing.ini")));
}

TEST(SettingsFiles, WriteReplacesTheWholeFileWithCrLfLinesAndLeavesNoTemporary) {
    ScratchDir dir;
    dir.write("s.ini", "old content that is longer than the new\r\nsecond\r\nthird\r\n");
    write_settings_lines(dir.file("s.ini"), {"True", "", "OPEN"});
    // The new content is 14 bytes, shorter than the old, so a leftover tail would show here.
    EXPECT_EQ(dir.read("s.ini"), "True\r\n\r\nOPEN\r\n");
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(SettingsFiles, WriteFailureNamesTheFileAndKeepsTheOldOne) {
    ScratchDir dir;
    try {
        write_settings_lines(dir.file("no/such/folder/s.ini"), {"True"});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/folder/s.ini"), std::string::npos) << e.what();
    }
    // Root is not held back by the folder's mode, so the rest could not fail as expected. The
    // check above has already run by then.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    dir.write("s.ini", "True\r\nOPEN\r\n");
    ::chmod(dir.path().c_str(), 0500);
    // The file itself stays writable; only its folder refuses new entries. An overwrite in place
    // would succeed here, so the exception shows that a save goes through a new file.
    EXPECT_THROW(write_settings_lines(dir.file("s.ini"), {"False"}), std::runtime_error);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(dir.read("s.ini"), "True\r\nOPEN\r\n");
}

TEST(SettingsFiles, BooleanLines) {
    struct Case {
        const char* text;
        std::optional<bool> value;
    };
    // Words match in any letter case and numbers are true unless zero, so "00" and "0.0" are
    // false. Blanks are not trimmed: "True " has no value.
    const Case cases[] = {
        {"True", true},   {"true", true},    {"TRUE", true},     {"tRuE", true},   {"False", false},
        {"FALSE", false}, {"1", true},       {"0", false},       {"-1", true},     {"00", false},
        {"2.5", true},    {"0.0", false},    {"yes", {}},        {"True ", {}},    {" True", {}},
        {"", {}},         {"1 ", {}},        {"T", {}},          {"-", {}},        {"1.2.3", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_settings_bool(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(settings_bool_text(true), "True");
    EXPECT_EQ(settings_bool_text(false), "False");
}

// A station killed at any moment of a save, again and again: the file reads
// whole, as the old or the new content, every time.
TEST(SettingsFiles, KilledDuringSavesTheFileIsAlwaysTheOldOrTheNewContent) {
    ScratchDir dir;
    const std::vector<std::string> before = {"True", "DEFAULT", "27,112,0,48,251"};
    const std::vector<std::string> after = {"False", "COM1", std::string(4000, '7')};  // more than one write's worth
    write_settings_lines(dir.file("setting_drawer2.ini"), before);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test framework. It starts
            // with the new content and then alternates.
            for (int i = 0;; ++i) write_settings_lines(dir.file("setting_drawer2.ini"), i % 2 ? before : after);
        }
        // The delay grows from 200 to 3983 microseconds over the 40 rounds, so the kill lands at
        // different points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + 97 * round));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        const auto lines = read_settings_lines(dir.file("setting_drawer2.ini"));
        ASSERT_TRUE(lines);
        EXPECT_TRUE(*lines == before || *lines == after) << "round " << round << ": " << lines->size() << " lines";
    }
}
