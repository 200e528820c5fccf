// The Win32 dialogs and the logo panel in this process, driven as a user
// would through their own modal loops: what they show, what their buttons
// write and send, and the message boxes they own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tunnel/devices/logo_file.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/rollback_dialog.h"
#include "window_fixture.h"

namespace nt {
namespace {

using namespace win32;
using namespace test;
using namespace std::chrono_literals;

// The job a rollback is expected to send: one three-byte command repeated 12 times, 36 bytes in
// all.
const std::string kRollback = [] {
    std::string bytes;
    for (int i = 0; i < 12; ++i) bytes += "\x1b\x6a\x24";
    return bytes;
}();

// A 24-bit Windows bitmap of one colour.
std::string bitmap(int width, int height) {
    // Rows are padded to a multiple of 4 bytes, as the format requires: 300 pixels take 900 bytes
    // and need no padding, while 5 pixels take 15 and are stored in 16.
    const int row = (width * 3 + 3) / 4 * 4;
    const uint32_t pixels = static_cast<uint32_t>(row * height);
    std::string bytes;
    // Appends the low `size` bytes of `value`, lowest first, as bitmap headers store their
    // numbers: put(54, 4) appends 54, 0, 0, 0.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "BM";
    // The file header: the whole file's size, a reserved zero, and the offset of the pixels, which
    // is 14 bytes of file header plus 40 of info header.
    put(54 + pixels, 4), put(0, 4), put(54, 4);
    // The info header opens with its own size, then width, height, one plane and 24 bits a pixel.
    put(40, 4), put(static_cast<uint32_t>(width), 4), put(static_cast<uint32_t>(height), 4), put(1, 2), put(24, 2);
    // No compression, the size of the pixel data, 2835 pixels per metre both ways (72 dpi), and no
    // palette.
    put(0, 4), put(pixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    bytes.append(pixels, '\x40');
    return bytes;
}

// The client size scaled back to 96 dpi, so that the expected sizes hold on any display: 960
// pixels at 144 dpi come back as 640.
SIZE client_at_96_dpi(HWND dialog) {
    RECT r;
    GetClientRect(dialog, &r);
    const int dpi = static_cast<int>(GetDpiForWindow(dialog));
    return {MulDiv(r.right, 96, dpi), MulDiv(r.bottom, 96, dpi)};
}

class DialogTest : public WindowTest {
protected:
    // Clicks "Cash Drawer" and returns once the dialog has closed and `script` has run through.
    void open_drawer_settings(ModalScript& script) {
        // The script has to be filled before this click, because its steps run while the dialog's
        // own loop is still going.
        click(item(kButton5));
        EXPECT_TRUE(script.done()) << script.waiting_for();
    }
};

// One pass through the settings dialog: the first step compares what it shows with the files and
// the memory, then changes it and saves; the second answers the message box; the third leaves. The
// files and `settings` are compared only after the dialog has closed.
TEST_F(DialogTest, SettingsDialogShowsTheFileAndItsSaveWritesBothFilesAndTellsTheUser) {
    // The last line, the display's length, is left empty; the dialog is expected to show 20 for
    // it.
    dir.write("setting_drawer.ini", "False\r\nRJ11\r\nFalse\r\nCOM7\r\nTemplate 3\r\n\r\n");
    dir.write("setting_drawer2.ini", "True\r\nCOM2\r\n27,120,1\r\n");
    // Differs from the file's "Template 3" on purpose, to show which of the two the dialog uses.
    settings.pole_display_template = "Template 2";
    ModalScript script;
    script
        .then(kDrawerSettingsTitle,
              [&](HWND d) {
                  const SIZE client = client_at_96_dpi(d);
                  EXPECT_EQ(client.cx, 640);
                  EXPECT_EQ(client.cy, 418);
                  EXPECT_TRUE(settings.drawer_command_enabled);  // reloaded on opening
                  // The port options have consecutive ids, so an option is reached by its offset
                  // from the first: 9 is RJ11 and 11 is TILLKICK.
                  HWND rj11 = GetDlgItem(d, kDrawerPortOption + 9);
                  EXPECT_EQ(text_of(rj11), L"RJ11");
                  EXPECT_TRUE(checked(rj11));
                  EXPECT_FALSE(IsWindowEnabled(rj11));  // the opener is off
                  // The port list is off because the file's third line, the pole display's switch,
                  // is False.
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kSettingsComboBox1)));
                  EXPECT_EQ(SendMessageW(GetDlgItem(d, kSettingsComboBox1), CB_GETCOUNT, 0, 0), 100);
                  EXPECT_EQ(text_of(GetDlgItem(d, kSettingsComboBox1)), L"COM7");
                  EXPECT_EQ(text_of(GetDlgItem(d, kSettingsComboBox2)), L"Template 2");  // from memory
                  EXPECT_EQ(text_of(GetDlgItem(d, kSettingsEdit1)), L"20");
                  // The user's changes.
                  click(GetDlgItem(d, kSettingsCheckBox1));
                  EXPECT_TRUE(IsWindowEnabled(rj11));
                  click(GetDlgItem(d, kDrawerPortOption + 11));  // TILLKICK
                  click(GetDlgItem(d, kSettingsCheckBox2));
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kSettingsComboBox1)));
                  SetWindowTextW(GetDlgItem(d, kSettingsComboBox1), L"COM4");
                  HWND length = GetDlgItem(d, kSettingsEdit1);
                  // Emptied first, so that the text afterwards comes from the typed characters
                  // alone.
                  SetWindowTextW(length, L"");
                  // Characters go in one by one as WM_CHAR because SetWindowTextW would bypass the
                  // field's filter for typed input. Of 4, a, 0 and - only the digits stay, which
                  // gives 40.
                  for (wchar_t typed : {L'4', L'a', L'0', L'-'}) SendMessageW(length, WM_CHAR, typed, 0);
                  EXPECT_EQ(text_of(length), L"40");
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kSettingsButton1)));
                  // Saving opens a message box that only the next step answers, so this step has
                  // to return first.
                  press_later(d, kSettingsButton1);
              })
        .then(kMainWindowTitle,
              [&](HWND box) {
                  EXPECT_EQ(message_text(box), L"Pengaturan Telah Disimpan");
                  // The box belongs to the settings dialog rather than the main window, so the
                  // dialog cannot be used until the box is answered.
                  EXPECT_EQ(owner_of(box), FindWindowW(L"#32770", kDrawerSettingsTitle));
                  close_message_box(box);
              })
        .then(kDrawerSettingsTitle, [&](HWND d) {
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kSettingsButton1)));  // until the next change
            press_later(d, kSettingsButton2);  // "Keluar"
        });
    open_drawer_settings(script);

    // The user's choices are saved together with the template from memory: "Template 2" replaces
    // the file's "Template 3", and 40 fills the line that was empty.
    EXPECT_EQ(dir.read("setting_drawer.ini"), "True\r\nTILLKICK\r\nTrue\r\nCOM4\r\nTemplate 2\r\n40\r\n");
    // Switching the drawer program on switches the command kick off, and its port and command are
    // emptied with it.
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "False\r\n\r\n\r\n");
    EXPECT_TRUE(settings.drawer_program_enabled);
    EXPECT_EQ(settings.drawer_program_port, "TILLKICK");
    EXPECT_EQ(settings.pole_display_port, "COM4");
    EXPECT_EQ(settings.pole_display_length, "40");
    EXPECT_FALSE(settings.drawer_command_enabled);
    EXPECT_FALSE(IsWindow(FindWindowW(L"#32770", kDrawerSettingsTitle)));
}

