/*
 * Checks where settings, state and spool files go, and how the settings folder is made. The pure
 * path functions take the environment values as arguments, so their cases run without changing the
 * process environment. The tests that touch the disk work inside a ScratchDir.
 */
#include "tunnel/shell/settings_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "tests/support/scratch_dir.h"

using namespace nt;

TEST(SettingsDir, UserFolderFollowsTheConfigurationHome) {
    struct Case {
        const char* xdg_config_home;
        const char* home;
        const char* dir;
    };
    // Only an absolute XDG value is used. Null, empty and relative ones all fall back to .config
    // under the home.
    const Case cases[] = {
        {"/srv/kasir/config", "/home/kasir", "/srv/kasir/config/norvane-tunnel"},
        {nullptr, "/home/kasir", "/home/kasir/.config/norvane-tunnel"},
        {"", "/home/kasir", "/home/kasir/.config/norvane-tunnel"},
        {"config", "/home/kasir", "/home/kasir/.config/norvane-tunnel"},  // relative: ignored
    };
    for (const Case& c : cases) EXPECT_EQ(user_settings_dir(c.xdg_config_home, c.home), c.dir) << c.dir;
    // Without $HOME the account's home is asked.
    EXPECT_NE(user_settings_dir(nullptr, nullptr).find("/.config/norvane-tunnel"), std::string::npos);
}

TEST(SettingsDir, StateFolderFollowsXdgStateHomeOrTheHome) {
    struct Case {
        const char* xdg_state_home;
        const char* home;
        const char* dir;
    };
    const Case cases[] = {
        {"/var/lib/kasir/state", "/home/kasir", "/var/lib/kasir/state/norvane-tunnel"},
        {nullptr, "/home/kasir", "/home/kasir/.local/state/norvane-tunnel"},
        {"", "/home/kasir", "/home/kasir/.local/state/norvane-tunnel"},
        {"state", "/home/kasir", "/home/kasir/.local/state/norvane-tunnel"},  // relative: ignored
    };
    for (const Case& c : cases) EXPECT_EQ(user_state_dir(c.xdg_state_home, c.home), c.dir) << c.dir;
}

TEST(SettingsDir, WritableProgramFolderKeepsItsSettingsUnlessThePackageMarkedIt) {
    ScratchDir program;
    EXPECT_EQ(settings_dir(program.path()), program.path());
    EXPECT_EQ(spool_dir(program.path()), program.path() + "/spool");
    // The marker's presence alone decides, since it is written empty. The folder is still
    // writable, yet settings and spool both move to the user's folders.
    program.write(std::string(kPackagedMarkerFile), "");
    // The expected path is built from the same environment, so the test holds on whatever account
    // runs it.
    EXPECT_EQ(settings_dir(program.path()), user_settings_dir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    EXPECT_EQ(spool_dir(program.path()), user_state_dir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")) + "/spool");
}

TEST(SettingsDir, MadeWithParentsForItsUserAloneAndAnExistingOneIsLeftAsItIs) {
    ScratchDir home;
    // The parent .config does not exist yet, so both levels have to be made.
    const std::string dir = home.file(".config/norvane-tunnel");
    make_settings_dir(dir);
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::chmod(dir.c_str(), 0755);
    // The mode was widened to 0755 in between; a second call must not set it back to 0700.
    make_settings_dir(dir);
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    // A plain file stands where a parent folder is needed, so making the folder has to fail with
    // an exception.
    home.write("file", "");
    EXPECT_THROW(make_settings_dir(home.file("file/norvane-tunnel")), std::runtime_error);
}
