/*
 * Checks the loaders and writers of the settings files against real files in a scratch folder,
 * comparing both the bytes on disk and the values left in DeviceSettings. A loader may also write:
 * when a file is missing or its first line is not a boolean, it puts default content in place, so
 * tests read the file again after loading. The lines carry no keys, so position alone gives a
 * value its meaning and the exact text with its line ends is compared. Where a rewritten file acts
 * differently at the next start, a second load into a new DeviceSettings plays that start.
 */
#include "tunnel/shell/station_settings.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/startup.h"

using namespace nt;

namespace {

// The preset pole display values show which fields the loader touches. After defaults are written
// the port is still "COM9", while the template has been emptied.
DeviceSettings loaded_drawer(const ScratchDir& dir) {
    DeviceSettings s;
    s.pole_display_enabled = true;  // kept when the defaults are written
    s.pole_display_port = "COM9";
    s.pole_display_template = "Template 2";
    load_drawer_settings(dir.path(), s, Regional{});
    return s;
}

}  // namespace

TEST(DrawerSettingsFile, MissingFileGetsTwoDefaultLinesAndTheNextStartReadsThem) {
    ScratchDir dir;
    DeviceSettings first = loaded_drawer(dir);
    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nOPEN\r\n");
    EXPECT_TRUE(first.drawer_program_enabled);
    EXPECT_EQ(first.drawer_program_port, "OPEN");
    EXPECT_EQ(first.pole_display_length, "20");
    EXPECT_EQ(first.pole_display_template, "");
    EXPECT_TRUE(first.pole_display_enabled);
    EXPECT_EQ(first.pole_display_port, "COM9");

    // A new struct is needed because the first load kept preset values. The two-line file has no
    // pole display lines, so these now fall back to off, empty and "0", although the first run had
    // length "20".
    DeviceSettings next;
    load_drawer_settings(dir.path(), next, Regional{});
    EXPECT_TRUE(next.drawer_program_enabled);
    EXPECT_EQ(next.drawer_program_port, "OPEN");
    EXPECT_FALSE(next.pole_display_enabled);
    EXPECT_EQ(next.pole_display_port, "");
    EXPECT_EQ(next.pole_display_template, "");
    EXPECT_EQ(next.pole_display_length, "0");
}

TEST(DrawerSettingsFile, FirstLineDecidesBetweenReadingAndDefaults) {
    struct Case {
        const char* first_line;
        bool replaced;
        bool enabled;
    };
    // Case is ignored but blanks are not: "TRUE" is read, while "True " with its trailing space
    // makes the loader replace the whole file. A replaced file ends up enabled whatever it said
    // before.
    const Case cases[] = {{"true", false, true}, {"TRUE", false, true}, {"1", false, true},
                          {"0", false, false},   {"False", false, false}, {"yes", true, true},
                          {"True ", true, true}, {"", true, true}};
    for (const Case& c : cases) {
        ScratchDir dir;
        const std::string content = std::string(c.first_line) + "\r\nRJ11\r\nTrue\r\nCOM3\r\nTemplate 3\r\n40\r\n";
        dir.write("setting_drawer.ini", content);
        DeviceSettings s = loaded_drawer(dir);
        EXPECT_EQ(s.drawer_program_enabled, c.enabled) << c.first_line;
        if (c.replaced) {
            EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nOPEN\r\n") << c.first_line;
            EXPECT_EQ(s.drawer_program_port, "OPEN");
        } else {
            EXPECT_EQ(dir.read("setting_drawer.ini"), content) << c.first_line;
            EXPECT_EQ(s.drawer_program_port, "RJ11");
            EXPECT_TRUE(s.pole_display_enabled);
            EXPECT_EQ(s.pole_display_port, "COM3");
            EXPECT_EQ(s.pole_display_template, "Template 3");
            EXPECT_EQ(s.pole_display_length, "40");
        }
    }
}