// The tester is opened from the settings dialog. Its first kick fails and is told in a box, the
// second succeeds, and OK saves the command kick, which switches the drawer program off and closes
// both dialogs.
TEST_F(DialogTest, TesterFiresTheBoxesCommandTellsItsErrorsAndOkSwitchesTheCommandKickOn) {
    window_.set_printers({"KASIR"});
    // The drawer program starts switched on, so that its going off at the end can be seen.
    dir.write("setting_drawer.ini", "True\r\nOPEN\r\nFalse\r\nCOM1\r\nTemplate 1\r\n20\r\n");
    settings.pole_display_template = "Template 1";
    HWND settings_dialog = nullptr;
    ModalScript script;
    script
        .then(kDrawerSettingsTitle,
              [&](HWND d) {
                  // Kept for the later steps, which check the tester's owner and look at this
                  // dialog again behind the last message box.
                  settings_dialog = d;
                  press_later(d, kSettingsButton4);  // "Jika tidak bisa klik Advance Mode"
              })
        .then(kDrawerTesterTitle,
              [&](HWND t) {
                  const SIZE client = client_at_96_dpi(t);
                  EXPECT_EQ(client.cx, 636);
                  EXPECT_EQ(client.cy, 213);
                  EXPECT_EQ(owner_of(t), settings_dialog);
                  // No file yet: it is written with its defaults and the boxes stay empty.
                  EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
                  HWND ports = GetDlgItem(t, kTesterComboBox1);
                  HWND commands = GetDlgItem(t, kTesterComboBox2);
                  EXPECT_EQ(text_of(ports), L"");
                  EXPECT_EQ(text_of(commands), L"");
                  EXPECT_EQ(SendMessageW(ports, CB_GETCOUNT, 0, 0), 102);
                  // Items count from zero, so 101 is the last of the 102.
                  EXPECT_EQ(combo_item(ports, 101), L"COM60");
                  EXPECT_EQ(SendMessageW(commands, CB_GETCOUNT, 0, 0), 11);
                  EXPECT_EQ(text_of(GetDlgItem(t, kTesterLabel4)), L"...");
                  // Choosing "Def TMU" from the list shows its hint.
                  SendMessageW(ports, CB_SETCURSEL, 1, 0);
                  // CB_SETCURSEL does not notify the parent, so the message a user's choice would
                  // cause is sent by hand.
                  SendMessageW(t, WM_COMMAND, MAKEWPARAM(kTesterComboBox1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(ports));
                  EXPECT_EQ(text_of(GetDlgItem(t, kTesterLabel4)), L"Lebih compatible utk epson TMU menggunakan koneksi USB");
                  SetWindowTextW(ports, L"DEFAULT");
                  SetWindowTextW(commands, L"27,112,0,48,251");
                  // Makes the coming kick fail with this text, which the message box has to show
                  // word for word.
                  devices.fail_with = "Printer \"KASIR\" is not installed";
                  press_later(t, kTesterButton3);  // "TES BUKA"
              })
        .then(kMainWindowTitle,
              [&](HWND box) {
                  EXPECT_EQ(message_text(box), L"Printer \"KASIR\" is not installed");
                  EXPECT_EQ(owner_of(box), FindWindowW(L"#32770", kDrawerTesterTitle));
                  // Cleared before the box closes, so that the next try in the same tester
                  // succeeds.
                  devices.fail_with.clear();
                  close_message_box(box);
              })
        .then(kDrawerTesterTitle,
              [&](HWND t) {
                  // Sent rather than posted, so the kick has been made by the time the next line
                  // counts it. One is counted, so the failed try left no record.
                  SendMessageW(t, WM_COMMAND, MAKEWPARAM(kTesterButton3, BN_CLICKED), 0);
                  EXPECT_EQ(devices.drawer_kicks.size(), 1u);
                  press_later(t, kTesterButton1);  // "OK"
              })
        .then(kMainWindowTitle, [&](HWND box) {
            EXPECT_EQ(message_text(box), L"Data telah disimpan");
            // The settings dialog already shows its saved values behind it.
            EXPECT_FALSE(checked(GetDlgItem(settings_dialog, kSettingsCheckBox1)));
            close_message_box(box);
        });
    open_drawer_settings(script);

    ASSERT_EQ(devices.drawer_kicks.size(), 1u);
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command_port, "DEFAULT");
    EXPECT_EQ(devices.drawer_kicks[0].drawer_command, "27,112,0,48,251");
    // The kick goes to the printer chosen in the main window, the only one set above.
    EXPECT_EQ(devices.printers_at_kick[0], "KASIR");
    EXPECT_EQ(dir.read("setting_drawer2.ini"), "True\r\nDEFAULT\r\n27,112,0,48,251\r\n");
    // Only the first line changes, from True to False; the port "OPEN" and the display's lines are
    // kept.
    EXPECT_EQ(dir.read("setting_drawer.ini"), "False\r\nOPEN\r\nFalse\r\nCOM1\r\nTemplate 1\r\n20\r\n");
    // The two ways of opening the drawer exclude each other: one is on now and the other off.
    EXPECT_TRUE(settings.drawer_command_enabled);
    EXPECT_FALSE(settings.drawer_program_enabled);
    // OK closed both dialogs.
    EXPECT_FALSE(IsWindow(FindWindowW(L"#32770", kDrawerTesterTitle)));
    EXPECT_FALSE(IsWindow(FindWindowW(L"#32770", kDrawerSettingsTitle)));
}

