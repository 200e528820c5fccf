// Where the settings live on Windows: beside a portable copy, in the user's
// application data for an installed one.
#include "tunnel/shell/settings_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"
#include "tests/windows/windows_fixture.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

std::string environment(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(name, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? from_wide(path) : std::string();
}
std::string app_data() { return environment(L"APPDATA"); }

TEST(SettingsDir, PortableCopyKeepsItsSettingsAndAnInstalledOneUsesAppData) {
    test::TempDir program;
    EXPECT_EQ(settings_dir(program.path()), program.path());
    EXPECT_EQ(spool_dir(program.path()), program.path() + "\\spool");
    // The write check leaves nothing behind in the program's folder.
    EXPECT_TRUE(std::filesystem::is_empty(program.path()));

    test::write_file(program.path() + "\\" + std::string(kPackagedMarkerFile), "");
    ASSERT_FALSE(app_data().empty());
    EXPECT_EQ(settings_dir(program.path()), app_data() + "\\norvane-tunnel");
    // Receipts waiting for the spooler stay on this machine.
    ASSERT_FALSE(environment(L"LOCALAPPDATA").empty());
    EXPECT_EQ(spool_dir(program.path()), environment(L"LOCALAPPDATA") + "\\norvane-tunnel\\spool");
}

}  // namespace
}  // namespace nt
