/*
 * Shows a MainScreen model in a native window with a tray icon, and carries the user's actions
 * back to it. Messages reach handle_message through window_proc, commands go on to on_command, and
 * from there to the model, a hook or a dialog. Most model calls return change bits, which
 * show_changes turns into updates of the controls concerned. Closing the window hides it; the
 * program ends through the tray menu. Fonts, icons and the preview bitmap belong to the window
 * object, so they are replaced in an order that keeps the ones in use alive.
 */
#include "tunnel/shell/windows/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tunnel/devices/local_time_text.h"
#include "tunnel/devices/logo_file.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/notification_sound_file.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/drawer_settings_dialog.h"
#include "tunnel/shell/windows/win32/marked_icon.h"
#include "tunnel/shell/windows/win32/rollback_dialog.h"

namespace nt {
namespace {

using namespace win32;

constexpr int kProgramIcon = 1;  // the resource script's icon
constexpr wchar_t kPanelClass[] = L"NorvaneTunnelPanel";
// A COLORREF made by RGB lies between 0 and 0x00FFFFFF, so -1 cannot be mistaken for a colour.
// Zero would not do as the mark, since it is black.
constexpr LONG_PTR kNoColour = -1;  // the panel shows the dialog colour

// A raised panel in one colour (kept in the window's extra bytes) whose
// children's notifications go on to the main window.
LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        const LONG_PTR colour = GetWindowLongPtrW(hwnd, 0);
        if (colour == kNoColour) {
            FillRect(reinterpret_cast<HDC>(wparam), &r, GetSysColorBrush(COLOR_BTNFACE));
        } else {
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
            FillRect(reinterpret_cast<HDC>(wparam), &r, brush);
            DeleteObject(brush);
        }
        // A nonzero result tells Windows that the background is done, so it does not erase it
        // again.
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint has a pending background erased first, so the edge is drawn over the panel's
        // fill and not under it.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // Controls notify their direct parent, which here is the panel. The result is passed back
        // too, because for the colour messages it is the brush the control is painted with.
        return SendMessageW(GetParent(hwnd), message, wparam, lparam);
    default:
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

void register_classes(HINSTANCE instance, WNDPROC main_proc) {
    WNDCLASSEXW main_class{};
    main_class.cbSize = sizeof main_class;
    main_class.lpfnWndProc = main_proc;
    main_class.hInstance = instance;
    main_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
    main_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    main_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour as a class brush only with one added, which keeps colour
    // number 0 apart from a null brush.
    main_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main_class.lpszClassName = kMainWindowClass;
    WNDCLASSEXW panel_class{};
    panel_class.cbSize = sizeof panel_class;
    panel_class.lpfnWndProc = panel_proc;
    // Room for one LONG_PTR in each panel, at offset 0, where panel_proc reads the colour and
    // set_panel_colour writes it.
    panel_class.cbWndExtra = sizeof(LONG_PTR);
    panel_class.hInstance = instance;
    panel_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel_class.lpszClassName = kPanelClass;
    // A class that is already registered is accepted, so a second window in the same process does
    // not fail here.
    for (const WNDCLASSEXW* c : {&main_class, &panel_class})
        if (!RegisterClassExW(c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw std::runtime_error("cannot register the main window's classes");
}

void set_panel_colour(HWND panel, LONG_PTR colour) {
    SetWindowLongPtrW(panel, 0, colour);
    // The colour is painted only while erasing, so the repaint must ask for an erase (TRUE) or the
    // old colour would stay.
    InvalidateRect(panel, nullptr, TRUE);
}

}  // namespace

// The steps build on each other: the classes before the window, the window before its DPI, the DPI
// before the fonts, and the fonts before the controls that are given them. The rollback dialog
// comes last, as it is handed the finished window.
Win32MainWindow::Win32MainWindow(std::string app_dir, const WindowServices& services)
    : app_dir_(std::move(app_dir)), services_(services), actions_(services) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&common);
    register_classes(instance, window_proc);
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    white_ = CreateSolidBrush(RGB(255, 255, 255));
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, kMainWindowDesigned.width, kMainWindowDesigned.height, nullptr, nullptr,
                              instance, this);
    if (!window_) {
        // The destructor does not run for an object whose constructor throws, so the brush made
        // above is released here.
        DeleteObject(white_);
        throw std::runtime_error("cannot create the main window: " + system_error_text(GetLastError()));
    }
    // 96 DPI is the unscaled size. The lower bound also covers a result of 0, which
    // GetDpiForWindow gives on failure.
    dpi_ = std::max(96u, GetDpiForWindow(window_));
    make_fonts();
    create_controls();
    add_tray_icon();
    rollback_ = std::make_unique<Win32RollbackDialog>(window_, *services_.devices, [this] { return current_printer(); });
}