class RollbackTest : public WindowTest {
protected:
    RollbackTest() {
        window_.set_printers({"KASIR", "FORM"});
        // FORM is second in the printer list, so a job that reaches it shows that the job's
        // printer was followed and not the first one.
        window_.show_job_selection("FAKTUR CONT FORM EPSON LX DENGAN LOGO", "FORM");
    }
    // The dialog's own loop turns ENTER on the focused control into a click of the default button.
    static void press_enter() {
        // Posted, because a message sent straight to the control would never pass through the
        // dialog's loop, where ENTER is turned into the click.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(GetFocus(), WM_KEYUP, VK_RETURN, 0);
    }
};

// ENTER is pressed twice in one dialog. The first try fails and its box is answered with the
// dialog still open; the second sends the feed and closes it.
TEST_F(RollbackTest, EnterFeedsTheFormBackAfterAFailedTryThatLeftTheDialogOpen) {
    devices.fail_with = "Printer \"FORM\" is not installed";
    ModalScript script;
    script
        .then(kRollbackTitle,
              [&](HWND d) {
                  EXPECT_TRUE(window_.rollback_dialog().shown());
                  EXPECT_FALSE(IsWindowVisible(window_.handle()));
                  const SIZE client = client_at_96_dpi(d);
                  EXPECT_EQ(client.cx, 578);
                  EXPECT_EQ(client.cy, 222);
                  EXPECT_EQ(text_of(GetDlgItem(d, kRollbackButton1)), L"Tekan ENTER Untuk Rollback Kertas");
                  // press_enter posts to whatever has the focus, so the button must have it from
                  // the start.
                  EXPECT_EQ(GetFocus(), GetDlgItem(d, kRollbackButton1));
                  press_enter();
              })
        .then(kMainWindowTitle,
              [&](HWND box) {
                  EXPECT_EQ(message_text(box), L"Printer \"FORM\" is not installed");
                  EXPECT_EQ(owner_of(box), FindWindowW(L"#32770", kRollbackTitle));
                  devices.fail_with.clear();
                  close_message_box(box);
              })
        .then(kRollbackTitle, [&](HWND) { press_enter(); });
    // Comes back only when the dialog has closed, so the steps above run inside this call.
    window_.paper_rollback();
    EXPECT_TRUE(script.done()) << script.waiting_for();
    EXPECT_FALSE(window_.rollback_dialog().shown());
    // The failed try leaves no job behind, so the one recorded is the second.
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_EQ(devices.jobs[0].printer, "FORM");
    EXPECT_EQ(devices.jobs[0].bytes, kRollback);
    EXPECT_FALSE(IsWindowVisible(window_.handle()));  // back only through "Show Form"
}

