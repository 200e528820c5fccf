#pragma once
#include <span>
#include <string_view>

namespace nt {

// How each main-window control is found: by its identifier in the Win32
// window (GetDlgItem on its parent), by its name in the Qt window.
enum MainControlId : int {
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
    kButtonNota,        // "Nota Terakhir": the latest receipts over the receipt view
    kPanelNota,         // the latest receipts
    kListNota,          // inside kPanelNota: one row per receipt
    kLabelNota,         // inside kPanelNota: what became of the last copy
    kButtonCetakUlang,  // inside kPanelNota: print the chosen one again
    kButtonTutupNota,   // inside kPanelNota: back to the receipt view
};

enum class ControlKind { Panel, Button, CheckBox, Label, Edit, TextView, DropDown, Picture, List };
enum class ControlFont { Message, Receipt, Title, Code, LinkText, Small };
enum class TextAlign { Left, Centre, Right };
// The window edges a control keeps its distance to when the window grows.
enum class Edges { TopLeft, Bottom, BottomRight, All };

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct ControlSpec {
    MainControlId id;
    const char* name;  // the Qt object name
    MainControlId parent;  // a panel, or 0: the window itself
    ControlKind kind;
    const char* caption;
    // In its parent's client area at 96 dpi. A width of 0: as wide as its
    // caption, as high as its font (the window measures it); a drop-down's
    // height includes its open list.
    Rect designed;
    ControlFont font = ControlFont::Message;
    Edges edges = Edges::TopLeft;
    bool visible = true;  // at start-up
    TextAlign align = TextAlign::Left;
};

// A font as designed: face (nullptr: the system's message font), height in
// pixels at 96 dpi.
struct FontSpec {
    const char* face;
    int pixels;
    bool bold;
    bool fixed_pitch;
};
FontSpec font_spec(ControlFont font);

inline constexpr std::string_view kMainWindowTitleText = "Norvane Retail Printer Tunnel";
inline constexpr Size kMainWindowDesigned{708, 554};

// The tray icon's menu, in its order, and the station identity's own menu
// (a right click on it); Win32 sends an entry's id to the main window as
// WM_COMMAND.
enum MainMenuId : int {
    kMenuItem1Close = 201,
    kMenuItem2ShowForm = 202,
    kMenuItemCopyStationId = 203,
};
struct MenuEntrySpec {
    MainMenuId id;
    const char* name;  // the Qt object name
    const char* caption;
};
std::span<const MenuEntrySpec> tray_menu_entries();
const MenuEntrySpec& station_id_menu_entry();

// Every control of the main window, parents before their children, in tab order.
std::span<const ControlSpec> main_window_controls();
// The control of that identifier; throws std::out_of_range for one not in the table.
const ControlSpec& main_window_control(MainControlId id);

// Pixels at 96 dpi at another dpi, rounded to the nearest.
int scaled(int pixels, int dpi);
// The client area the window opens with, and the least it can be made:
// smaller, the rows under the receipt view would run into the panels lying
// over it and into each other.
Size main_window_designed_size(int dpi);
Size main_window_minimum_size(int dpi);
// A control's place in its parent at `dpi` in a window whose client area is
// `client` (device pixels; a client below the minimum is taken as the
// minimum). `natural`: the measured size of a control as wide as its caption.
Rect place_control(const ControlSpec& control, Size client, int dpi, Size natural = {});

}  // namespace nt