TEST(DrawerSettingsFile, BadLaterLinesTakeTheirFallbacksWithoutDefaults) {
    ScratchDir dir;
    // Only the first line can trigger the defaults. "maybe" in line three just means false,
    // overriding the preset true, and the short file with its bare line feeds stays as it was.
    dir.write("setting_drawer.ini", "False\nELPT2\nmaybe\n");
    DeviceSettings s = loaded_drawer(dir);
    EXPECT_FALSE(s.drawer_program_enabled);
    EXPECT_EQ(s.drawer_program_port, "ELPT2");
    EXPECT_FALSE(s.pole_display_enabled);
    EXPECT_EQ(s.pole_display_port, "");
    EXPECT_EQ(s.pole_display_length, "0");
    EXPECT_EQ(dir.read("setting_drawer.ini"), "False\nELPT2\nmaybe\n");

    dir.write("setting_drawer.ini", "True\r\nOPEN\r\nFalse\r\nCOM1\r\nTemplate 1\r\n   \r\n");
    EXPECT_EQ(loaded_drawer(dir).pole_display_length, "0");
}

TEST(DrawerCommandFile, MissingOrBadFileIsRewrittenButStaysOffForThisRun) {
    // The null pointer stands for a missing file; "on" is not accepted as a boolean.
    for (const char* content : {static_cast<const char*>(nullptr), "on\r\nCOM1\r\n27,120,1\r\n"}) {
        ScratchDir dir;
        if (content) dir.write("setting_drawer2.ini", content);
        DeviceSettings s;
        load_drawer_command_settings(dir.path(), s);
        EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
        EXPECT_FALSE(s.drawer_command_enabled);
        EXPECT_EQ(s.drawer_command_port, "DEFAULT");
        EXPECT_EQ(s.drawer_command, "27,112,0,48,251");

        DeviceSettings after_restart;
        load_drawer_command_settings(dir.path(), after_restart);
        EXPECT_TRUE(after_restart.drawer_command_enabled);
    }
}

TEST(DrawerCommandFile, ValidFileIsReadAsItIs) {
    ScratchDir dir;
    dir.write("setting_drawer2.ini", "False\r\nCOM2\r\n27,120,1\r\n");
    DeviceSettings s;
    load_drawer_command_settings(dir.path(), s);
    EXPECT_FALSE(s.drawer_command_enabled);
    EXPECT_EQ(s.drawer_command_port, "COM2");
    EXPECT_EQ(s.drawer_command, "27,120,1");
}

TEST(LogoFile, StoredPathIsUsedOnlyWhenTheFileExists) {
    ScratchDir dir;
    DeviceSettings s;
    load_logo_path(dir.path(), s);
    EXPECT_EQ(s.logo_path, dir.path() + "/tes.bmp");

    dir.write("shop.bmp", "BM");
    write_logo_path(dir.path(), dir.file("shop.bmp"));
    EXPECT_EQ(dir.read("logo.ini"), dir.file("shop.bmp") + "\r\n");
    load_logo_path(dir.path(), s);
    EXPECT_EQ(s.logo_path, dir.file("shop.bmp"));

    // The writer stores the path without checking it; it is the loader that falls back when the
    // file is not there.
    write_logo_path(dir.path(), dir.file("gone.bmp"));
    load_logo_path(dir.path(), s);
    EXPECT_EQ(s.logo_path, dir.path() + "/tes.bmp");
}

TEST(SettingsFilesAtStartUp, UnwritableFolderIsNotedAndDefaultsStillApply) {
    DeviceSettings s;
    StartupNotes notes;
    // Neither default file can be written here, which gives the two notes. The logo path falls
    // back without writing anything, so it adds none.
    load_settings_files("/nonexistent/folder", s, Regional{}, notes);
    EXPECT_EQ(notes.size(), 2u);  // the two files with default content
    EXPECT_TRUE(s.drawer_program_enabled);
    EXPECT_EQ(s.drawer_program_port, "OPEN");
    EXPECT_EQ(s.drawer_command, "27,112,0,48,251");
    EXPECT_EQ(s.logo_path, "/nonexistent/folder/tes.bmp");
}

TEST(DialogWrites, DrawerAndCommandFilesKeepTheirLineLayout) {
    ScratchDir dir;
    // Empty values still take a line of their own, which keeps the later lines in position.
    write_drawer_settings(dir.path(), false, "TILLKICK", true, "COM4", "Template 2", "");
    EXPECT_EQ(dir.read("setting_drawer.ini"), "False\r\nTILLKICK\r\nTrue\r\nCOM4\r\nTemplate 2\r\n\r\n");
    write_drawer_command_settings(dir.path(), false, "", "");
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "False\r\n\r\n\r\n");
}