// A second rollback is asked for from inside the first dialog. That dialog closes, a new one
// appears about a second later, and closing this one by its title bar must feed nothing.
TEST_F(RollbackTest, AFurtherFormClosesTheDialogForASecondAndTheTitleBarCloseSendsNothing) {
    std::chrono::steady_clock::time_point closed_at, reopened_at;
    HWND first = nullptr;
    ModalScript script;
    script
        .then(kRollbackTitle,
              [&](HWND d) {
                  first = d;
                  window_.paper_rollback();  // a further logo form printed while it is open
                  closed_at = std::chrono::steady_clock::now();
              })
        .then("the dialog shown again",
              [&] {
                  // The class and title are the same for both dialogs, so the first one's handle
                  // is what tells the new one apart; null keeps the script waiting.
                  HWND d = FindWindowW(L"#32770", kRollbackTitle);
                  return d != first ? d : nullptr;
              },
              [&](HWND d) {
            reopened_at = std::chrono::steady_clock::now();
            PostMessageW(d, WM_CLOSE, 0, 0);
        });
    window_.paper_rollback();  // returns when the timer has closed it
    EXPECT_FALSE(window_.rollback_dialog().shown());
    // The outer call has returned before the second dialog appears, so messages are pumped here
    // until it has opened and the script has closed it.
    EXPECT_TRUE(pump_until([&] { return script.done() && !window_.rollback_dialog().shown(); }, 5s))
        << script.waiting_for();
    // closed_at is read a little after the dialog really closed, so slightly less than a full
    // second is accepted.
    EXPECT_GE(reopened_at - closed_at, 900ms);
    EXPECT_TRUE(devices.jobs.empty());
}

