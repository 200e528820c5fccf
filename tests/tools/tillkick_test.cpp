/*
 * Runs the TILLKICK program as a child process and checks its exit status, its stderr and the
 * trace on its stdout. The runs differ in where the drawer library can be found: on the search
 * path, nowhere, or as a copy beside the program. Where a library is found, the first five trace
 * lines are matched by pattern and the rest compared exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kTillkick = std::string(NT_BIN_DIR) + "/TILLKICK";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lookup lines carry addresses and error codes that vary from run to run.
void expect_lookup_lines(const std::vector<std::string>& lines, const std::vector<std::string>& found_labels) {
    const std::regex found(R"( (hm|ou|cu|wp|ps) = 0x[0-9a-f]+, [0-9]+ )");
    for (size_t i = 0; i < found_labels.size(); ++i) {
        // A fatal assertion leaves only this helper, not the calling test, so both callers check
        // the line count first.
        ASSERT_LT(i, lines.size());
        EXPECT_TRUE(std::regex_match(lines[i], found)) << "line " << i + 1 << ": '" << lines[i] << "'";
        EXPECT_EQ(lines[i].substr(1, 2), found_labels[i]);
    }
}

// The stand-in library answers: OpenUSBcr 1, CloseUSBcr -1, DrawerOpen(n)
// 100 + n, DrawerState 0 before a drawer is opened and 1 after.
TEST(Tillkick, KicksEveryDrawerAndTracesThirtyOneLines) {
    auto result = nt::test::run_program({kTillkick, kTillkick}, {{"LD_LIBRARY_PATH", NT_LIB_DIR}});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // lines_of gives the same lines with or without a final newline, so the ending is checked on
    // the raw text.
    ASSERT_EQ(result.out.back(), '\n');
    auto lines = lines_of(result.out);
    // 5 lookup lines + 1 open + 8 drawers x 3 lines + 1 close = 31.
    ASSERT_EQ(lines.size(), 31u) << result.out;
    expect_lookup_lines(lines, {"hm", "ou", "cu", "wp", "ps"});
    std::vector<std::string> expected = {" OpenUSBcr = 1 "};
    for (int n = 0; n <= 7; ++n) {
        std::string d = std::to_string(n);
        expected.push_back(" st1(" + d + ") = 0 ");
        // Putting the digit after "10" spells 100 + n, as 7 gives 107; this holds only while n is
        // a single digit.
        expected.push_back(" ocr(" + d + ") = 10" + d + " ");
        expected.push_back(" st2(" + d + ") = 1 ");
    }
    expected.push_back(" CloseUSBcr = -1 ");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), expected);
}

TEST(Tillkick, WithoutTheLibraryPrintsOnlyTheHandleLineAndFails) {
    auto result = nt::test::run_program({kTillkick, kTillkick}, {{"LD_LIBRARY_PATH", std::nullopt}});
    EXPECT_EQ(result.exit_code, 1);
    // regex_match must cover the whole output, so one more line after hm would fail here.
    EXPECT_TRUE(std::regex_match(result.out, std::regex(R"( hm = \(nil\), [0-9]+ \n)"))) << result.out;
    EXPECT_NE(result.err.find("libusbcr.so"), std::string::npos) << result.err;
}

// A copy beside the program wins over the one on the search path; an entry
// it lacks is never called, its step is left out and named on stderr.
TEST(Tillkick, PrefersTheLibraryBesideItAndSkipsAMissingEntry) {
    fs::path dir = fs::temp_directory_path() / ("tillkick-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(kTillkick, dir / "TILLKICK", fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(NT_LIB_DIR) + "/without_state/libusbcr.so", dir / "libusbcr.so",
                  fs::copy_options::overwrite_existing);
    std::string program = (dir / "TILLKICK").string();
    // The search path still offers the full library, whose trace has 31 lines; a shorter one shows
    // that the copy was used.
    auto result = nt::test::run_program({program, program}, {{"LD_LIBRARY_PATH", NT_LIB_DIR}});
    // Removed before the first assertion, because a failed ASSERT returns at once and would leave
    // the folder behind.
    fs::remove_all(dir);

    EXPECT_EQ(result.exit_code, 0);
    auto lines = lines_of(result.out);
    // Without st1 and st2 each drawer leaves one line: 5 + 1 + 8 + 1 = 15.
    ASSERT_EQ(lines.size(), 15u) << result.out;
    expect_lookup_lines(lines, {"hm", "ou", "cu", "wp"});
    EXPECT_TRUE(std::regex_match(lines[4], std::regex(R"( ps = \(nil\), [0-9]+ )"))) << lines[4];
    std::vector<std::string> expected = {" OpenUSBcr = 1 "};
    for (int n = 0; n <= 7; ++n) expected.push_back(" ocr(" + std::to_string(n) + ") = 10" + std::to_string(n) + " ");
    expected.push_back(" CloseUSBcr = -1 ");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), expected);
    EXPECT_NE(result.err.find("DrawerState"), std::string::npos) << result.err;
}

}  // namespace