// Taken down roughly in reverse: the rollback dialog goes while its owner window still exists, the
// preview bitmap is fetched while its control can still be asked, and the icon, fonts and brush
// are deleted after the window that uses them.
Win32MainWindow::~Win32MainWindow() {
    rollback_.reset();
    if (auto old = reinterpret_cast<HBITMAP>(SendMessageW(control(kImage1), STM_GETIMAGE, IMAGE_BITMAP, 0)))
        DeleteObject(old);
    if (tray_added_) {
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof icon;
        icon.hWnd = window_;
        icon.uID = kTrayId;
        Shell_NotifyIconW(NIM_DELETE, &icon);
    }
    // DestroyWindow sends further messages. With the pointer cleared, window_proc gives them to
    // the default handling instead of to an object that is being destroyed.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    if (glance_icon_) DestroyIcon(glance_icon_);
    for (HFONT font : fonts_) DeleteObject(font);
    DeleteObject(white_);
}

// Ties the window to its object. CreateWindowExW passes `this` in the creation data, and
// WM_NCCREATE stores it in the window's user data for later messages. Messages that come before
// that, such as the first WM_GETMINMAXINFO, find no object and get the default handling.
LRESULT CALLBACK Win32MainWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Set here already, because messages arrive before CreateWindowExW returns and
        // handle_message works with window_.
        reinterpret_cast<Win32MainWindow*>(create->lpCreateParams)->window_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT Win32MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    // The number is given out at run time, so it cannot be a case label. The test against 0
    // matters because a failed registration gives 0, which is also WM_NULL, the message
    // show_tray_menu posts.
    if (message == taskbar_created_ && taskbar_created_ != 0) {
        // Explorer restarted: the notification area forgot the icon.
        tray_added_ = false;
        add_tray_icon();
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        ShowWindow(window_, SW_HIDE);  // the program goes on in the tray
        return 0;
    case WM_SIZE:
        layout();
        return 0;
    case WM_GETMINMAXINFO: {
        // Smaller, the rows under the receipt view would run into each other.
        // The frame as the system draws it at the window's DPI (also while
        // minimised), around the least client area at the layout's.
        const Size least = main_window_minimum_size(static_cast<int>(dpi_));
        RECT frame{0, 0, least.width, least.height};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, GetDpiForWindow(window_));
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        // AdjustWindowRectExForDpi grows the rectangle outwards, so left and top become negative
        // and the size is a difference: a frame of {-8, -31, 808, 608} is 816 wide and 639 high.
        limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
    }
    case WM_DPICHANGED: {
        // The new DPI comes in the message, for example 144 at 150 percent. It must be stored
        // before the fonts are remade, and the fonts before layout(), which measures captions with
        // them.
        dpi_ = HIWORD(wparam);
        make_fonts();
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // SetWindowPos brings a WM_SIZE, and so a layout, only if the size changes; this call
        // covers a suggested size equal to the present one.
        layout();
        return 0;
    }
    case WM_COMMAND:
        on_command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        // filling_list_ is set while show_changes alters the list itself. Without it those changes
        // would come back here as if the user had made a choice.
        if (header->idFrom == static_cast<UINT_PTR>(kListNota) && header->code == LVN_ITEMCHANGED && !filling_list_) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
            // The exclusive or keeps the state bits that differ, so a change of focus alone does
            // not count as a choice.
            if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) {
                // The list is asked for the selected row instead of trusting the changed one,
                // since a row that loses the selection is reported as well. With nothing selected
                // the answer is -1, which goes to the model as it is.
                const auto chosen = SendMessageW(control(kListNota), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
                show_changes(screen_.choose_receipt(static_cast<int>(chosen)));
            }
        }
        return 0;
    }
    case WM_TIMER:
        // The timer's messages arrive at this window, while its number and the work it sets off
        // belong to the rollback dialog.
        if (wparam == Win32RollbackDialog::kTimer4) guarded([this] { rollback_->reopen(); });
        return 0;
    case WM_CONTEXTMENU:
        // The station identity's own menu: it can be copied.
        if (reinterpret_cast<HWND>(wparam) == control(kEdtMachine)) {
            // These macros keep the sign, which LOWORD would lose: a monitor to the left of the
            // main one has negative coordinates, and the keyboard's -1 would read as 65535.
            POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            if (at.x == -1 && at.y == -1) {  // from the keyboard: at the label
                RECT r;
                GetWindowRect(control(kEdtMachine), &r);
                at = {r.left, r.bottom};
            }
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(station_id_menu_entry().id),
                        to_wide(station_id_menu_entry().caption).c_str());
            // The choice comes back as a WM_COMMAND to window_ and so ends in on_command, like one
            // from the tray menu.
            TrackPopupMenuEx(menu, TPM_RIGHTBUTTON, at.x, at.y, window_, nullptr);
            DestroyMenu(menu);
            return 0;
        }
        return DefWindowProcW(window_, message, wparam, lparam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return on_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case kTrayMessage:
        // This packing, with the event in the low word of lparam and the position in wparam, is
        // that of NOTIFYICON_VERSION_4, which add_tray_icon asks for after adding the icon.
        switch (LOWORD(lparam)) {
            case WM_CONTEXTMENU:
            case WM_RBUTTONUP: show_tray_menu(GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)); break;
            // A click (or Enter on the focused icon) brings the window, as tray programs do.
            case NIN_SELECT:
            case NIN_KEYSELECT:
            case WM_LBUTTONDBLCLK: restore_from_tray(); break;
            default: break;
        }
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void Win32MainWindow::on_command(int id, int code) {
    // Edits and combo boxes send commands too, with codes of their own, and these are dropped
    // here. The menu entries are let through by their id, whatever the code.
    if (code != BN_CLICKED && id != kMenuItem1Close && id != kMenuItem2ShowForm && id != kMenuItemCopyStationId) return;
    auto run_hook = [this](const std::function<void()>& hook) {
        guarded([&hook] {
            // A hook may be unset, and calling an empty std::function throws; the button then
            // simply does nothing.
            if (hook) hook();
        });
    };
    switch (id) {
    case kMenuItem2ShowForm: restore_from_tray(); break;
    case kMenuItem1Close: close_from_tray(); break;
    case kMenuItemCopyStationId:
        if (!copy_text(screen_.station_id())) show_error("the clipboard is in use by another program; try again");
        break;
    case kBkoneksi: run_hook(hooks_.start_link); break;
    case kButton2: copy_code(); break;
    case kButton5: open_drawer_settings(); break;
    case kButton7: show_logo_panel(); break;
    case kButton8: load_logo(); break;
    case kButton9: hide_logo_panel(); break;
    case kCheckBox1:
        // An automatic check box has already switched itself when the click arrives, so its state
        // is copied into the model and nothing has to be shown again. The hook then reports the
        // model's value.
        screen_.set_sound_enabled(checked(control(kCheckBox1)));
        guarded([this] {
            if (hooks_.sound_switched) hooks_.sound_switched(sound_enabled());
        });
        break;
    case kCheckBox2: screen_.set_auto_rollback(checked(control(kCheckBox2))); break;
    case kButton1: run_hook(hooks_.test_print); break;
    case kButton3:
    case kButton10:
    case kButton11: run_hook(hooks_.render_payload); break;
    case kButton4: run_hook(hooks_.sample_request); break;
    case kButtonNota: show_receipt_list(); break;
    case kButtonCetakUlang: reprint_chosen(); break;
    case kButtonTutupNota: hide_receipt_list(); break;
    default: break;  // Button6 and the rest do nothing
    }
}