class LogoPanelTest : public WindowTest {
protected:
    // GetDlgItem finds direct children only, so the panel's controls are looked up in the panel
    // and not in the window.
    HWND in_panel(int id) const { return GetDlgItem(item(kPanel1), id); }
    SIZE preview_size() const {
        BITMAP b{};
        // STM_GETIMAGE hands out the bitmap the control is using, not a copy, so it must not be
        // deleted here.
        auto picture = reinterpret_cast<HBITMAP>(SendMessageW(in_panel(kImage1), STM_GETIMAGE, IMAGE_BITMAP, 0));
        // No picture counts as 0 x 0, which the test reads as an empty preview.
        if (!picture || !GetObjectW(picture, sizeof b, &b)) return {0, 0};
        return {b.bmWidth, b.bmHeight};
    }
};

// Four picks are made in turn: cancelled, a good bitmap, a file that is no picture, and one that
// is too large. Only the second may change the preview and logo.ini; the two refused files must
// leave both as they were.
TEST_F(LogoPanelTest, LoadBmpTakesAnyBitmapAndRemembersItWhileCancelAndNonPicturesChangeNothing) {
    dir.write("big.bmp", bitmap(300, 300));
    dir.write("notes.bmp", "not a picture");
    std::optional<std::wstring> chosen;
    // The chooser captures `chosen` by reference, so each later assignment decides the next pick;
    // empty stands for a cancelled dialog.
    window_.set_logo_chooser([&](HWND) { return chosen; });

    click(item(kButton7));
    EXPECT_TRUE(IsWindowVisible(item(kPanel1)));
    EXPECT_FALSE(IsWindowVisible(item(kMemo1)));

    click(in_panel(kButton8));  // cancelled
    EXPECT_FALSE(dir.exists("logo.ini"));
    EXPECT_EQ(preview_size().cx, 0);

    chosen = to_wide(dir.file("big.bmp"));
    click(in_panel(kButton8));
    EXPECT_EQ(preview_size().cx, 300);  // taken as it is
    EXPECT_EQ(settings.logo_path, std::filesystem::path(dir.file("big.bmp")).lexically_normal().string());
    EXPECT_EQ(dir.read("logo.ini"), settings.logo_path + "\r\n");
    RECT preview;
    GetClientRect(in_panel(kImage1), &preview);
    // The picture box keeps its width of 126 at 96 dpi, although the bitmap is 300 wide.
    EXPECT_EQ(MulDiv(preview.right, 96, static_cast<int>(GetDpiForWindow(window_.handle()))), 126);

    chosen = to_wide(dir.file("notes.bmp"));
    ModalScript script;
    script.then(kMainWindowTitle, [&](HWND box) {
        EXPECT_NE(message_text(box).find(L"cannot load the picture"), std::wstring::npos);
        EXPECT_EQ(owner_of(box), window_.handle());
        close_message_box(box);
    });
    click(in_panel(kButton8));
    EXPECT_TRUE(script.done()) << script.waiting_for();
    // The refused file has not replaced the earlier picture, on screen or in logo.ini.
    EXPECT_EQ(preview_size().cx, 300);
    EXPECT_EQ(dir.read("logo.ini"), settings.logo_path + "\r\n");

    // A file larger than any logo is not read at all.
    {
        // The stream is a temporary and closes at the end of this statement, so the file can then
        // be stretched to one byte over the limit.
        std::ofstream(dir.file("huge.bmp"), std::ios::binary) << "BM";
        std::filesystem::resize_file(dir.file("huge.bmp"), kMaxLogoFileBytes + 1);
    }
    chosen = to_wide(dir.file("huge.bmp"));
    ModalScript refused;
    refused.then(kMainWindowTitle, [&](HWND box) {
        EXPECT_NE(message_text(box).find(L"is larger than a logo bitmap can be"), std::wstring::npos)
            << from_wide(message_text(box));
        close_message_box(box);
    });
    click(in_panel(kButton8));
    EXPECT_TRUE(refused.done()) << refused.waiting_for();
    EXPECT_EQ(preview_size().cx, 300);
    EXPECT_EQ(dir.read("logo.ini"), settings.logo_path + "\r\n");

    click(in_panel(kButton9));
    EXPECT_FALSE(IsWindowVisible(item(kPanel1)));
    EXPECT_TRUE(IsWindowVisible(item(kMemo1)));
}

