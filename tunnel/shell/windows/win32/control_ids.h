#pragma once
#include "tunnel/shell/dialog_controls.h"
#include "tunnel/shell/main_window_controls.h"

// How the main window and its controls are found: by the window's class and
// title, each control by its identifier (GetDlgItem on its parent). The
// test driver reads them the same way.
namespace nt::win32 {

inline constexpr const wchar_t* kMainWindowClass = L"NorvaneTunnelMainWindow";
inline constexpr const wchar_t* kMainWindowTitle = L"Norvane Retail Printer Tunnel";

// The main window's controls: the one table both windows are made from.
using enum MainControlId;

// The paper rollback dialog ("Auto Rollback"): the table both windows make it from.
inline constexpr const wchar_t* kRollbackTitle = L"Auto Rollback";
using enum RollbackControlId;

// The cash drawer and pole display settings dialog. Its port options are
// kDrawerPortOption + their index in the option list.
inline constexpr const wchar_t* kDrawerSettingsTitle = L"Pengaturan Cash Drawer dan Pole Display";
enum DrawerSettingsControlId : int {
    kSettingsButton2 = 2,  // IDCANCEL: "Keluar"
    kSettingsGroupBox2 = 401,
    kSettingsCheckBox1,
    kSettingsRadioGroup1,
    kSettingsLabel1,
    kSettingsButton3,
    kSettingsButton4,
    kSettingsGroupBox1,
    kSettingsCheckBox2,
    kSettingsLabel2,
    kSettingsComboBox1,
    kSettingsLabel3,
    kSettingsComboBox2,
    kSettingsLabel4,
    kSettingsEdit1,
    kSettingsButton1,
    kDrawerPortOption = 450,
};

// The drawer command tester ("Advance Mode").
inline constexpr const wchar_t* kDrawerTesterTitle = L"Tes Buka Laci Kasir";
enum DrawerTesterControlId : int {
    kTesterButton2 = 2,  // IDCANCEL: "BATAL"
    kTesterLabel1 = 501,
    kTesterComboBox1,
    kTesterLabel4,
    kTesterLabel2,
    kTesterComboBox2,
    kTesterLabel3,
    kTesterButton3,
    kTesterButton1,
};

// The tray menu's entries, sent to the main window as WM_COMMAND.
using enum MainMenuId;

// What the tray icon tells the main window (NOTIFYICON_VERSION_4: the event
// in LOWORD(lParam), the icon's id in HIWORD).
inline constexpr unsigned kTrayMessage = 0x8000 + 1;  // WM_APP + 1
inline constexpr unsigned kTrayId = 1;

}  // namespace nt::win32