// Gives the background for a static or an edit, also for those on panels, whose messages
// panel_proc sends up. The text background set on dc must match the returned brush, or the letters
// would stand in boxes of another colour.
LRESULT Win32MainWindow::on_colour(HDC dc, HWND hwnd) {
    const int id = GetDlgCtrlID(hwnd);
    if (id == kPanelKodeTitle || id == kMemo1 || id == kKodeOto || id == kEdit1) {
        // Read-only edits would otherwise look disabled; the pairing title is white.
        SetBkColor(dc, RGB(255, 255, 255));
        // The control paints with the brush after this returns, so it has to be a lasting one:
        // white_ is kept until the window is gone.
        return reinterpret_cast<LRESULT>(white_);
    }
    // Only the text colour differs for this control; its background is the common one set below.
    if (id == kStartupNote) SetTextColor(dc, RGB(180, 0, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

template <class Handler>
void Win32MainWindow::guarded(Handler&& handler) {
    // An error of a handler goes to the user; the program goes on.
    try {
        handler();
    } catch (const std::exception& e) {
        show_error(e.what());
    }
}

namespace {

// The class and styles a control of the table is made with.
struct Made {
    const wchar_t* window_class;
    DWORD style;
};

// Translates a table entry into a window class and styles. The common styles WS_CHILD and
// WS_VISIBLE are added by create_controls, and a kind without a case becomes a plain static.
Made made_as(const ControlSpec& c) {
    const DWORD align_static = c.align == TextAlign::Centre  ? SS_CENTER | SS_CENTERIMAGE
                               : c.align == TextAlign::Right ? SS_RIGHT
                                                             : 0;
    const DWORD align_edit = c.align == TextAlign::Centre ? ES_CENTER : c.align == TextAlign::Right ? ES_RIGHT : 0;
    switch (c.kind) {
        // WS_CLIPCHILDREN keeps the panel's own fill from painting over the controls on it.
        case ControlKind::Panel: return {kPanelClass, WS_CLIPCHILDREN};
        case ControlKind::Button: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON};
        case ControlKind::CheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX};
        case ControlKind::Label:
            // The station identity's tooltip needs the mouse over it.
            return {L"STATIC", SS_NOPREFIX | align_static | (c.id == kEdtMachine ? SS_NOTIFY : 0)};
        case ControlKind::Edit: return {L"EDIT", WS_BORDER | ES_READONLY | ES_AUTOHSCROLL | align_edit};
        case ControlKind::TextView:
            // The receipt view is read, the hidden inbox written.
            if (c.id == kMemo1)
                return {L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER};
            return {L"EDIT", ES_MULTILINE | WS_BORDER};
        case ControlKind::DropDown: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL};
        case ControlKind::Picture: return {L"STATIC", SS_BITMAP};
        case ControlKind::List:
            return {WC_LISTVIEWW, WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER};
    }
    return {L"STATIC", 0};
}

}  // namespace