// No chooser is set here, so the button opens the system's own file dialog and the script has to
// work its controls.
TEST_F(LogoPanelTest, TheFileDialogOffersBitmapsAndItsChoiceBecomesTheLogo) {
    dir.write("logo.bmp", bitmap(128, 128));
    ModalScript script;
    // The only dialog open: the file-open dialog.
    script.then("the file-open dialog", [] { return FindWindowW(L"#32770", nullptr); }, [&](HWND open) {
        constexpr int kTypeBox = 0x470;
        EXPECT_EQ(text_of(open), L"Open");
        EXPECT_EQ(owner_of(open), window_.handle());
        EXPECT_EQ(combo_item(GetDlgItem(open, kTypeBox), 0), L"BMP File");
        EXPECT_EQ(SendMessageW(GetDlgItem(open, kTypeBox), CB_GETCOUNT, 0, 0), 1);
        // The file name is typed into the name box's edit field.
        HWND name = nullptr;
        // The name field may lie several levels deep. EnumChildWindows walks all descendants,
        // while GetDlgItem would see only the dialog's direct children.
        EnumChildWindows(
            open,
            [](HWND child, LPARAM found) -> BOOL {
                wchar_t kind[16] = {};
                GetClassNameW(child, kind, 16);
                const int id = GetDlgCtrlID(child);
                // Both the class and one of the two ids must match, so that no other field of the
                // dialog is taken for the name box; TRUE goes on searching.
                if (_wcsicmp(kind, L"Edit") != 0 || (id != 0x47c && id != 0x480)) return TRUE;
                *reinterpret_cast<HWND*>(found) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&name));
        EXPECT_NE(name, nullptr);
        // make_preferred turns forward slashes into backslashes before the path is typed.
        if (name) SetWindowTextW(name, std::filesystem::path(dir.file("logo.bmp")).make_preferred().wstring().c_str());
        // Without a name field the dialog is cancelled, so that the test fails instead of waiting
        // for ever in the dialog's loop.
        PostMessageW(open, WM_COMMAND, MAKEWPARAM(name ? IDOK : IDCANCEL, BN_CLICKED), 0);
    });
    click(item(kButton7));
    click(in_panel(kButton8));
    EXPECT_TRUE(script.done()) << script.waiting_for();
    EXPECT_EQ(preview_size().cx, 128);
    EXPECT_EQ(dir.read("logo.ini"), settings.logo_path + "\r\n");
}

}  // namespace
}  // namespace nt
