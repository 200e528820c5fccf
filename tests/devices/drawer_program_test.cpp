#include "tunnel/devices/drawer_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"

namespace nt {
namespace {

// Descriptor number the test holds open (inheritable) while an opener runs.
constexpr int kTestDescriptor = 50;

// An opener that writes its $0, its argument count, $1 and whether it got
// the test's descriptor (one per line) to <name>.ran beside it, once it has
// fully run.
void make_opener(const std::string& path, bool executable) {
    std::ofstream(path) << "#!/bin/sh\n"
                           "if [ -e /proc/$$/fd/50 ]; then fd=inherited; else fd=closed; fi\n"
                           "printf '%s\\n' \"$0\" \"$#\" \"$1\" \"$fd\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.ran\"\n";
    if (executable) chmod(path.c_str(), 0755);
}

class DrawerProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(dup2(STDERR_FILENO, kTestDescriptor), kTestDescriptor); }
    void TearDown() override { close(kTestDescriptor); }
    std::optional<std::string> wait_for_run(const std::string& opener) {
        std::optional<std::string> ran;
        test::eventually([&] { return (ran = test::file_content(opener + ".ran")).has_value(); });
        return ran;
    }
    test::TempDir app_dir;
    DeviceSettings settings;
};

TEST_F(DrawerProgram, ScriptOfTheOptionRunsWithItsOwnPathAsTheOneParameter) {
    std::string script = app_dir / "OPEN.sh";
    make_opener(script, false);  // run through /bin/sh, so no execute bit needed
    settings.drawer_program_port = "OPEN";
    EXPECT_TRUE(run_drawer_program(settings, app_dir.path()));
    EXPECT_EQ(wait_for_run(script), script + "\n1\n" + script + "\nclosed\n");
}

TEST_F(DrawerProgram, TillkickIsStartedItselfWithItsOwnPath) {
    std::string tillkick = app_dir / "TILLKICK";
    make_opener(tillkick, true);
    settings.drawer_program_port = "TILLKICK";
    EXPECT_TRUE(run_drawer_program(settings, app_dir.path()));
    EXPECT_EQ(wait_for_run(tillkick), tillkick + "\n1\n" + tillkick + "\nclosed\n");
}

// The shop's own scripts in the settings folder come before those shipped
// beside the program; TILLKICK is always the program's own.
TEST_F(DrawerProgram, ScriptsAreLookedUpInTheSettingsFolderFirst) {
    test::TempDir settings_dir;
    const ProgramFolders folders{app_dir.path(), settings_dir.path()};
    make_opener(app_dir / "OPEN.sh", false);
    make_opener(settings_dir / "OPEN.sh", false);
    make_opener(app_dir / "ECOM1.sh", false);
    make_opener(settings_dir / "TILLKICK", true);
    struct Case {
        const char* option;
        std::string path;
    };
    const Case cases[] = {
        {"OPEN", settings_dir / "OPEN.sh"},    // in both: the settings folder's
        {"ECOM1", app_dir / "ECOM1.sh"},       // only beside the program
        {"RJ11", app_dir / "RJ11.sh"},         // nowhere: the program's folder, where starting it fails
        {"TILLKICK", app_dir / "TILLKICK"},
    };
    for (const Case& c : cases) EXPECT_EQ(drawer_program_path(folders, c.option), c.path) << c.option;
    settings.drawer_program_port = "OPEN";
    EXPECT_TRUE(run_drawer_program(settings, folders));
    EXPECT_TRUE(wait_for_run(settings_dir / "OPEN.sh"));
}

TEST_F(DrawerProgram, EndedOpenersLeaveNoZombies) {
    make_opener(app_dir / "ECOM1.sh", false);
    settings.drawer_program_port = "ECOM1";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(run_drawer_program(settings, app_dir.path()));
    settings.drawer_program_port = "RJ11";  // no such script: the shell fails at once
    ASSERT_TRUE(run_drawer_program(settings, app_dir.path()));
    ASSERT_TRUE(wait_for_run(app_dir / "ECOM1.sh"));
    EXPECT_TRUE(test::eventually([] { return test::zombie_children() == 0; }));
}

// Why an opener cannot start, said before it is tried: none where it is
// looked for (both folders named), or an option that names no file.
TEST_F(DrawerProgram, AMissingOpenerIsToldWithWhereItWasLookedFor) {
    test::TempDir settings_dir;
    const ProgramFolders folders{app_dir.path(), settings_dir.path()};
    settings.drawer_program_port = "OPEN";
    EXPECT_EQ(drawer_program_trouble(settings, folders),
              "The drawer program for \"OPEN\" is missing (" + settings_dir / "OPEN.sh" + " or " + app_dir / "OPEN.sh" +
                  "); the drawer does not open that way");
    make_opener(settings_dir / "OPEN.sh", false);
    EXPECT_EQ(drawer_program_trouble(settings, folders), "");
    settings.drawer_program_port = "../OPEN";
    EXPECT_NE(drawer_program_trouble(settings, folders).find("is not a file name"), std::string::npos);
}

TEST_F(DrawerProgram, OptionThatIsNotAPlainFileNameStartsNothing) {
    for (const char* option : {"", "../OPEN", "..", "sub/OPEN", "/bin/OPEN"}) {
        settings.drawer_program_port = option;
        EXPECT_EQ(drawer_program_path(app_dir.path(), option), std::nullopt) << option;
        EXPECT_FALSE(run_drawer_program(settings, app_dir.path())) << option;
    }
}

}  // namespace
}  // namespace nt