void Win32MainWindow::create_controls() {
    // A parent must stand before its children in the table, because control() finds only what has
    // been made so far; a child whose parent is not found cannot be created and ends in the throw
    // below. The sizes are 0 here, as layout() gives the places at the end.
    for (const ControlSpec& c : main_window_controls()) {
        const Made made = made_as(c);
        const HWND parent = c.parent == 0 ? window_ : control(c.parent);
        HWND hwnd = CreateWindowExW(0, made.window_class, to_wide(c.caption).c_str(),
                                    WS_CHILD | made.style | (c.visible ? WS_VISIBLE : 0), 0, 0, 0, 0, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr),
                                    nullptr);
        if (!hwnd) throw std::runtime_error("cannot create the main window's controls");
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(c.font)]), FALSE);
        // Extra window bytes start as 0, which panel_proc would paint as black, so a new panel is
        // marked as having no colour.
        if (c.kind == ControlKind::Panel) set_panel_colour(hwnd, kNoColour);
        // The entry's address is kept, not a copy, so the table must live as long as the window.
        controls_.push_back({hwnd, &c});
    }
    add_items(control(kComboBox2), MainScreen::templates());
    HWND list = control(kListNota);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < MainScreen::receipt_columns().size(); ++i) {
        // The column structure wants a writable text pointer, hence the local copy, which lives
        // until the message has been handled.
        std::wstring caption = to_wide(MainScreen::receipt_columns()[i].caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = caption.data();
        column.cx = scaled(MainScreen::receipt_columns()[i].width);
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // The pairing and the logo panel lie over the receipt view.
    for (int panel : {kPanelKode, kPanel1})
        SetWindowPos(control(panel), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The station identity whole, also where the label cuts it.
    station_tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (station_tip_) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tool is the label itself, named by its handle, and the tooltip watches the label's
        // mouse messages on its own. show_station_id() finds the tool again by the same hwnd and
        // uId to set its text.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(control(kEdtMachine));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(station_tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The glance is left out because the constructor calls add_tray_icon() right after this, which
    // makes the glance icon when there is none yet.
    show_changes(MainScreen::kEverything & ~MainScreen::kGlance);
    layout();
}

// Makes the fonts for the present dpi_ and replaces the former ones. It runs once before there are
// controls and again at each change of DPI, and a font without a face of its own takes the face of
// the system's message font.
void Win32MainWindow::make_fonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW message{};
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_)) {
        message = metrics.lfMessageFont;
    } else {
        // A negative height asks for the height of the characters themselves; a positive one would
        // include the leading of the line.
        message.lfHeight = -scaled(font_spec(ControlFont::Message).pixels);
        wcscpy(message.lfFaceName, L"Tahoma");
    }
    // The index is both the ControlFont value and the place in fonts_, so this bound must follow
    // the enumeration when it grows.
    for (int i = 0; i < 6; ++i) {
        const FontSpec spec = font_spec(static_cast<ControlFont>(i));
        HFONT made = nullptr;
        if (static_cast<ControlFont>(i) == ControlFont::Message) {
            made = CreateFontIndirectW(&message);
        } else {
            const std::wstring face = spec.face ? to_wide(spec.face) : std::wstring(message.lfFaceName);
            made = CreateFontW(-scaled(spec.pixels), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                               spec.fixed_pitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_SWISS, face.c_str());
        }
        if (fonts_[i]) DeleteObject(fonts_[i]);
        fonts_[i] = made;
    }
    // On the first run the list is still empty, and create_controls gives the fonts out itself.
    for (const Control& c : controls_)
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(c.spec->font)]), TRUE);
}

void Win32MainWindow::layout() {
    // WM_SIZE arrives while the window is still being created, before there is a control to place.
    if (controls_.empty()) return;
    RECT client;
    GetClientRect(window_, &client);
    const int dpi = static_cast<int>(dpi_);
    HDC dc = GetDC(window_);
    for (const Control& c : controls_) {
        Size natural;
        if (c.spec->designed.width == 0) {
            // As wide as the caption, with the check mark in front of a check box.
            HGDIOBJ old = SelectObject(dc, fonts_[static_cast<int>(c.spec->font)]);
            const std::wstring text = window_text(c.hwnd);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            const bool is_check = c.spec->kind == ControlKind::CheckBox;
            // The mark and a gap count only for check boxes: a caption 100 wide, a mark of 15 and
            // a gap of 6 give 121, while a label with that caption stays at 100. The height takes
            // the larger of text and mark.
            const int mark = is_check ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) + scaled(6) : 0;
            natural = {size.cx + mark,
                       std::max<int>(size.cy, is_check ? GetSystemMetricsForDpi(SM_CYMENUCHECK, dpi_) : 0) + scaled(2)};
        }
        const Rect r = place_control(*c.spec, {client.right, client.bottom}, dpi, natural);
        SetWindowPos(c.hwnd, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(window_, dc);
    // How much of the station identity fits depends on the label's new width, so it is cut anew
    // after the placing.
    show_station_id();
}

// A linear search by id that gives null for an id not made yet or not in the table.
HWND Win32MainWindow::control(int id) const {
    for (const Control& c : controls_)
        if (c.spec->id == id) return c.hwnd;
    return nullptr;
}

// The designed size is that of the client area, so the frame is added before the window is centred
// and shown.
void Win32MainWindow::show() {
    const Size designed = main_window_designed_size(static_cast<int>(dpi_));
    RECT frame{0, 0, designed.width, designed.height};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi_);
    centre_on_monitor(window_, frame.right - frame.left, frame.bottom - frame.top);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

// Gives the window a dialog's keyboard handling, such as Tab between controls. A true result means
// that the message is dealt with and must not be dispatched again. While the window is hidden in
// the tray, messages pass untouched.
bool Win32MainWindow::pre_translate(MSG& msg, void* window) {
    auto* self = static_cast<Win32MainWindow*>(window);
    return IsWindowVisible(self->window_) && IsDialogMessageW(self->window_, &msg);
}

// Runs at construction and again when the taskbar is recreated. An icon already made is used
// again, so a restart of Explorer brings back the mark shown before.
void Win32MainWindow::add_tray_icon() {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window_;
    icon.uID = kTrayId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon.uCallbackMessage = kTrayMessage;
    if (!glance_icon_) make_glance_icon();
    icon.hIcon = glance_icon_;
    // The structure starts zeroed and the last place is left out of the copy, so a tooltip that is
    // too long is cut and still ends in a null.
    wcsncpy(icon.szTip, to_wide(screen_.glance().tooltip()).c_str(), std::size(icon.szTip) - 1);
    // Without a notification area yet, TaskbarCreated brings the icon later.
    if (!Shell_NotifyIconW(NIM_ADD, &icon)) return;
    tray_added_ = true;
    // The version belongs to the icon just added, so it is asked for after each successful add;
    // kTrayMessage is decoded according to it.
    icon.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &icon);
}

