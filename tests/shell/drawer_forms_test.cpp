/*
 * Exercises the drawer settings form and the drawer tester form without a window, by calling their
 * methods and reading their public fields. Each test compares three places that can differ: the
 * fields of the form, the settings files in a scratch folder, and the DeviceSettings held in
 * memory. Two files are involved: setting_drawer.ini holds the opener program and the pole
 * display, setting_drawer2.ini the command kick. Fake devices record the openers and kicks that
 * would have reached hardware, and messages to the user are collected in a list.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fake_station_devices.h"
#include "tests/support/scratch_dir.h"
#include "tunnel/shell/drawer_settings_form.h"
#include "tunnel/shell/drawer_tester_form.h"

using namespace nt;

namespace {

// The services point at this fixture's own settings and devices, so a test sees what a form
// changed in memory by reading the members directly.
class DrawerFormTest : public ::testing::Test {
protected:
    DrawerFormTest() {
        services.settings_dir = dir.path();
        services.settings = &settings;
        services.devices = &devices;
    }
    // Loads before showing, because show replaces the pole template read from the file with the
    // one in memory. A test that cares about the template must set it in settings first.
    DrawerSettingsForm loaded_form() {
        DrawerSettingsForm form(services);
        form.load();
        form.show();
        return form;
    }
    // The returned callback captures this and appends to told, so a test can check the texts and
    // their number.
    Inform recorder() {
        return [this](const std::string& text) { told.push_back(text); };
    }

    ScratchDir dir;
    FakeDevices devices;
    DeviceSettings settings;
    WindowServices services;
    std::vector<std::string> told;
};

}  // namespace

// Covers a missing file, a complete one, and values that fall back. Save is disabled only when
// there is no file, which is also the one case where the pole port is enabled although the pole
// display is off.
TEST_F(DrawerFormTest, LoadFillsTheFieldsLineByLine) {
    struct Case {
        const char* content;  // nullptr: no file
        bool drawer_program;
        const char* port;
        bool pole_display;
        bool pole_port_enabled;
        const char* pole_port;
        const char* pole_template;
        const char* length;
        bool save_enabled;
    };
    // "1" and "true" count as true, while "yes" and "maybe" count as false. A port that is not one
    // of the options, such as "my opener" or the lower-case "open", leaves no port selected. A
    // length of "0", of blanks, or absent becomes "20".
    const Case cases[] = {
        {nullptr, false, "", false, true, "", "", "20", false},
        {"True\r\nRJ11\r\nFalse\r\nCOM7\r\nTemplate 3\r\n32\r\n", true, "RJ11", false, false, "COM7", "Template 3", "32",
         true},
        {"1\r\nTILLKICK\r\ntrue\r\nCOM1\r\n\r\n0\r\n", true, "TILLKICK", true, true, "COM1", "", "20", true},
        {"True\r\nmy opener\r\n\r\n\r\n\r\n   \r\n", true, "", false, false, "", "", "20", true},
        {"yes\r\nopen\r\nmaybe\r\n", false, "", false, false, "", "", "20", true},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the file of one case from being read by the next; the
        // folder is set before the form is built.
        ScratchDir case_dir;
        services.settings_dir = case_dir.path();
        if (c.content) case_dir.write("setting_drawer.ini", c.content);
        DrawerSettingsForm form(services);
        form.load();
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        EXPECT_EQ(form.drawer_program, c.drawer_program);
        EXPECT_EQ(form.port_options_enabled, c.drawer_program);
        EXPECT_EQ(form.drawer_port, c.port);
        EXPECT_EQ(form.pole_display, c.pole_display);
        EXPECT_EQ(form.pole_port_enabled, c.pole_port_enabled);
        EXPECT_EQ(form.pole_port, c.pole_port);
        EXPECT_EQ(form.pole_template, c.pole_template);
        EXPECT_EQ(form.pole_length, c.length);
        EXPECT_EQ(form.save_enabled, c.save_enabled);
        EXPECT_FALSE(case_dir.exists("setting_drawer2.ini"));  // opening writes nothing
    }
    const auto ports = DrawerSettingsForm::pole_ports();
    ASSERT_EQ(ports.size(), 100u);
    EXPECT_EQ(ports.front(), "COM1");
    EXPECT_EQ(ports.back(), "COM100");
}

// The two files are treated differently: loading the form brings the command kick from
// setting_drawer2.ini into memory, whereas the pole template of setting_drawer.ini reaches only
// the form.
TEST_F(DrawerFormTest, LoadReloadsTheCommandKickIntoMemoryAndShowTakesTheTemplateFromMemory) {
    struct Case {
        const char* content;
        bool enabled;
        const char* port;
        const char* command;
    };
    // A missing file or an unreadable flag switches the kick off but leaves port and command as
    // they were. With a readable flag the other two lines are taken even when empty, so "0"
    // followed by blank lines clears both.
    const Case cases[] = {
        {nullptr, false, "LPT1", "27,7,11,55,7"},
        {"True\r\nCOM2\r\n27,120,1\r\n", true, "COM2", "27,120,1"},
        {"0\r\n\r\n\r\n", false, "", ""},
        {"maybe\r\nCOM9\r\n1\r\n", false, "LPT1", "27,7,11,55,7"},
    };
    for (const Case& c : cases) {
        ScratchDir case_dir;
        services.settings_dir = case_dir.path();
        if (c.content) case_dir.write("setting_drawer2.ini", c.content);
        // Memory starts with values that differ from those in the files, so that each check shows
        // whether a value was overwritten or kept.
        settings.drawer_command_enabled = true;
        settings.drawer_command_port = "LPT1";
        settings.drawer_command = "27,7,11,55,7";
        settings.pole_display_template = "Template 2";
        case_dir.write("setting_drawer.ini", "False\r\nOPEN\r\nFalse\r\nCOM1\r\nTemplate 3\r\n20\r\n");
        DrawerSettingsForm form(services);
        form.load();
        // Between load and show the form still holds the file's Template 3; show then puts
        // Template 2 from memory in its place.
        EXPECT_EQ(form.pole_template, "Template 3");
        form.show();
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        EXPECT_EQ(form.pole_template, "Template 2");
        EXPECT_EQ(settings.drawer_command_enabled, c.enabled);
        EXPECT_EQ(settings.drawer_command_port, c.port);
        EXPECT_EQ(settings.drawer_command, c.command);
    }
}

TEST_F(DrawerFormTest, ClickRulesEnableControlsAndTheSaveButton) {
    // No settings file exists in this test's folder, so the form starts with save disabled and
    // each click's effect on it can be seen.
    DrawerSettingsForm form = loaded_form();
    EXPECT_FALSE(form.save_enabled);
    form.switch_pole_display(true);
    EXPECT_TRUE(form.pole_port_enabled);
    EXPECT_FALSE(form.save_enabled);  // the pole display box alone enables nothing else
    form.switch_pole_display(false);
    EXPECT_FALSE(form.pole_port_enabled);

    form.switch_drawer_program(true);
    EXPECT_TRUE(form.port_options_enabled);
    EXPECT_TRUE(form.save_enabled);
    form.switch_drawer_program(false);
    EXPECT_FALSE(form.port_options_enabled);

    // Cleared by hand so that the check below proves that choosing a port enables save by itself.
    form.save_enabled = false;
    form.choose_port("ELPT2");
    EXPECT_EQ(form.drawer_port, "ELPT2");
    EXPECT_TRUE(form.save_enabled);
    form.select_port("elpt2");  // only the exact text of an option selects it
    // A text that matches no option clears the ELPT2 chosen before instead of keeping it.
    EXPECT_EQ(form.drawer_port, "");
}

// Runs the same save twice, as from the form's own button and as from the tester. Both write the
// first file and memory alike; the message and the switching off of the command kick belong to the
// own button alone.
TEST_F(DrawerFormTest, SaveWritesTheFileAndMemoryAndOnlyTheOwnButtonSwitchesTheCommandKickOff) {
    for (auto from : {DrawerSettingsForm::SaveFrom::OwnButton, DrawerSettingsForm::SaveFrom::Tester}) {
        const bool own = from == DrawerSettingsForm::SaveFrom::OwnButton;
        SCOPED_TRACE(own ? "own button" : "tester");
        ScratchDir case_dir;
        services.settings_dir = case_dir.path();
        // The list belongs to the fixture and is shared by both rounds, so the first round's
        // message must go before the second is checked.
        told.clear();
        // An enabled command kick is put on disk first; loaded_form reads it into memory, which
        // gives the save something to switch off.
        case_dir.write("setting_drawer2.ini", "True\r\nCOM2\r\n27,120,1\r\n");
        DrawerSettingsForm form = loaded_form();
        form.switch_drawer_program(true);
        form.choose_port("TILLKICK");
        form.switch_pole_display(true);
        form.pole_port = "COM4";
        form.pole_template = "Template 2";
        form.pole_length = "";
        std::string second_file_when_told;
        // The callback reads the second file at the moment the message is given, which pins the
        // order: the file must still hold the old kick then and be reset only after the callback
        // returns.
        ASSERT_TRUE(form.save(from, [&](const std::string& text) {
            told.push_back(text);
            second_file_when_told = case_dir.read("setting_drawer2.ini");
        }));

        EXPECT_EQ(case_dir.read("setting_drawer.ini"), "True\r\nTILLKICK\r\nTrue\r\nCOM4\r\nTemplate 2\r\n\r\n");
        EXPECT_FALSE(form.save_enabled);
        EXPECT_TRUE(settings.drawer_program_enabled);
        EXPECT_EQ(settings.drawer_program_port, "TILLKICK");
        EXPECT_TRUE(settings.pole_display_enabled);
        EXPECT_EQ(settings.pole_display_port, "COM4");
        EXPECT_EQ(settings.pole_display_template, "Template 2");
        // The empty length is written to the file as an empty line but is held in memory as "0".
        EXPECT_EQ(settings.pole_display_length, "0");
        EXPECT_EQ(settings.drawer_command_port, "COM2");  // kept in memory either way
        EXPECT_EQ(settings.drawer_command, "27,120,1");
        if (own) {
            EXPECT_EQ(told, (std::vector<std::string>{"Pengaturan Telah Disimpan"}));
            // The command kick goes off once the message has been closed.
            EXPECT_EQ(second_file_when_told, "True\r\nCOM2\r\n27,120,1\r\n");
            EXPECT_EQ(case_dir.read("setting_drawer2.ini"), "False\r\n\r\n\r\n");
            EXPECT_FALSE(settings.drawer_command_enabled);
        } else {
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(case_dir.read("setting_drawer2.ini"), "True\r\nCOM2\r\n27,120,1\r\n");
            EXPECT_TRUE(settings.drawer_command_enabled);
        }
        EXPECT_TRUE(devices.jobs.empty());  // the pole display gets nothing
    }
}

// Covers two ways a save can fail: a refusal, which returns false after a message, and a write
// error, which is thrown. In both, memory keeps the old port and save stays enabled.
TEST_F(DrawerFormTest, SavingAnOpenerWithoutPortIsRefusedAndAFailedWriteChangesNothingInMemory) {
    // "none of them" matches no port option, so the form loads with the opener on and no port
    // selected, which is the state that save refuses.
    dir.write("setting_drawer.ini", "True\r\nnone of them\r\n");
    DrawerSettingsForm form = loaded_form();
    const DeviceSettings before = settings;
    EXPECT_FALSE(form.save(DrawerSettingsForm::SaveFrom::OwnButton, recorder()));
    EXPECT_EQ(told, (std::vector<std::string>{"Pilih port cash drawer terlebih dahulu"}));
    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nnone of them\r\n");
    EXPECT_FALSE(dir.exists("setting_drawer2.ini"));
    EXPECT_EQ(settings.drawer_program_port, before.drawer_program_port);
    EXPECT_TRUE(form.save_enabled);

    // A folder that does not exist makes the write fail. The fields are set directly, without a
    // load, so that the save gets as far as writing.
    services.settings_dir = dir.file("no such folder");
    DrawerSettingsForm unwritable(services);
    unwritable.drawer_port = "OPEN";
    unwritable.save_enabled = true;
    EXPECT_THROW(unwritable.save(DrawerSettingsForm::SaveFrom::OwnButton, recorder()), std::exception);
    EXPECT_TRUE(unwritable.save_enabled);
    EXPECT_EQ(settings.drawer_program_port, before.drawer_program_port);
}

TEST_F(DrawerFormTest, TestOpenerStartsTheSelectedOptionIgnoresFailuresAndEnablesSave) {
    // Records the option before throwing, so the list of openers shows that the start was
    // attempted even though it failed.
    struct FailingOpener : FakeDevices {
        void run_drawer_program(const std::string& option) override {
            FakeDevices::run_drawer_program(option);
            throw std::runtime_error("no opener");
        }
    };
    FailingOpener failing;
    for (StationDevices* used : {static_cast<StationDevices*>(&devices), static_cast<StationDevices*>(&failing)}) {
        services.devices = used;
        DrawerSettingsForm form(services);
        form.test_opener();  // no option selected: nothing starts
        EXPECT_TRUE(form.save_enabled);
        form.select_port("ECOM3");
        // The first click already enabled save, so it is cleared to show that a click with an
        // option selected enables it too, even when the opener throws.
        form.save_enabled = false;
        EXPECT_NO_THROW(form.test_opener());
        EXPECT_TRUE(form.save_enabled);
    }
    // One entry for each device after two clicks: the click without an option started nothing.
    EXPECT_EQ(devices.openers, (std::vector<std::string>{"ECOM3"}));
    EXPECT_EQ(failing.openers, (std::vector<std::string>{"ECOM3"}));
}

// The argument is the text of one key press, so "12" is refused although both characters are
// digits, while a key that yields no text is let through.
TEST(DrawerSettingsFormKeys, LengthBoxTakesOnlyDigitsBackspaceAndEnter) {
    for (const char* typed : {"0", "5", "9", "\b", "\r", ""}) EXPECT_TRUE(DrawerSettingsForm::length_key_allowed(typed));
    for (const char* typed : {"a", "-", " ", ".", "12", "\t", "\x1b"})
        EXPECT_FALSE(DrawerSettingsForm::length_key_allowed(typed)) << typed;
}

TEST_F(DrawerFormTest, TesterListsAndHints) {
    const auto ports = DrawerTesterForm::port_list();
    // Two named entries, then LPT1 to LPT40 at 2 to 41 and COM1 to COM60 at 42 to 101, make 102.
    ASSERT_EQ(ports.size(), 102u);
    EXPECT_EQ(ports[0], "DEFAULT");
    EXPECT_EQ(ports[1], "Def TMU");
    EXPECT_EQ(ports[2], "LPT1");
    EXPECT_EQ(ports[41], "LPT40");
    EXPECT_EQ(ports[42], "COM1");
    EXPECT_EQ(ports[101], "COM60");
    EXPECT_EQ(DrawerTesterForm::kCommandPresets.size(), 11u);
    // Presets 1 and 5 hold the same text on purpose of this check; dropping the duplicate would
    // shift the later entries and change the count of 11.
    EXPECT_STREQ(DrawerTesterForm::kCommandPresets[1], DrawerTesterForm::kCommandPresets[5]);
    EXPECT_STREQ(DrawerTesterForm::kCommandPresets[0], "27,112,0,48,251");
    EXPECT_STREQ(DrawerTesterForm::kCommandPresets[10], "27,7,11,55,7");

    const std::string lpt_com = "Untuk koneksi Menggunakan LPT atau COM, dan bukan untuk koneksi ke USB";
    // Only the exact names "DEFAULT" and "Def TMU" have hints of their own. Any other text here,
    // including lower-case "default", a device path and an empty box, gets the LPT and COM hint.
    const std::pair<const char*, std::string> hints[] = {
        {"DEFAULT",
         "Gunakan ini untuk spool ke default printer, akan terhubung ke settingan default printer di control panel"},
        {"Def TMU", "Lebih compatible utk epson TMU menggunakan koneksi USB"},
        {"LPT1", lpt_com},
        {"/dev/usb/lp0", lpt_com},
        {"default", lpt_com},
        {"", lpt_com},
    };
    for (const auto& [port, hint] : hints) EXPECT_EQ(DrawerTesterForm::hint_for(port), hint) << port;
}

// With no file, load writes the defaults to disk but does not show them: the boxes end up empty,
// and even the "stale" port is cleared.
TEST_F(DrawerFormTest, TesterLoadReadsTheBoxesOrWritesTheDefaultFile) {
    settings.drawer_command_port = "COM3";
    DrawerTesterForm missing(services, [] { return std::string("KASIR"); });
    missing.port = "stale";
    missing.load();
    EXPECT_EQ(missing.port, "");
    EXPECT_EQ(missing.command, "");
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    EXPECT_EQ(settings.drawer_command_port, "COM3");  // memory untouched
    EXPECT_FALSE(settings.drawer_command_enabled);

    // The flag line has no bearing on the boxes, so port and command are filled in even though the
    // first line is not a boolean.
    dir.write("setting_drawer2.ini", "not a boolean\r\nCOM1\r\n27,120,1\r\n");
    DrawerTesterForm present(services, [] { return std::string("KASIR"); });
    present.load();
    EXPECT_EQ(present.port, "COM1");
    EXPECT_EQ(present.command, "27,120,1");
}

// Firing tries out what is in the boxes: port and command go into memory and to the device, but
// the file keeps its old lines and the kick stays disabled.
TEST_F(DrawerFormTest, TesterFireSetsMemoryOnlyAndKicksOnTheCurrentPrinter) {
    dir.write("setting_drawer2.ini", "False\r\nCOM1\r\n27,120,1\r\n");
    std::string printer = "KASIR";
    // The form gets a function rather than a name, and the lambda captures by reference, so the
    // later change to "FORM" is visible to it.
    DrawerTesterForm tester(services, [&] { return printer; });
    tester.load();
    tester.port = "DEFAULT";
    tester.command = "27,112,0,48,251";
    printer = "FORM";  // asked for when firing
    tester.fire();
    ASSERT_EQ(devices.drawer_kicks.size(), 1u);
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command_port, "DEFAULT");
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command, "27,112,0,48,251");
    EXPECT_EQ(devices.printers_at_kick[0], "FORM");
    EXPECT_EQ(settings.drawer_command_port, "DEFAULT");
    EXPECT_EQ(settings.drawer_command, "27,112,0,48,251");
    EXPECT_FALSE(settings.drawer_command_enabled);
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "False\r\nCOM1\r\n27,120,1\r\n");

    // An error from the device passes through fire with its text unchanged, unlike the opener test
    // of the settings form, which swallows failures.
    devices.fail_with = "drawer command \"27,x\": field 2 is not a number";
    tester.command = "27,x";
    try {
        tester.fire();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "drawer command \"27,x\": field 2 is not a number");
    }
}

// Confirming writes the command kick as enabled and turns the opener program off in the file, in
// memory and on the settings form, while the port and pole display lines of the first file stay as
// they were.
TEST_F(DrawerFormTest, TesterConfirmMakesTheCommandKickTheOnlyWay) {
    dir.write("setting_drawer.ini", "True\r\nECOM2\r\nTrue\r\nCOM5\r\nTemplate 1\r\n20\r\n");
    dir.write("setting_drawer2.ini", "False\r\n\r\n\r\n");
    settings.drawer_program_enabled = true;
    // Must equal the template in the file, since loaded_form ends with show, which takes the
    // template from memory.
    settings.pole_display_template = "Template 1";
    DrawerSettingsForm form = loaded_form();
    DrawerTesterForm tester(services, [] { return std::string("KASIR"); });
    tester.load();
    tester.port = "LPT2";
    // An empty command is accepted and saved as an empty line.
    tester.command = "";
    tester.confirm(form, recorder());

    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nLPT2\r\n\r\n");
    EXPECT_EQ(dir.read("setting_drawer.ini"), "False\r\nECOM2\r\nTrue\r\nCOM5\r\nTemplate 1\r\n20\r\n");
    // A single message shows that the settings form adds none of its own when the tester confirms.
    EXPECT_EQ(told, (std::vector<std::string>{"Data telah disimpan"}));
    EXPECT_FALSE(form.drawer_program);
    EXPECT_FALSE(form.port_options_enabled);
    EXPECT_FALSE(form.save_enabled);
    EXPECT_FALSE(settings.drawer_program_enabled);
    EXPECT_TRUE(settings.drawer_command_enabled);
    EXPECT_EQ(settings.drawer_command_port, "LPT2");
    EXPECT_EQ(settings.drawer_command, "");
    // Confirming only stores the choice; no drawer is kicked.
    EXPECT_TRUE(devices.drawer_kicks.empty());
}
