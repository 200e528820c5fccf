// Which "ding-printer.wav" the station plays: the current folder's, else the
// one installed beside the program.
#include "tunnel/shell/notification_sound_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The test's current folder for its lifetime.
class CurrentFolder {
public:
    // The initializer reads the old folder before the body changes it; the current folder belongs
    // to the whole process, so it must be put back for later tests.
    explicit CurrentFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    ~CurrentFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

}  // namespace

TEST(NotificationSoundFile, TheCurrentFoldersSoundWinsOverTheOneBesideTheProgram) {
    enum class Found { current, program, none };
    struct Case {
        const char* what;
        bool in_current;
        bool in_program;
        bool folder_in_current;  // a folder of that name, which is no sound
        Found found;
    };
    const Case cases[] = {
        {"both", true, true, false, Found::current},
        {"only the current folder", true, false, false, Found::current},
        {"only beside the program", false, true, false, Found::program},
        {"a folder of that name here", false, true, true, Found::program},
        {"neither", false, false, false, Found::none},
    };
    for (const Case& c : cases) {
        nt::test::TempDir root("nt-sound");
        const fs::path current = fs::path(root.path()) / "shop";
        const fs::path program = fs::path(root.path()) / "program";
        fs::create_directories(current);
        fs::create_directories(program);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the lookup. Four bytes will do, as only the chosen path is checked.
        if (c.in_current) std::ofstream(current / "ding-printer.wav") << "RIFF";
        // No case sets both this and in_current, since a file and a folder cannot share one path.
        if (c.folder_in_current) fs::create_directory(current / "ding-printer.wav");
        if (c.in_program) std::ofstream(program / "ding-printer.wav") << "RIFF";
        // Declared after root, so it is destroyed first and the process has left the folder before
        // root goes.
        const CurrentFolder here(current);
        const std::string found = nt::notification_sound_file(program.string());
        switch (c.found) {
        case Found::current:
            // Compared with the path the system reports, as that can differ from current where the
            // temporary folder is reached through a symbolic link.
            EXPECT_EQ(fs::path(found), fs::current_path() / "ding-printer.wav") << c.what;
            break;
        case Found::program:
            EXPECT_EQ(fs::path(found), program / "ding-printer.wav") << c.what;
            break;
        case Found::none:
            EXPECT_EQ(found, "") << c.what;
            break;
        }
    }
}
