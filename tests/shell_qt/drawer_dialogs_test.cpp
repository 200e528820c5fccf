/*
 * Drives the cash drawer settings dialog and the tester opened from it by clicking and typing into
 * their controls, then checks the files, the settings in memory, the recorded messages and the
 * recorded device calls. The two ways to open the drawer exclude each other on saving: saving in
 * the settings dialog switches the command kick off, and OK in the tester switches the opener
 * program off. Files are written before a dialog opens, because it reads them at that point. The
 * tester holds up the click that opens it, so its checks run from a timer.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "qt_fixture.h"
#include "tunnel/shell/qt/drawer_settings_dialog.h"
#include "tunnel/shell/qt/drawer_tester_dialog.h"

using namespace nt;

namespace {

class DrawerDialogTest : public ShellTest {
protected:
    // The callback supplies the current printer name; "KASIR" is what a kick fired from the tester
    // is later expected to carry.
    std::unique_ptr<DrawerSettingsDialog> open_settings() {
        auto dialog = std::make_unique<DrawerSettingsDialog>(context, [] { return std::string("KASIR"); });
        dialog->show();
        return dialog;
    }
    // Each option button is found by a name made from its text, so "RJ11" looks up
    // "RadioGroup1_RJ11".
    QRadioButton* option(QWidget& dialog, const char* text) {
        return child<QRadioButton>(dialog, (std::string("RadioGroup1_") + text).c_str());
    }
    // The tester opened from the settings dialog; `action` runs while it is shown.
    void with_tester(DrawerSettingsDialog& settings, std::function<void(DrawerTesterDialog&)> action) {
        // The click on Button4 returns only after the tester has closed, so code placed after it
        // would come too late. The timer ticks inside the tester's own event loop and finds it
        // there; `ran` then proves that the action took place.
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* tester = settings.findChild<DrawerTesterDialog*>();
            // The timer keeps ticking, so `ran` limits the action to one call, even if a tick
            // arrives while the action itself is processing events. Ticks before the tester is
            // visible do nothing.
            if (!tester || !tester->isVisible() || ran) return;
            ran = true;
            action(*tester);
            // An action may leave the tester open; without this the click below would never
            // return.
            if (tester->isVisible()) tester->reject();
        });
        poll.start(5);
        QTest::mouseClick(child<QPushButton>(settings, "Button4"), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
};

}  // namespace

TEST_F(DrawerDialogTest, SettingsDialogLoadsTheFileIntoItsControls) {
    dir.write("setting_drawer.ini", "True\r\nRJ11\r\nFalse\r\nCOM7\r\nTemplate 3\r\n32\r\n");
    // The file says "Template 3" and memory says "Template 2", so the check on the template box
    // can tell the two sources apart.
    settings.pole_display_template = "Template 2";
    auto dialog = open_settings();
    EXPECT_EQ(dialog->windowTitle(), "Pengaturan Cash Drawer dan Pole Display");
    EXPECT_EQ(dialog->size(), QSize(640, 418));
    EXPECT_TRUE(child<QCheckBox>(*dialog, "CheckBox1")->isChecked());
    EXPECT_TRUE(option(*dialog, "RJ11")->isChecked());
    EXPECT_TRUE(option(*dialog, "OPEN")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*dialog, "CheckBox2")->isChecked());
    auto* pole_ports = child<QComboBox>(*dialog, "ComboBox1");
    EXPECT_FALSE(pole_ports->isEnabled());
    EXPECT_FALSE(child<QLabel>(*dialog, "Label2")->isEnabled());
    // The list runs without gaps, so index n holds COM(n+1): index 99 is COM100.
    EXPECT_EQ(pole_ports->count(), 100);
    EXPECT_EQ(pole_ports->itemText(0), "COM1");
    EXPECT_EQ(pole_ports->itemText(99), "COM100");
    EXPECT_EQ(pole_ports->currentText(), "COM7");
    // The template box takes the value in memory when the dialog is shown.
    EXPECT_EQ(child<QComboBox>(*dialog, "ComboBox2")->currentText(), "Template 2");
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit1")->text(), "32");
    EXPECT_TRUE(child<QPushButton>(*dialog, "Button1")->isEnabled());
}

TEST_F(DrawerDialogTest, MissingOrStrangeFileLeavesControlsUnsetExceptTheLength) {
    // Both passes share one folder, so the missing file has to come first. In the second pass "my
    // opener" matches no option and selects nothing. The blank length line shows as "20" in the
    // box, whereas load_drawer_settings turns such a line into "0".
    for (const char* content : {static_cast<const char*>(nullptr), "True\r\nmy opener\r\n\r\n\r\n\r\n   \r\n"}) {
        if (content) dir.write("setting_drawer.ini", content);
        auto dialog = open_settings();
        auto* group = child<QGroupBox>(*dialog, "RadioGroup1");
        for (auto* o : group->findChildren<QRadioButton*>()) EXPECT_FALSE(o->isChecked()) << o->text().toStdString();
        EXPECT_EQ(child<QLineEdit>(*dialog, "Edit1")->text(), "20");
        EXPECT_EQ(dialog->selected_port(), "");
    }
}

TEST_F(DrawerDialogTest, LengthBoxTakesOnlyDigitsAndBackspace) {
    auto dialog = open_settings();
    auto* edit = child<QLineEdit>(*dialog, "Edit1");
    edit->clear();
    // Of the five keys, "a", "-" and "x" are dropped, which leaves "40".
    QTest::keyClicks(edit, "4a0-x");
    EXPECT_EQ(edit->text(), "40");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "4");
}

TEST_F(DrawerDialogTest, OwnSaveWritesBothFilesAndSwitchesTheCommandKickOff) {
    // The command kick starts switched on, so that the save below has something to switch off.
    dir.write("setting_drawer2.ini", "True\r\nCOM2\r\n27,120,1\r\n");
    auto dialog = open_settings();
    EXPECT_TRUE(settings.drawer_command_enabled);  // reloaded on opening
    auto* save = child<QPushButton>(*dialog, "Button1");
    // Without a drawer file the opener box starts unchecked and there is nothing to save; the
    // first change enables the button.
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(child<QCheckBox>(*dialog, "CheckBox1"), Qt::LeftButton);
    EXPECT_TRUE(save->isEnabled());
    QTest::mouseClick(option(*dialog, "TILLKICK"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(*dialog, "CheckBox2"), Qt::LeftButton);
    EXPECT_TRUE(child<QComboBox>(*dialog, "ComboBox1")->isEnabled());
    // Both lists count from zero, so index 3 is COM4 and index 1 is "Template 2".
    child<QComboBox>(*dialog, "ComboBox1")->setCurrentIndex(3);
    child<QComboBox>(*dialog, "ComboBox2")->setCurrentIndex(1);
    // An emptied length goes to the file as an empty line but is held in memory as "0"; both are
    // checked below.
    child<QLineEdit>(*dialog, "Edit1")->setText("");
    QTest::mouseClick(save, Qt::LeftButton);

    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nTILLKICK\r\nTrue\r\nCOM4\r\nTemplate 2\r\n\r\n");
    // The file loses the port and command, while memory keeps them and only drops the enabled
    // flag.
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "False\r\n\r\n\r\n");
    ASSERT_EQ(messages.informations.size(), 1u);
    EXPECT_EQ(messages.informations[0], "Pengaturan Telah Disimpan");
    EXPECT_FALSE(save->isEnabled());
    const DeviceSettings& s = settings;
    EXPECT_TRUE(s.drawer_program_enabled);
    EXPECT_EQ(s.drawer_program_port, "TILLKICK");
    EXPECT_TRUE(s.pole_display_enabled);
    EXPECT_EQ(s.pole_display_port, "COM4");
    EXPECT_EQ(s.pole_display_template, "Template 2");
    EXPECT_EQ(s.pole_display_length, "0");
    EXPECT_FALSE(s.drawer_command_enabled);
    EXPECT_EQ(s.drawer_command_port, "COM2");  // kept in memory
    EXPECT_EQ(s.drawer_command, "27,120,1");
    EXPECT_TRUE(devices.jobs.empty());  // the pole display gets nothing
}

TEST_F(DrawerDialogTest, SavingAnOpenerWithoutPortIsRefused) {
    dir.write("setting_drawer.ini", "True\r\nnone of them\r\n");
    auto dialog = open_settings();
    // Copied after the dialog has opened, because opening it already reloads settings.
    const DeviceSettings before = settings;
    QTest::mouseClick(child<QPushButton>(*dialog, "Button1"), Qt::LeftButton);
    ASSERT_EQ(messages.informations.size(), 1u);
    EXPECT_NE(messages.informations[0], "Pengaturan Telah Disimpan");
    // The refusal comes before either file is touched: the drawer file is unchanged and the
    // command file has not been created. Save stays enabled, so the user can pick a port and try
    // again.
    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nnone of them\r\n");
    EXPECT_FALSE(dir.exists("setting_drawer2.ini"));
    EXPECT_EQ(settings.drawer_program_port, before.drawer_program_port);
    EXPECT_TRUE(child<QPushButton>(*dialog, "Button1")->isEnabled());
}

TEST_F(DrawerDialogTest, TestOpenerStartsTheChosenOptionAndEnablesSave) {
    dir.write("setting_drawer.ini", "True\r\nOPEN\r\n");
    auto dialog = open_settings();
    // Saving first disables the button, so finding it enabled at the end can only be the effect of
    // the test click on Button3.
    QTest::mouseClick(child<QPushButton>(*dialog, "Button1"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*dialog, "Button3"), Qt::LeftButton);
    EXPECT_EQ(devices.openers, (std::vector<std::string>{"OPEN"}));
    EXPECT_TRUE(child<QPushButton>(*dialog, "Button1")->isEnabled());
}

TEST_F(DrawerDialogTest, TesterOpenedWithoutItsFileCreatesItAndShowsEmptyBoxes) {
    auto drawer_dialog = open_settings();
    ASSERT_FALSE(dir.exists("setting_drawer2.ini"));  // creating the settings dialog left it alone
    with_tester(*drawer_dialog, [&](DrawerTesterDialog& tester) {
        EXPECT_EQ(tester.windowTitle(), "Tes Buka Laci Kasir");
        EXPECT_EQ(tester.size(), QSize(636, 213));
        auto* ports = child<QComboBox>(tester, "ComboBox1");
        auto* commands = child<QComboBox>(tester, "ComboBox2");
        EXPECT_EQ(ports->currentText(), "");
        EXPECT_EQ(commands->currentText(), "");
        // Two fixed entries, 40 LPT ports and 60 COM ports make 102. LPTn therefore sits at index
        // n+1 and COMn at n+41, as with COM1 at 42.
        EXPECT_EQ(ports->count(), 102);
        EXPECT_EQ(ports->itemText(0), "DEFAULT");
        EXPECT_EQ(ports->itemText(1), "Def TMU");
        EXPECT_EQ(ports->itemText(2), "LPT1");
        EXPECT_EQ(ports->itemText(41), "LPT40");
        EXPECT_EQ(ports->itemText(42), "COM1");
        EXPECT_EQ(ports->itemText(101), "COM60");
        EXPECT_EQ(commands->count(), 11);
        EXPECT_EQ(commands->itemText(0), "27,112,0,48,251");
        EXPECT_EQ(commands->itemText(5), "27,112,0,50,250");
        EXPECT_EQ(commands->itemText(10), "27,7,11,55,7");
        EXPECT_EQ(child<QLabel>(tester, "Label4")->text(), "...");
    });
    // Opening the tester wrote the defaults with "True", yet the kick stays off in memory for this
    // run, just as the boxes stayed empty.
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    EXPECT_FALSE(settings.drawer_command_enabled);
}

TEST_F(DrawerDialogTest, TesterHintFollowsThePortText) {
    auto drawer_dialog = open_settings();
    with_tester(*drawer_dialog, [&](DrawerTesterDialog& tester) {
        auto* ports = child<QComboBox>(tester, "ComboBox1");
        auto* hint = child<QLabel>(tester, "Label4");
        ports->setCurrentIndex(1);
        EXPECT_EQ(hint->text(), "Lebih compatible utk epson TMU menggunakan koneksi USB");
        ports->setCurrentIndex(0);
        EXPECT_EQ(hint->text(),
                  "Gunakan ini untuk spool ke default printer, akan terhubung ke settingan default printer di control "
                  "panel");
        // A typed device path is not in the list and gets the hint for LPT and COM.
        ports->setEditText("/dev/usb/lp0");
        EXPECT_EQ(hint->text(), "Untuk koneksi Menggunakan LPT atau COM, dan bukan untuk koneksi ke USB");
    });
}

TEST_F(DrawerDialogTest, TesterFireUsesTheBoxesInMemoryOnlyAndCancelKeepsThem) {
    dir.write("setting_drawer2.ini", "False\r\nCOM1\r\n27,120,1\r\n");
    auto drawer_dialog = open_settings();
    with_tester(*drawer_dialog, [&](DrawerTesterDialog& tester) {
        EXPECT_EQ(child<QComboBox>(tester, "ComboBox1")->currentText(), "COM1");
        EXPECT_EQ(child<QComboBox>(tester, "ComboBox2")->currentText(), "27,120,1");
        child<QComboBox>(tester, "ComboBox1")->setCurrentIndex(0);
        child<QComboBox>(tester, "ComboBox2")->setCurrentIndex(0);
        // Firing copies the boxes into the settings before the kick. Button2 then closes the
        // tester without undoing that, so memory holds the new values while the file still has
        // COM1. The enabled flag stays false, since trying a command does not switch it on.
        QTest::mouseClick(child<QPushButton>(tester, "Button3"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(tester, "Button2"), Qt::LeftButton);
        EXPECT_FALSE(tester.isVisible());
    });
    ASSERT_EQ(devices.drawer_kicks.size(), 1u);
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command_port, "DEFAULT");
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command, "27,112,0,48,251");
    EXPECT_EQ(devices.printers_at_kick[0], "KASIR");
    EXPECT_EQ(settings.drawer_command_port, "DEFAULT");
    EXPECT_EQ(settings.drawer_command, "27,112,0,48,251");
    EXPECT_FALSE(settings.drawer_command_enabled);
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "False\r\nCOM1\r\n27,120,1\r\n");
    EXPECT_TRUE(drawer_dialog->isVisible());
}

TEST_F(DrawerDialogTest, TesterFireErrorReachesTheUser) {
    auto drawer_dialog = open_settings();
    // The fake device fails with this fixed text, whatever the boxes hold.
    devices.fail_with = "drawer command \"27,x\": field 2 is not a number";
    with_tester(*drawer_dialog, [&](DrawerTesterDialog& tester) {
        QTest::mouseClick(child<QPushButton>(tester, "Button3"), Qt::LeftButton);
    });
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "drawer command \"27,x\": field 2 is not a number");
}

TEST_F(DrawerDialogTest, TesterOkMakesTheCommandKickTheOnlyWayAndClosesBothDialogs) {
    dir.write("setting_drawer.ini", "True\r\nECOM2\r\nTrue\r\nCOM5\r\nTemplate 1\r\n20\r\n");
    dir.write("setting_drawer2.ini", "False\r\n\r\n\r\n");
    // The opener is on and the command kick off, the reverse of what OK must leave behind.
    settings.drawer_program_enabled = true;
    settings.pole_display_template = "Template 1";
    auto drawer_dialog = open_settings();
    with_tester(*drawer_dialog, [&](DrawerTesterDialog& tester) {
        child<QComboBox>(tester, "ComboBox1")->setEditText("LPT2");
        // An empty command is accepted and stored as an empty third line.
        child<QComboBox>(tester, "ComboBox2")->setEditText("");
        QTest::mouseClick(child<QPushButton>(tester, "Button1"), Qt::LeftButton);
        EXPECT_FALSE(tester.isVisible());
    });
    EXPECT_FALSE(drawer_dialog->isVisible());
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nLPT2\r\n\r\n");
    // Only the first line turns from "True" to "False"; the port and the pole display lines
    // survive the switch.
    EXPECT_EQ(dir.read("setting_drawer.ini"), "False\r\nECOM2\r\nTrue\r\nCOM5\r\nTemplate 1\r\n20\r\n");
    ASSERT_EQ(messages.informations.size(), 1u);
    EXPECT_EQ(messages.informations[0], "Data telah disimpan");
    const DeviceSettings& s = settings;
    EXPECT_FALSE(s.drawer_program_enabled);
    EXPECT_TRUE(s.drawer_command_enabled);
    EXPECT_EQ(s.drawer_command_port, "LPT2");
    EXPECT_EQ(s.drawer_command, "");
    // OK stores the values without firing a kick.
    EXPECT_TRUE(devices.drawer_kicks.empty());
}
