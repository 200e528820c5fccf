/*
 * Holds the main window's layout as one constant table and turns a row of it into a pixel
 * rectangle for a given dpi and client size. A window walks the table to create its controls, then
 * calls place_control for each one again whenever its size or dpi changes. All positions start
 * from the 96 dpi design, go through scaled, and are then moved or stretched by however much the
 * client area exceeds the designed one. Fonts and menu entries come from similar constant data, so
 * the spans and references handed out stay valid for the whole run.
 */
#include "tunnel/shell/main_window_controls.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace nt {
namespace {

// Not an enumerator: 0 stands for the window itself as parent, and no row has it as its id.
constexpr MainControlId kWindow = static_cast<MainControlId>(0);
using K = ControlKind;
using F = ControlFont;
using E = Edges;
using A = TextAlign;

// Row order matters: a panel has to come before the controls inside it, and the order is also the
// tab order. Fields left out at the end of a row take ControlSpec's defaults: message font,
// top-left, visible, left-aligned.
constexpr ControlSpec kControls[] = {
    {kMemo1, "Memo1", kWindow, K::TextView, "", {8, 8, 688, 440}, F::Receipt, E::All, false},
    {kMemoString, "MemoString", kWindow, K::TextView, "", {48, 168, 590, 80}, F::Message, E::TopLeft, false},
    {kPanelKode, "panelkode", kWindow, K::Panel, "", {128, 120, 256, 144}, F::Message, E::TopLeft, false},
    {kPanelKodeTitle, "panelkodeTitle", kPanelKode, K::Label, "KODE OTORISASI", {3, 3, 250, 22}, F::Title,
     E::TopLeft, true, A::Centre},
    {kKodeOto, "kode_oto", kPanelKode, K::Edit, "", {3, 27, 250, 87}, F::Code, E::TopLeft, true, A::Centre},
    {kButton2, "Button2", kPanelKode, K::Button, "COPY", {3, 116, 250, 25}},
    {kPkoneksi, "pkoneksi", kWindow, K::Panel, "", {8, 449, 24, 24}, F::Message, E::Bottom},
    {kBkoneksi, "bkoneksi", kWindow, K::Button, "Connect", {31, 449, 75, 25}, F::Message, E::Bottom},
    {kButton5, "Button5", kWindow, K::Button, "Cash Drawer", {110, 449, 101, 25}, F::Message, E::Bottom},
    {kButton7, "Button7", kWindow, K::Button, "Logo", {213, 449, 75, 25}, F::Message, E::Bottom},
    {kCheckBox1, "CheckBox1", kWindow, K::CheckBox, "Suara Notifikasi", {592, 449, 0, 0}, F::Message, E::BottomRight},
    {kEdtMachine, "edtMachine", kWindow, K::Label, "", {407, 477, 289, 15}, F::Message, E::BottomRight, true,
     A::Right},
    {kLabel1, "Label1", kWindow, K::Label, "Kode Otorisasi", {500, 504, 0, 0}, F::Message, E::BottomRight},
    {kEdit1, "Edit1", kWindow, K::Edit, "", {588, 496, 108, 27}, F::LinkText, E::BottomRight, true, A::Right},
    {kCheckBox2, "CheckBox2", kWindow, K::CheckBox,
     "Auto Rollback Kertas Setelah Print selesai dan Setelah menekan keyboard ENTER", {11, 512, 0, 0}, F::Message,
     E::Bottom},
    {kLabel4, "Label4", kWindow, K::Label, "v3", {12, 532, 0, 0}, F::Message, E::Bottom},
    // Start-up problems and faults, clear of the other controls; shown while it has lines.
    {kStartupNote, "startupNote", kWindow, K::Label, "", {294, 447, 294, 30}, F::Small, E::Bottom, false},
    {kButtonNota, "ButtonNota", kWindow, K::Button, "Nota Terakhir", {8, 478, 101, 25}, F::Message, E::Bottom},
    {kComboBox1, "ComboBox1", kWindow, K::DropDown, "", {11, 477, 145, 200}, F::Message, E::Bottom, false},
    {kComboBox2, "ComboBox2", kWindow, K::DropDown, "", {219, 477, 145, 200}, F::Message, E::Bottom, false},
    {kPanel1, "Panel1", kWindow, K::Panel, "", {176, 280, 176, 168}, F::Message, E::TopLeft, false},
    {kImage1, "Image1", kPanel1, K::Picture, "", {25, 4, 126, 128}},
    {kButton8, "Button8", kPanel1, K::Button, "load bmp", {4, 138, 64, 26}},
    {kLabel3, "Label3", kPanel1, K::Label, "128 x 128 px", {70, 138, 64, 26}, F::Small, E::TopLeft, true, A::Centre},
    {kButton9, "Button9", kPanel1, K::Button, "OK", {136, 138, 36, 26}},
    // The latest receipts lie over the receipt view, as large as it.
    {kPanelNota, "PanelNota", kWindow, K::Panel, "", {8, 8, 688, 440}, F::Message, E::All, false},
    {kListNota, "ListNota", kPanelNota, K::List, "", {4, 4, 680, 396}, F::Message, E::All},
    {kLabelNota, "LabelNota", kPanelNota, K::Label, "", {6, 404, 440, 32}, F::Message, E::Bottom},
    {kButtonCetakUlang, "ButtonCetakUlang", kPanelNota, K::Button, "Cetak Ulang", {452, 408, 110, 26}, F::Message,
     E::BottomRight},
    {kButtonTutupNota, "ButtonTutupNota", kPanelNota, K::Button, "Tutup", {566, 408, 118, 26}, F::Message,
     E::BottomRight},
    // Test controls the user never sees.
    {kButton1, "Button1", kWindow, K::Button, "Print", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
    {kButton3, "Button3", kWindow, K::Button, "Print", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
    {kButton10, "Button10", kWindow, K::Button, "tes", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
    {kButton11, "Button11", kWindow, K::Button, "Button11", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
    {kButton4, "Button4", kWindow, K::Button, "Print", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
    {kButton6, "Button6", kWindow, K::Button, "Button6", {0, 0, 75, 25}, F::Message, E::TopLeft, false},
};

}  // namespace

// Heights are returned unscaled. Message leaves the switch for the last return, which also answers
// for a value outside the enum.
FontSpec font_spec(ControlFont font) {
    switch (font) {
        case ControlFont::Receipt: return {"Lucida Console", 12, false, true};
        case ControlFont::Title: return {"Tahoma", 13, true, false};
        case ControlFont::Code: return {"Tahoma", 48, true, false};
        case ControlFont::LinkText: return {"Tahoma", 16, true, false};
        case ControlFont::Small: return {nullptr, 10, false, false};
        case ControlFont::Message: break;
    }
    return {nullptr, 11, false, false};
}

std::span<const ControlSpec> main_window_controls() { return kControls; }

std::span<const MenuEntrySpec> tray_menu_entries() {
    // Static, because the returned span only points at the entries and would dangle if they were
    // local.
    static constexpr MenuEntrySpec kEntries[] = {
        {kMenuItem2ShowForm, "MenuItem2", "Show Form"},
        {kMenuItem1Close, "MenuItem1", "Close"},
    };
    return kEntries;
}

const MenuEntrySpec& station_id_menu_entry() {
    static constexpr MenuEntrySpec kCopy{kMenuItemCopyStationId, "MenuItemCopyStationId", "Copy Station ID"};
    return kCopy;
}

const ControlSpec& main_window_control(MainControlId id) {
    // The first row with the id wins, so ids must stay unique in the table.
    for (const ControlSpec& c : kControls)
        if (c.id == id) return c;
    throw std::out_of_range("no main-window control " + std::to_string(id));
}

int scaled(int pixels, int dpi) {
    // Widened before multiplying, so that a large pixel count times the dpi cannot overflow an
    // int.
    const long long product = static_cast<long long>(pixels) * dpi;
    // Adding half of 96 rounds to the nearest; division truncates towards zero, so negatives are
    // mirrored to round alike. 75 at 144 dpi: 10800 + 48 = 10848, / 96 = 113 (exactly 112.5); -75
    // gives -113.
    return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

Size main_window_designed_size(int dpi) {
    return {scaled(kMainWindowDesigned.width, dpi), scaled(kMainWindowDesigned.height, dpi)};
}

// The right-hand rows share their height with "Auto Rollback…", which runs
// almost to "Kode Otorisasi"; the logo panel reaches down to the first row.
Size main_window_minimum_size(int dpi) { return main_window_designed_size(dpi); }

// The growth is measured on the window, yet applied to controls inside panels too. That holds
// because a panel either grows by the same dx and dy (Edges::All) or has only top-left children; a
// panel anchored otherwise needs its children's edges chosen with this in mind.
Rect place_control(const ControlSpec& control, Size client, int dpi, Size natural) {
    const Size least = main_window_minimum_size(dpi);
    // The client is raised to the minimum first and the minimum equals the designed size, so dx
    // and dy are never negative. At 144 dpi the design is 1062 x 831; a client of 1162 x 800 gives
    // dx 100, dy 0.
    const int dx = std::max(client.width, least.width) - main_window_designed_size(dpi).width;
    const int dy = std::max(client.height, least.height) - main_window_designed_size(dpi).height;
    Rect r{scaled(control.designed.left, dpi), scaled(control.designed.top, dpi), scaled(control.designed.width, dpi),
           scaled(control.designed.height, dpi)};
    // Width alone marks a control sized by its caption; both measures then come from `natural`,
    // which is already in device pixels and so is not scaled. With the default `natural` such a
    // control ends up 0 x 0.
    if (control.designed.width == 0) {
        r.width = natural.width;
        r.height = natural.height;
    }
    switch (control.edges) {
        case Edges::TopLeft: break;
        case Edges::All:
            // Left and top stay, so the far edges follow the window: the 688 x 440 receipt view
            // becomes 788 x 490 when a 96 dpi client grows by 100 x 50.
            r.width += dx;
            r.height += dy;
            break;
        case Edges::BottomRight:
            r.left += dx;
            r.top += dy;
            break;
        // Keeps its left and its width, so a wider window only opens space to its right.
        case Edges::Bottom: r.top += dy; break;
    }
    return r;
}

}  // namespace nt
