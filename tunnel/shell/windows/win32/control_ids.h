#pragma once

// How the main window and its controls are found: by the window's class and
// title, each control by its identifier (GetDlgItem on its parent). The
// test driver reads them the same way.
namespace nt::win32 {

inline constexpr const wchar_t* kMainWindowClass = L"NorvaneTunnelMainWindow";
inline constexpr const wchar_t* kMainWindowTitle = L"Norvane Retail Printer Tunnel";

enum ControlId : int {
    kMemo1 = 101,
    kMemoString,
    kPanelKode,
    kPanelKodeTitle,  // inside kPanelKode
    kKodeOto,         // inside kPanelKode
    kButton2,         // inside kPanelKode: "COPY"
    kPkoneksi,
    kBkoneksi,
    kButton5,  // "Cash Drawer"
    kButton7,  // "Logo"
    kCheckBox1,
    kEdtMachine,
    kLabel1,
    kEdit1,
    kCheckBox2,
    kLabel4,
    kComboBox1,
    kComboBox2,
    kPanel1,
    kImage1,   // inside kPanel1
    kButton8,  // inside kPanel1: "load bmp"
    kButton9,  // inside kPanel1: "OK"
    kLabel3,   // inside kPanel1
    kButton1,  // hidden test buttons
    kButton3,
    kButton4,
    kButton6,
    kButton10,
    kButton11,
    kStartupNote,
};

// The tray menu's entries, sent to the main window as WM_COMMAND.
enum MenuId : int {
    kMenuItem1Close = 201,
    kMenuItem2ShowForm = 202,
};

}  // namespace nt::win32