// Draws the program icon with the glance's colour and, if there is one, the fault's colour. The
// base icon is loaded as shared and must not be destroyed. If the drawing fails, glance_icon_
// keeps what it had.
void Win32MainWindow::make_glance_icon() {
    const int size = GetSystemMetricsForDpi(SM_CXSMICON, dpi_);
    const auto base = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_SHARED));
    std::optional<COLORREF> fault;
    if (const auto c = screen_.glance().fault_colour()) fault = colour_ref(*c);
    HICON made = marked_icon(base, colour_ref(screen_.glance().colour()), size, fault);
    if (!made) return;
    if (glance_icon_) DestroyIcon(glance_icon_);
    glance_icon_ = made;
}

// Changes the icon in the window and the tray without leaving either with a destroyed handle. The
// old icon is set aside, the new one is made and handed to both, and only then is the old one
// destroyed.
void Win32MainWindow::show_glance() {
    HICON before = glance_icon_;
    glance_icon_ = nullptr;  // kept until the tray and the window let go of it
    make_glance_icon();
    if (!glance_icon_) {
        // No new icon could be made, so the old one goes on. Clearing `before` keeps it from being
        // destroyed at the end while it is in use.
        glance_icon_ = before;
        before = nullptr;
    }
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(glance_icon_));
    if (tray_added_) {
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof icon;
        icon.hWnd = window_;
        icon.uID = kTrayId;
        icon.uFlags = NIF_ICON | NIF_TIP | NIF_SHOWTIP;
        icon.hIcon = glance_icon_;
        wcsncpy(icon.szTip, to_wide(screen_.glance().tooltip()).c_str(), std::size(icon.szTip) - 1);
        Shell_NotifyIconW(NIM_MODIFY, &icon);
    }
    if (before) DestroyIcon(before);
}

void Win32MainWindow::show_tray_menu(int x, int y) {
    HMENU menu = CreatePopupMenu();
    for (const MenuEntrySpec& entry : tray_menu_entries())
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(entry.id), to_wide(entry.caption).c_str());
    // The menu closes when the user clicks elsewhere only if the window is in front.
    SetForegroundWindow(window_);
    TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, x, y, window_, nullptr);
    // The customary empty message after a tray menu: it makes the window's thread run once more,
    // so that the menu closes properly and opens properly the next time.
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void Win32MainWindow::restore_from_tray() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
}

// The way out of the program. An error in the hook is shown to the user and does not stop the
// ending.
void Win32MainWindow::close_from_tray() {
    guarded([this] {
        if (hooks_.before_exit) hooks_.before_exit();
    });
    end_program();
}

void Win32MainWindow::copy_code() {
    if (!copy_text(screen_.pairing_code())) show_error("the clipboard is in use by another program; try COPY again");
}

