// A station that cannot start says why, where, and what to do: on standard
// error, and for the tray program in its log as well (started at log-in,
// nobody reads its standard error).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "demo_station.h"
#include "tests/support/run_program.h"

using namespace nt::test;
namespace fs = std::filesystem;

namespace {

class StartFailure : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string station = program_copy(dir);
    std::string ini = dir.file("norvane_tunnel.ini");
    bool has_tray = fs::exists(dir.file("norvane_tunnel_tray"));
};

}  // namespace

// Each value names the file and the line it was set on.
TEST_F(StartFailure, ASettingTheStationCannotUseNamesItsFileAndLine) {
    struct Case {
        std::string line;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"code-page=NOPE-1", "setting \"code-page\" (" + ini + " line 2): "},
        {"server=https://example.com/", ini + " line 2: server setting \"https://example.com/\""},
        {"sever=ws://127.0.0.1:9/", ini + " line 2: unknown setting \"sever\""},
    };
    for (const Case& c : cases) {
        dir.write("norvane_tunnel.ini", "# the shop's settings\n" + c.line + "\n");
        const ProgramResult headless = run_program({station, "--headless"});
        EXPECT_EQ(headless.exit_code, 2) << headless.err;
        EXPECT_NE(headless.err.find(c.said), std::string::npos) << c.said << "\n" << headless.err;
        if (!has_tray) continue;
        fs::remove(dir.file("station.log"));
        const ProgramResult tray = run_program({station}, {{"QT_QPA_PLATFORM", "offscreen"}});
        EXPECT_EQ(tray.exit_code, 2) << tray.err;
        EXPECT_NE(tray.err.find(c.said), std::string::npos) << c.said << "\n" << tray.err;
        const std::string log = dir.read("station.log");
        EXPECT_NE(log.find("cannot start: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << c.said << "\n" << log;
    }
}

// A settings file the station cannot read would leave every setting at its
// default without a word.
TEST_F(StartFailure, ASettingsFileThatCannotBeReadIsNotSkipped) {
    fs::create_symlink("norvane_tunnel.ini", ini);  // a link to itself: there, but never readable
    const ProgramResult run = run_program({station, "--headless"});
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(ini + " cannot be read ("), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("server ws://"), std::string::npos) << "it started:\n" << run.err;
}

// A pipe named as the settings file is refused at once, not waited on.
TEST_F(StartFailure, ASettingsFileThatIsAPipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    const ProgramResult run = run_program({station, "--headless"});
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find(ini + " is not a regular file"), std::string::npos) << run.err;
}

TEST_F(StartFailure, ASettingsFolderThatCannotBeReadIsNotSkipped) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    dir.write("norvane_tunnel.ini", "server=ws://127.0.0.1:9/\n");
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_read, fs::perm_options::remove);
    const ProgramResult run = run_program({station, "--headless"});
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
}

// Qt would end the program on a display it cannot open, with a line nobody reads.
TEST_F(StartFailure, ADisplayTheTrayCannotOpenIsNamedAndLogged) {
    if (!has_tray) GTEST_SKIP() << "built without the window";
    const ProgramResult run = run_program({station, "--server=ws://127.0.0.1:9/"},
                                          {{"DISPLAY", ":4817"}, {"WAYLAND_DISPLAY", std::nullopt},
                                           {"QT_QPA_PLATFORM", std::nullopt}, {"XDG_SESSION_TYPE", std::nullopt}});
    EXPECT_EQ(run.exit_code, 2) << run.err;
    const std::string said = "cannot open the display \":4817\" to show the window on";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_NE(dir.read("station.log").find("cannot start: " + said), std::string::npos) << dir.read("station.log");
    EXPECT_FALSE(fs::exists(dir.file("spool"))) << "the station started";
}

// With no server set the station tries the default, and says where the setting goes.
TEST_F(StartFailure, WithoutAServerItSaysWhereToSetOne) {
    const std::string hint = "no tunnel server is set, so the station tries ws://localhost:9002/: set it with a line "
                             "server=wss://HOST/ in " + ini;
    {
        Background run({station, "--headless"}, dir.file("station.out"));
        EXPECT_TRUE(eventually([&] { return run.output().find(hint) != std::string::npos; }, std::chrono::seconds(20)))
            << run.output();
    }
    dir.write("norvane_tunnel.ini", "server=ws://127.0.0.1:9/\n");
    Background set({station, "--headless"}, dir.file("set.out"));
    ASSERT_TRUE(eventually([&] { return set.output().find("server ws://127.0.0.1:9/") != std::string::npos; },
                           std::chrono::seconds(20)))
        << set.output();
    EXPECT_EQ(set.output().find("no tunnel server is set"), std::string::npos) << set.output();
}
