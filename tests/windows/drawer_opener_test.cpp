// The drawer step's openers as Windows starts them: <option>.bat through the
// shell, TILLKICK.exe directly, each with its own full path as the parameter.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/devices/drawer_program.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/app_dir.h"

namespace nt {
namespace {

// A batch opener that writes its one parameter to <that parameter>.ran.
constexpr const char* kBatchOpener =
    "@echo %~1> \"%~1.tmp\"\r\n"
    "@move /y \"%~1.tmp\" \"%~1.ran\" > nul\r\n";

// Removes the CR LF that echo puts after the path, so the rest can be compared exactly; the empty
// check comes first because back() needs a character.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

class DrawerOpener : public ::testing::Test {
protected:
    // Members initialise in declaration order, so both directories must stay above `folders`,
    // which is built from their paths: program first, settings second.
    test::TempDir program_dir{"nt-program"};
    test::TempDir settings_dir{"nt-settings"};
    ProgramFolders folders{program_dir.path(), settings_dir.path()};
    DeviceSettings settings;
};

TEST_F(DrawerOpener, OptionsNameFilesInTheTwoFoldersOnly) {
    test::write_file(settings_dir.path() + "\\OPEN.bat", kBatchOpener);
    test::write_file(program_dir.path() + "\\OPEN.bat", kBatchOpener);
    struct Case {
        const char* option;
        std::optional<std::string> path;
    };
    // OPEN.bat exists in both folders, so its row proves precedence. ECOM1.bat and TILLKICK.exe
    // are never written, yet paths are expected: the lookup falls back to the program folder
    // without requiring the file. An empty option, or one holding a slash, backslash or colon,
    // gives no path.
    const Case cases[] = {
        {"OPEN", settings_dir.path() + "\\OPEN.bat"},  // the shop's own first
        {"ECOM1", program_dir.path() + "\\ECOM1.bat"},
        {"TILLKICK", program_dir.path() + "\\TILLKICK.exe"},
        {"", std::nullopt},
        {"..\\OPEN", std::nullopt},
        {"sub\\OPEN", std::nullopt},
        {"sub/OPEN", std::nullopt},
        {"C:OPEN", std::nullopt},
        {"\\\\server\\share\\OPEN", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(drawer_program_path(folders, c.option), c.path) << c.option;
}

TEST_F(DrawerOpener, BatchFileRunsWithItsOwnPathAsTheParameter) {
    const std::string script = program_dir.path() + "\\OPEN.bat";
    test::write_file(script, kBatchOpener);
    settings.drawer_program_port = "OPEN";
    ASSERT_TRUE(run_drawer_program(settings, folders));
    // The script fills a .tmp and then renames it, so .ran appears only with its text complete.
    const auto ran = test::wait_for_file(script + ".ran");
    ASSERT_TRUE(ran) << "the batch file did not run";
    EXPECT_EQ(trimmed(*ran), script);
}

TEST_F(DrawerOpener, TillkickIsStartedItselfWithItsOwnPath) {
    const std::string tillkick = program_dir.path() + "\\TILLKICK.exe";
    std::filesystem::copy_file(app_dir() + "\\args_recorder.exe", tillkick);
    settings.drawer_program_port = "TILLKICK";
    ASSERT_TRUE(run_drawer_program(settings, folders));
    const auto ran = test::wait_for_file(tillkick + ".ran");
    ASSERT_TRUE(ran) << "TILLKICK.exe did not run";
    // The recorder's file is read as raw wchar_t data, two bytes a character on Windows, hence the
    // division.
    const std::wstring args(reinterpret_cast<const wchar_t*>(ran->data()), ran->size() / sizeof(wchar_t));
    const std::wstring path = to_wide(tillkick);
    // One line per argument: the program's own name, then its parameter, both the full path.
    EXPECT_EQ(args, path + L"\n" + path + L"\n");
}

// Nothing is written to either folder here, so a resolved path alone must not count as started;
// the two options cover the .bat and .exe routes.
TEST_F(DrawerOpener, MissingOpenerIsNotStarted) {
    settings.drawer_program_port = "NOTHERE";
    EXPECT_FALSE(run_drawer_program(settings, folders));
    settings.drawer_program_port = "TILLKICK";
    EXPECT_FALSE(run_drawer_program(settings, folders));
}

}  // namespace
}  // namespace nt