// Puts the text on the clipboard as Unicode. A false result means that the clipboard could not be
// opened, which the callers report as its being in use by another program.
bool Win32MainWindow::copy_text(const std::string& text) {
    const std::wstring code = to_wide(text);
    if (!OpenClipboard(window_)) return false;
    EmptyClipboard();
    // The ending null is part of the clipboard text: a code of 6 characters takes 7 * 2 = 14
    // bytes.
    const size_t bytes = (code.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        memcpy(GlobalLock(memory), code.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // the clipboard owns it once set
    }
    CloseClipboard();
    return true;
}

void Win32MainWindow::open_drawer_settings() {
    guarded([this] {
        Win32DrawerSettingsDialog dialog(services_, [this] { return current_printer(); });
        dialog.run(window_);
    });
}

void Win32MainWindow::show_logo_panel() { show_changes(screen_.show_logo_panel()); }

void Win32MainWindow::hide_logo_panel() { show_changes(screen_.hide_logo_panel()); }

void Win32MainWindow::show_receipt_list() {
    show_changes(screen_.show_receipt_list());
    // The panel is opened first and the journal read after it, so an error in the reading appears
    // over the list it concerns.
    reread_receipt_list();
}

void Win32MainWindow::hide_receipt_list() { show_changes(screen_.hide_receipt_list()); }

// A latest-50 query of the journal takes a few milliseconds: read at once.
void Win32MainWindow::reread_receipt_list() {
    guarded([this] {
        if (hooks_.latest_receipts) show_changes(screen_.set_latest_receipts(hooks_.latest_receipts(), local_time_text));
    });
}

void Win32MainWindow::reprint_chosen() {
    if (!hooks_.reprint) return;
    // The model decides whether a reprint may begin and which receipt it is for; without a code
    // nothing happens. Its new state is shown before the hook is called, so the button and the
    // text are already up to date while the hook runs.
    if (const std::optional<std::string> code = screen_.start_reprint()) {
        show_changes(MainScreen::kReceiptChoice);
        start_reprint(*code);
    }
}

void Win32MainWindow::start_reprint(const std::string& code) {
    try {
        hooks_.reprint(code);
    } catch (const std::exception& e) {
        // A hook that throws is treated as a failed reprint. The outcome then takes the usual way
        // through the model, which has noted the reprint as started and must learn of its end.
        show_reprint_outcome({false, e.what()});
    }
}

void Win32MainWindow::show_queue_notice(const QueueNotice& notice) {
    const MainScreen::QueueNoticeBox box = screen_.take_queue_notice(notice);
    // Without a receipt to reprint, or without a hook to do it, the notice is an ordinary error
    // box and no question is asked.
    if (!box.reprint_code || !hooks_.reprint) return show_error(box.text);
    if (show_counted_error(box.text, box.question)) {
        // The model is told of the accepted offer before the hook runs, the same order as in
        // reprint_chosen().
        show_changes(screen_.start_offered_reprint(*box.reprint_code));
        start_reprint(*box.reprint_code);
    }
}

void Win32MainWindow::show_reprint_outcome(const ReprintOutcome& outcome) {
    const MainScreen::ReprintShown shown = screen_.take_reprint_outcome(outcome);
    // The controls and the list are refreshed before a box opens, since a box holds up this
    // function until the user closes it.
    show_changes(shown.changes);
    if (shown.reread_list) reread_receipt_list();
    if (!shown.box) return;
    if (shown.box_is_error) show_error(*shown.box);
    else show_information_box(window_, *shown.box);
}

namespace {

// The file-open dialog for the logo: bitmaps only, an existing file.
std::optional<std::wstring> choose_bitmap(HWND owner) {
    wchar_t file[MAX_PATH * 4] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The filter is made of pairs of texts, each ended by a null, and a further null ends the
    // list; the literal's own ending supplies that last one.
    dialog.lpstrFilter = L"BMP File\0*.bmp\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrDefExt = L"bmp";
    // OFN_NOCHANGEDIR keeps the process's current directory where it was, so relative paths
    // elsewhere do not change their meaning after browsing.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog)) return std::wstring(file);
    // The dialog reports a cancel and a failure alike. The extended error tells them apart, as it
    // is 0 after a cancel.
    if (const DWORD error = CommDlgExtendedError())
        throw std::runtime_error("cannot show the file dialog (error " + std::to_string(error) + ")");
    return std::nullopt;  // cancelled
}

// Only a file that can be a logo is opened as a picture (LogoFileError says
// why not): a device or a huge file would hold or fill the window.
HBITMAP load_bitmap(const std::wstring& file) {
    // Called for its checks alone: it throws when the file cannot be a logo, and what it read is
    // not used here.
    read_logo_file(std::filesystem::path(file), from_wide(file));
    return static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

}  // namespace

void Win32MainWindow::load_logo() {
    guarded([this] {
        // A chooser that has been set takes the place of the file dialog; in both cases no file
        // means that the user cancelled.
        const std::optional<std::wstring> file = logo_chooser_ ? logo_chooser_(window_) : choose_bitmap(window_);
        if (!file) return;
        // A file that is no picture changes neither the preview nor LogoPath.
        HBITMAP picture = load_bitmap(*file);
        if (!picture) throw std::runtime_error("cannot load the picture " + from_wide(*file));
        // The preview and the note about a missing logo are brought up to date before the path is
        // handed on, so if take_logo throws, the new picture is already on screen.
        set_preview(picture);
        show_changes(screen_.set_logo_missing(false));
        actions_.take_logo(from_wide(*file));
    });
}

// Loads the logo named in the settings. A file that is refused, or that does not load as a
// picture, leaves a null bitmap; this empties the preview and marks the logo as missing. Errors
// other than LogoFileError go on to the caller.
bool Win32MainWindow::load_logo_preview() {
    HBITMAP picture = nullptr;
    try {
        picture = load_bitmap(to_wide(services_.settings->logo_path));
    } catch (const LogoFileError&) {
    }
    const bool loaded = set_preview(picture);
    show_changes(screen_.set_logo_missing(!loaded));
    return loaded;
}

// Takes over the bitmap: the control holds it until the next call or the destructor deletes it. A
// null picture empties the preview, and the result says whether there is a picture now.
bool Win32MainWindow::set_preview(HBITMAP picture) {
    HWND image = control(kImage1);
    auto old = reinterpret_cast<HBITMAP>(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (old && old != picture) DeleteObject(old);
    // The static sizes itself to the picture; the preview keeps its place and clips the rest.
    const Rect r = place_control(main_window_control(kImage1), {}, static_cast<int>(dpi_));
    SetWindowPos(image, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    return picture != nullptr;
}

LinkState Win32MainWindow::shown_link_state() const { return screen_.link_state(); }

void Win32MainWindow::show_link_state(LinkState state) { show_changes(screen_.set_link_state(state)); }

void Win32MainWindow::show_link_trouble(const std::string& trouble) { show_changes(screen_.set_link_trouble(trouble)); }

void Win32MainWindow::show_spooler_notice(const SpoolerNotice& notice) {
    const MainScreen::NoticeBox box = screen_.take_spooler_notice(notice);
    // The controls change before a box opens, so the state behind the box already fits its text.
    show_changes(box.changes);
    if (!box.text) return;
    // The printer's queue is resumed only after a yes to the question; without an offer the text
    // is a plain error box.
    if (!box.offer_restart) return show_error(*box.text);
    // Offered here, as the headless station names the command instead.
    if (show_counted_error(*box.text, std::string(MainScreen::kRestartQuestion) + "?"))
        guarded([&] { services_.devices->resume_queue(notice.printer); });
}

void Win32MainWindow::show_pairing_code(const std::string& code) { show_changes(screen_.show_pairing_code(code)); }

void Win32MainWindow::show_linked(const std::string& link_text) { show_changes(screen_.show_linked(link_text)); }

void Win32MainWindow::play_notification_sound() {
    // Asynchronous, and silence rather than the system's sound when the file is missing.
    const std::string file = notification_sound_file(app_dir_);
    if (!file.empty()) PlaySoundW(to_wide(file).c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// An error that comes again while its box is open is counted into that box.
void Win32MainWindow::show_error(const std::string& message) { show_counted_error(message, ""); }

// Shows one box for an error however often it arrives. The first call opens the box and waits in
// it; messages still run meanwhile, so the same error can come in again through a nested call.
// That call rewrites the open box's text with the new count and returns. With a question, the
// result is the answer, and without one it is false.
bool Win32MainWindow::show_counted_error(const std::string& message, const std::string& question) {
    const std::string asked = question.empty() ? "" : "\n\n" + question;
    // Must be taken before arrived() counts this arrival: it is the text now standing in the open
    // box, by which that box is found below.
    const std::wstring on_screen = to_wide(repeated_.shown_text(message) + asked);  // with the count so far
    if (!repeated_.arrived(message)) {
        // The box is the message box this window owns that says it.
        for (HWND box = GetWindow(GetDesktopWindow(), GW_CHILD); box; box = GetWindow(box, GW_HWNDNEXT)) {
            // Other programs' windows are passed over by their owner, and this window's other
            // boxes by their text.
            if (GetWindow(box, GW_OWNER) != window_ || message_box_text(box) != on_screen) continue;
            set_message_box_text(box, to_wide(repeated_.shown_text(message) + asked));
        }
        // A repeat gets no answer of its own. The yes or no goes to the call that opened the box,
        // so what was offered is done once.
        return false;
    }
    bool yes = false;
    if (question.empty()) show_error_box(window_, message);
    else yes = ask_in_error_box(window_, message + asked);
    // Forgets the message once its box is gone, so that the next arrival opens a new one.
    repeated_.closed(message);
    return yes;
}

void Win32MainWindow::end_program() { PostQuitMessage(0); }

bool Win32MainWindow::auto_rollback() const { return screen_.auto_rollback(); }

// Hands over to the rollback dialog made in the constructor, whose timer later returns through
// WM_TIMER.
void Win32MainWindow::paper_rollback() { rollback_->show_after_print(); }

void Win32MainWindow::show_job_selection(const std::string& template_name, const std::string& printer) {
    show_changes(screen_.show_job_selection(template_name, printer));
}

void Win32MainWindow::show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) {
    show_changes(screen_.show_receipt(lines, code_page));
}

void Win32MainWindow::set_station_id(const std::string& id) { show_changes(screen_.set_station_id(id)); }

void Win32MainWindow::set_printers(const std::vector<std::string>& printers) {
    show_changes(screen_.set_printers(printers));
}

std::string Win32MainWindow::current_printer() const { return screen_.current_printer(); }

bool Win32MainWindow::sound_enabled() const { return screen_.sound_enabled(); }

void Win32MainWindow::add_note(const std::string& note) { show_changes(screen_.add_note(note)); }

void Win32MainWindow::show_sale_notices(const std::vector<std::string>& notices) {
    show_changes(screen_.set_sale_notices(notices));
}

// Shown whole when it fits, else cut in the middle, where a cut loses the least.
void Win32MainWindow::show_station_id() {
    HWND label = control(kEdtMachine);
    RECT place;
    GetClientRect(label, &place);
    HDC dc = GetDC(label);
    // Measuring must use the font the label is drawn with, or the cut would fall in the wrong
    // place.
    HGDIOBJ old = SelectObject(dc, fonts_[static_cast<int>(ControlFont::Message)]);
    const std::string shown = elide_middle(screen_.station_id(), [&](const std::string& text) {
        const std::wstring wide = to_wide(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        // A client rectangle starts at 0, so its right edge is the width that the text may take.
        return size.cx <= place.right;
    });
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowTextW(label, to_wide(shown).c_str());
    if (station_tip_) {
        std::wstring whole = to_wide(screen_.station_id());
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The pair of hwnd and uId names the tool added in create_controls; both must match, or
        // the tooltip keeps its former text.
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(label);
        tool.lpszText = whole.data();
        SendMessageW(station_tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Brings the controls named by the bits up to the model's present state. The values are read from
// screen_ at this moment, so the bits say what to refresh and not what it becomes; a bit too many
// costs only a repaint. The rows of the receipt list are filled before its choice is set.
void Win32MainWindow::show_changes(MainScreen::Changes changes) {
    if (changes & MainScreen::kLink) {
        const LinkStateLook look = screen_.link_look();
        HWND b = control(kBkoneksi);
        SetWindowTextW(b, to_wide(look.caption).c_str());
        EnableWindow(b, look.button_enabled);
        set_panel_colour(control(kPkoneksi), colour_ref(look.colour));
    }
    if (changes & MainScreen::kGlance) show_glance();
    if (changes & MainScreen::kFoot) {
        HWND foot = control(kStartupNote);
        const std::string text = screen_.foot_text("\r\n");
        SetWindowTextW(foot, to_wide(text).c_str());
        ShowWindow(foot, text.empty() ? SW_HIDE : SW_SHOW);
    }
    if (changes & MainScreen::kPairing) SetWindowTextW(control(kKodeOto), to_wide(screen_.pairing_code()).c_str());
    if (changes & MainScreen::kLinkText) SetWindowTextW(control(kEdit1), to_wide(screen_.link_text()).c_str());
    if (changes & MainScreen::kStationId) show_station_id();
    // An edit control breaks its lines at a carriage return with a line feed, so the model is
    // asked to join them that way.
    if (changes & MainScreen::kReceipt) SetWindowTextW(control(kMemo1), to_wide(screen_.receipt_text("\r\n")).c_str());
    if (changes & MainScreen::kPrinters) {
        HWND combo = control(kComboBox1);
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        add_items(combo, screen_.printers());
        // Emptying the box also dropped its selection, so it is set again from the model.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(screen_.printer_index()), 0);
    }
    if (changes & MainScreen::kTemplate)
        SendMessageW(control(kComboBox2), CB_SETCURSEL, static_cast<WPARAM>(screen_.template_index()), 0);
    if (changes & MainScreen::kPanels) {
        // A panel shown comes over the receipt view.
        const auto show = [](HWND w, bool on) {
            if (on) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            else ShowWindow(w, SW_HIDE);
        };
        show(control(kPanelKode), screen_.pairing_shown());
        show(control(kPanel1), screen_.logo_panel_shown());
        show(control(kPanelNota), screen_.receipt_list_shown());
        ShowWindow(control(kMemo1), screen_.receipt_shown() ? SW_SHOW : SW_HIDE);
    }
    if (changes & MainScreen::kReceiptRows) {
        HWND list = control(kListNota);
        // The list sends its notifications while these messages are being handled. The flag keeps
        // WM_NOTIFY from passing them to the model as the user's choices.
        filling_list_ = true;
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        int index = 0;
        for (const MainScreen::ReceiptRow& row : screen_.receipt_rows()) {
            for (size_t cell = 0; cell < row.cells.size(); ++cell) {
                std::wstring text = to_wide(row.cells[cell]);
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = index;
                item.iSubItem = static_cast<int>(cell);
                item.pszText = text.data();
                // Cell 0 creates the row and the others fill its further columns, so the first
                // cell has to come first. A row without cells would add nothing.
                SendMessageW(list, cell == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            }
            ++index;
        }
        filling_list_ = false;
    }
    if (changes & MainScreen::kReceiptChoice) {
        HWND list = control(kListNota);
        filling_list_ = true;
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Row -1 stands for all rows. With the mask set and the state still 0 this clears
        // selection and focus everywhere, so no earlier choice remains when the model has none.
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        if (const int chosen = screen_.chosen_receipt(); chosen >= 0) {
            state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(&state));
            // Scrolls the chosen row into view, which matters after a refill, when the list starts
            // again at the top.
            SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(chosen), FALSE);
        }
        filling_list_ = false;
        EnableWindow(control(kButtonCetakUlang), screen_.reprint_enabled());
        SetWindowTextW(control(kLabelNota), to_wide(screen_.receipt_list_text()).c_str());
    }
    if (changes & MainScreen::kChecks) {
        set_checked(control(kCheckBox1), screen_.sound_enabled());
        set_checked(control(kCheckBox2), screen_.auto_rollback());
    }
}

}  // namespace nt
