#include "tunnel/shell/windows/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "tunnel/devices/spooler_words.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/template_names.h"
#include "tunnel/shell/main_window_actions.h"
#include "tunnel/shell/windows/win32/control_helpers.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/drawer_settings_dialog.h"
#include "tunnel/shell/windows/win32/marked_icon.h"
#include "tunnel/shell/windows/win32/rollback_dialog.h"

namespace nt {
namespace {

using namespace win32;

constexpr int kDesignedWidth = 708;
constexpr int kDesignedHeight = 554;
constexpr int kDefaultTemplateIndex = 20;  // "FAKTUR"
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kTrayId = 1;
constexpr int kProgramIcon = 1;  // the resource script's icon
constexpr wchar_t kPanelClass[] = L"NorvaneTunnelPanel";
constexpr COLORREF kRed = RGB(255, 0, 0);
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
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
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
    main_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    main_class.lpszClassName = kMainWindowClass;
    WNDCLASSEXW panel_class{};
    panel_class.cbSize = sizeof panel_class;
    panel_class.lpfnWndProc = panel_proc;
    panel_class.cbWndExtra = sizeof(LONG_PTR);
    panel_class.hInstance = instance;
    panel_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel_class.lpszClassName = kPanelClass;
    for (const WNDCLASSEXW* c : {&main_class, &panel_class})
        if (!RegisterClassExW(c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            throw std::runtime_error("cannot register the main window's classes");
}

void set_panel_colour(HWND panel, LONG_PTR colour) {
    SetWindowLongPtrW(panel, 0, colour);
    InvalidateRect(panel, nullptr, TRUE);
}

}  // namespace

Win32MainWindow::Win32MainWindow(std::string app_dir, const WindowServices& services)
    : sound_file_(to_wide(app_dir + "\\ding-printer.wav")), services_(services), actions_(services) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    register_classes(instance, window_proc);
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    white_ = CreateSolidBrush(RGB(255, 255, 255));
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, kDesignedWidth, kDesignedHeight, nullptr, nullptr,
                              instance, this);
    if (!window_) {
        DeleteObject(white_);
        throw std::runtime_error("cannot create the main window: " + system_error_text(GetLastError()));
    }
    dpi_ = std::max(96u, GetDpiForWindow(window_));
    make_fonts();
    create_controls();
    add_tray_icon();
    rollback_ = std::make_unique<Win32RollbackDialog>(window_, *services_.devices, [this] { return current_printer(); });
}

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
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    if (glance_icon_) DestroyIcon(glance_icon_);
    for (HFONT font : fonts_) DeleteObject(font);
    DeleteObject(white_);
}

LRESULT CALLBACK Win32MainWindow::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        reinterpret_cast<Win32MainWindow*>(create->lpCreateParams)->window_ = hwnd;
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT Win32MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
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
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wparam);
        make_fonts();
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layout();
        return 0;
    }
    case WM_COMMAND:
        on_command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_TIMER:
        if (wparam == Win32RollbackDialog::kTimer4) guarded([this] { rollback_->reopen(); });
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return on_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
    case kTrayMessage:
        if (LOWORD(lparam) == WM_CONTEXTMENU || LOWORD(lparam) == WM_RBUTTONUP)
            show_tray_menu(GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam));
        return 0;
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void Win32MainWindow::on_command(int id, int code) {
    if (code != BN_CLICKED && id != kMenuItem1Close && id != kMenuItem2ShowForm) return;
    auto run_hook = [this](const std::function<void()>& hook) {
        guarded([&hook] {
            if (hook) hook();
        });
    };
    switch (id) {
    case kMenuItem2ShowForm: restore_from_tray(); break;
    case kMenuItem1Close: close_from_tray(); break;
    case kBkoneksi: run_hook(hooks_.start_link); break;
    case kButton2: copy_code(); break;
    case kButton5: open_drawer_settings(); break;
    case kButton7: show_logo_panel(); break;
    case kButton8: load_logo(); break;
    case kButton9: hide_logo_panel(); break;
    case kCheckBox1:
        guarded([this] {
            if (hooks_.sound_switched) hooks_.sound_switched(sound_enabled());
        });
        break;
    case kButton1: run_hook(hooks_.test_print); break;
    case kButton3:
    case kButton10:
    case kButton11: run_hook(hooks_.render_payload); break;
    case kButton4: run_hook(hooks_.sample_request); break;
    default: break;  // Button6 and the rest do nothing
    }
}

LRESULT Win32MainWindow::on_colour(HDC dc, HWND hwnd) {
    const int id = GetDlgCtrlID(hwnd);
    if (id == kPanelKodeTitle || id == kMemo1 || id == kKodeOto || id == kEdit1) {
        // Read-only edits would otherwise look disabled; the pairing title is white.
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(white_);
    }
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

HWND Win32MainWindow::add(HWND parent, const wchar_t* window_class, const wchar_t* text, DWORD style, int id,
                          RECT designed, Anchor anchor, Font font) {
    HWND hwnd = CreateWindowExW(0, window_class, text, WS_CHILD | style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) throw std::runtime_error("cannot create the main window's controls");
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(font)]), FALSE);
    controls_.push_back({hwnd, designed, anchor, font});
    return hwnd;
}

void Win32MainWindow::create_controls() {
    constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    constexpr DWORD check_box = WS_TABSTOP | BS_AUTOCHECKBOX;
    constexpr DWORD hidden = 0;
    const HWND w = window_;

    add(w, L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER, kMemo1,
        {8, 8, 688, 440}, Anchor::All, Font::Receipt);
    add(w, L"EDIT", L"", hidden | ES_MULTILINE | WS_BORDER, kMemoString, {48, 168, 590, 80});

    HWND panel = add(w, kPanelClass, L"", WS_CLIPCHILDREN, kPanelKode, {128, 120, 256, 144});
    set_panel_colour(panel, kNoColour);
    add(panel, L"STATIC", L"KODE OTORISASI", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, kPanelKodeTitle,
        {3, 3, 250, 22}, Anchor::None, Font::Title);
    add(panel, L"EDIT", L"", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_CENTER, kKodeOto, {3, 27, 250, 87},
        Anchor::None, Font::Code);
    add(panel, L"BUTTON", L"COPY", WS_VISIBLE | button, kButton2, {3, 116, 250, 25});

    set_panel_colour(add(w, kPanelClass, L"", WS_VISIBLE, kPkoneksi, {8, 449, 24, 24}, Anchor::Bottom), kRed);
    add(w, L"BUTTON", L"Connect", WS_VISIBLE | button, kBkoneksi, {31, 449, 75, 25}, Anchor::Bottom);
    add(w, L"BUTTON", L"Cash Drawer", WS_VISIBLE | button, kButton5, {110, 449, 101, 25});
    add(w, L"BUTTON", L"Logo", WS_VISIBLE | button, kButton7, {213, 449, 75, 25});
    SendMessageW(add(w, L"BUTTON", L"Suara Notifikasi", WS_VISIBLE | check_box, kCheckBox1, {592, 449, 0, 0}),
                 BM_SETCHECK, BST_CHECKED, 0);
    add(w, L"STATIC", L"", WS_VISIBLE | SS_RIGHT | SS_NOPREFIX | SS_ENDELLIPSIS, kEdtMachine, {407, 477, 289, 15}, Anchor::BottomRight);
    add(w, L"STATIC", L"Kode Otorisasi", WS_VISIBLE, kLabel1, {500, 504, 0, 0});
    add(w, L"EDIT", L"", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_RIGHT | ES_AUTOHSCROLL, kEdit1, {588, 496, 108, 27},
        Anchor::None, Font::LinkText);
    SendMessageW(add(w, L"BUTTON", L"Auto Rollback Kertas Setelah Print selesai dan Setelah menekan keyboard ENTER",
                     WS_VISIBLE | check_box, kCheckBox2, {11, 512, 0, 0}),
                 BM_SETCHECK, BST_CHECKED, 0);
    add(w, L"STATIC", L"v3", WS_VISIBLE, kLabel4, {12, 532, 0, 0});
    // Start-up problems (no machinetag, no logo), clear of the other controls.
    add(w, L"STATIC", L"", SS_NOPREFIX, kStartupNote, {294, 447, 294, 30}, Anchor::None, Font::Small);

    add(w, L"COMBOBOX", L"", hidden | CBS_DROPDOWNLIST | WS_VSCROLL, kComboBox1, {11, 477, 145, 200});
    HWND templates = add(w, L"COMBOBOX", L"", hidden | CBS_DROPDOWNLIST | WS_VSCROLL, kComboBox2, {219, 477, 145, 200});
    for (std::string_view name : kTemplateNames)
        SendMessageW(templates, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(name).c_str()));
    SendMessageW(templates, CB_SETCURSEL, kDefaultTemplateIndex, 0);

    HWND logo = add(w, kPanelClass, L"", hidden | WS_CLIPCHILDREN, kPanel1, {176, 280, 176, 168});
    set_panel_colour(logo, kNoColour);
    add(logo, L"STATIC", L"", WS_VISIBLE | SS_BITMAP, kImage1, {25, 4, 126, 128});
    add(logo, L"BUTTON", L"load bmp", WS_VISIBLE | button, kButton8, {4, 138, 64, 26});
    add(logo, L"STATIC", L"128 x 128 px", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, kLabel3, {70, 138, 64, 26},
        Anchor::None, Font::Small);
    add(logo, L"BUTTON", L"OK", WS_VISIBLE | button, kButton9, {136, 138, 36, 26});

    // Test controls the user never sees.
    add(w, L"BUTTON", L"Print", hidden, kButton1, {0, 0, 75, 25});
    add(w, L"BUTTON", L"Print", hidden, kButton3, {0, 0, 75, 25});
    add(w, L"BUTTON", L"tes", hidden, kButton10, {0, 0, 75, 25});
    add(w, L"BUTTON", L"Button11", hidden, kButton11, {0, 0, 75, 25});
    add(w, L"BUTTON", L"Print", hidden, kButton4, {0, 0, 75, 25});
    add(w, L"BUTTON", L"Button6", hidden, kButton6, {0, 0, 75, 25});

    // The pairing panel lies over the receipt view.
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(logo, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    layout();
}

int Win32MainWindow::scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

void Win32MainWindow::make_fonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW message{};
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_)) {
        message = metrics.lfMessageFont;
    } else {
        message.lfHeight = -scaled(11);
        wcscpy(message.lfFaceName, L"Tahoma");
    }
    auto face = [this](const wchar_t* name, int pixels, bool bold, DWORD pitch) {
        return CreateFontW(-scaled(pixels), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, pitch, name);
    };
    HFONT made[6] = {
        CreateFontIndirectW(&message),
        face(L"Lucida Console", 12, false, FIXED_PITCH | FF_MODERN),
        face(L"Tahoma", 13, true, DEFAULT_PITCH | FF_SWISS),
        face(L"Tahoma", 48, true, DEFAULT_PITCH | FF_SWISS),
        face(L"Tahoma", 16, true, DEFAULT_PITCH | FF_SWISS),
        face(message.lfFaceName, 10, false, DEFAULT_PITCH | FF_SWISS),
    };
    for (int i = 0; i < 6; ++i) {
        if (fonts_[i]) DeleteObject(fonts_[i]);
        fonts_[i] = made[i];
    }
    for (const Control& c : controls_)
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[static_cast<int>(c.font)]), TRUE);
}

void Win32MainWindow::layout() {
    if (controls_.empty()) return;
    RECT client;
    GetClientRect(window_, &client);
    const int dx = client.right - scaled(kDesignedWidth);
    const int dy = client.bottom - scaled(kDesignedHeight);
    HDC dc = GetDC(window_);
    for (const Control& c : controls_) {
        int left = scaled(c.designed.left);
        int top = scaled(c.designed.top);
        int width = scaled(c.designed.right);
        int height = scaled(c.designed.bottom);
        if (c.designed.right == 0) {
            // As wide as the caption, with the check mark in front of a check box.
            HGDIOBJ old = SelectObject(dc, fonts_[static_cast<int>(c.font)]);
            const std::wstring text = window_text(c.hwnd);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            const int id = GetDlgCtrlID(c.hwnd);
            const bool is_check = id == kCheckBox1 || id == kCheckBox2;
            const int mark = is_check ? GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_) + scaled(6) : 0;
            width = size.cx + mark;
            height = std::max<int>(size.cy, is_check ? GetSystemMetricsForDpi(SM_CYMENUCHECK, dpi_) : 0) + scaled(2);
        }
        if (c.anchor == Anchor::All) {
            width = std::max(0, width + dx);
            height = std::max(0, height + dy);
        }
        if (c.anchor == Anchor::BottomRight) left += dx;
        if (c.anchor == Anchor::Bottom || c.anchor == Anchor::BottomRight) top += dy;
        SetWindowPos(c.hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReleaseDC(window_, dc);
}

HWND Win32MainWindow::control(int id) const {
    for (const Control& c : controls_)
        if (GetDlgCtrlID(c.hwnd) == id) return c.hwnd;
    return nullptr;
}

void Win32MainWindow::show() {
    RECT frame{0, 0, scaled(kDesignedWidth), scaled(kDesignedHeight)};
    AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CONTROLPARENT, dpi_);
    centre_on_monitor(window_, frame.right - frame.left, frame.bottom - frame.top);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

bool Win32MainWindow::pre_translate(MSG& msg, void* window) {
    auto* self = static_cast<Win32MainWindow*>(window);
    return IsWindowVisible(self->window_) && IsDialogMessageW(self->window_, &msg);
}

void Win32MainWindow::add_tray_icon() {
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window_;
    icon.uID = kTrayId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    icon.uCallbackMessage = kTrayMessage;
    if (!glance_icon_) make_glance_icon();
    icon.hIcon = glance_icon_;
    wcsncpy(icon.szTip, to_wide(glance_.tooltip()).c_str(), std::size(icon.szTip) - 1);
    // Without a notification area yet, TaskbarCreated brings the icon later.
    if (!Shell_NotifyIconW(NIM_ADD, &icon)) return;
    tray_added_ = true;
    icon.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &icon);
}

void Win32MainWindow::make_glance_icon() {
    const int size = GetSystemMetricsForDpi(SM_CXSMICON, dpi_);
    const auto base = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, size, size, LR_SHARED));
    std::optional<COLORREF> fault;
    if (const auto c = glance_.fault_colour()) fault = colour_ref(*c);
    HICON made = marked_icon(base, colour_ref(glance_.colour()), size, fault);
    if (!made) return;
    if (glance_icon_) DestroyIcon(glance_icon_);
    glance_icon_ = made;
}

void Win32MainWindow::show_glance() {
    HICON before = glance_icon_;
    glance_icon_ = nullptr;  // kept until the tray and the window let go of it
    make_glance_icon();
    if (!glance_icon_) {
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
        wcsncpy(icon.szTip, to_wide(glance_.tooltip()).c_str(), std::size(icon.szTip) - 1);
        Shell_NotifyIconW(NIM_MODIFY, &icon);
    }
    if (before) DestroyIcon(before);
}

void Win32MainWindow::show_tray_menu(int x, int y) {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kMenuItem2ShowForm, L"Show Form");
    AppendMenuW(menu, MF_STRING, kMenuItem1Close, L"Close");
    // The menu closes when the user clicks elsewhere only if the window is in front.
    SetForegroundWindow(window_);
    TrackPopupMenuEx(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, x, y, window_, nullptr);
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void Win32MainWindow::restore_from_tray() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
}

void Win32MainWindow::close_from_tray() {
    guarded([this] {
        if (hooks_.before_exit) hooks_.before_exit();
    });
    end_program();
}

void Win32MainWindow::copy_code() {
    const std::wstring code = window_text(control(kKodeOto));
    if (!OpenClipboard(window_)) return show_error("the clipboard is in use by another program; try COPY again");
    EmptyClipboard();
    const size_t bytes = (code.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        memcpy(GlobalLock(memory), code.c_str(), bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // the clipboard owns it once set
    }
    CloseClipboard();
}

void Win32MainWindow::open_drawer_settings() {
    guarded([this] {
        Win32DrawerSettingsDialog dialog(services_, [this] { return current_printer(); });
        dialog.run(window_);
    });
}

void Win32MainWindow::show_logo_panel() {
    SetWindowPos(control(kPanel1), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(control(kMemo1), SW_HIDE);
}

void Win32MainWindow::hide_logo_panel() {
    ShowWindow(control(kPanel1), SW_HIDE);
    ShowWindow(control(kMemo1), SW_SHOW);
}

namespace {

// The file-open dialog for the logo: bitmaps only, an existing file.
std::optional<std::wstring> choose_bitmap(HWND owner) {
    wchar_t file[MAX_PATH * 4] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"BMP File\0*.bmp\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrDefExt = L"bmp";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog)) return std::wstring(file);
    if (const DWORD error = CommDlgExtendedError())
        throw std::runtime_error("cannot show the file dialog (error " + std::to_string(error) + ")");
    return std::nullopt;  // cancelled
}

HBITMAP load_bitmap(const std::wstring& file) {
    return static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

}  // namespace

void Win32MainWindow::load_logo() {
    guarded([this] {
        const std::optional<std::wstring> file = logo_chooser_ ? logo_chooser_(window_) : choose_bitmap(window_);
        if (!file) return;
        // A file that is no picture changes neither the preview nor LogoPath.
        HBITMAP picture = load_bitmap(*file);
        if (!picture) throw std::runtime_error("cannot load the picture " + from_wide(*file));
        set_preview(picture);
        actions_.take_logo(from_wide(*file));
    });
}

bool Win32MainWindow::load_logo_preview() {
    return set_preview(load_bitmap(to_wide(services_.settings->logo_path)));
}

bool Win32MainWindow::set_preview(HBITMAP picture) {
    HWND image = control(kImage1);
    auto old = reinterpret_cast<HBITMAP>(SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (old && old != picture) DeleteObject(old);
    // The static sizes itself to the picture; the preview keeps its place and clips the rest.
    for (const Control& c : controls_)
        if (c.hwnd == image)
            SetWindowPos(image, nullptr, scaled(c.designed.left), scaled(c.designed.top), scaled(c.designed.right),
                         scaled(c.designed.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
    return picture != nullptr;
}

LinkState Win32MainWindow::shown_link_state() const {
    HWND b = control(kBkoneksi);
    return nt::shown_link_state(from_wide(window_text(b)), IsWindowEnabled(b));
}

void Win32MainWindow::show_link_state(LinkState state) {
    const LinkStateLook look = link_state_look(state);
    HWND b = control(kBkoneksi);
    SetWindowTextW(b, to_wide(look.caption).c_str());
    EnableWindow(b, look.button_enabled);
    set_panel_colour(control(kPkoneksi), colour_ref(look.colour));
    glance_.set_link_state(state);
    show_glance();
}

void Win32MainWindow::show_link_trouble(const std::string& trouble) {
    link_trouble_ = trouble;
    glance_.set_link_trouble(trouble);
    show_foot();
    show_glance();
}

void Win32MainWindow::show_spooler_notice(const SpoolerNotice& notice) {
    const bool boxed = glance_.take_spooler_notice(notice);
    show_foot();
    show_glance();
    if (!boxed) return;
    if (!notice.queue_stopped) return show_error(spooler_notice_text(notice));
    // Offered here, as the headless station names the command instead.
    if (show_counted_error(notice.message, "Start the queue again?"))
        guarded([&] { services_.devices->resume_queue(notice.printer); });
}

void Win32MainWindow::show_pairing_code(const std::string& code) {
    HWND panel = control(kPanelKode);
    SetWindowTextW(control(kKodeOto), to_wide(code).c_str());
    SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ShowWindow(control(kMemo1), SW_HIDE);
}

void Win32MainWindow::show_linked(const std::string& link_text) {
    ShowWindow(control(kMemo1), SW_SHOW);
    ShowWindow(control(kPanelKode), SW_HIDE);
    SetWindowTextW(control(kEdit1), to_wide(link_text).c_str());
}

void Win32MainWindow::play_notification_sound() {
    // Asynchronous, and silence rather than the system's sound when the file is missing.
    PlaySoundW(sound_file_.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

// An error that comes again while its box is open is counted into that box.
void Win32MainWindow::show_error(const std::string& message) { show_counted_error(message, ""); }

bool Win32MainWindow::show_counted_error(const std::string& message, const std::string& question) {
    const std::string asked = question.empty() ? "" : "\n\n" + question;
    const std::wstring on_screen = to_wide(repeated_.shown_text(message) + asked);  // with the count so far
    if (!repeated_.arrived(message)) {
        // The box is the message box this window owns that says it.
        for (HWND box = GetWindow(GetDesktopWindow(), GW_CHILD); box; box = GetWindow(box, GW_HWNDNEXT)) {
            if (GetWindow(box, GW_OWNER) != window_ || message_box_text(box) != on_screen) continue;
            set_message_box_text(box, to_wide(repeated_.shown_text(message) + asked));
        }
        return false;
    }
    bool yes = false;
    if (question.empty()) show_error_box(window_, message);
    else yes = ask_in_error_box(window_, message + asked);
    repeated_.closed(message);
    return yes;
}

void Win32MainWindow::end_program() { PostQuitMessage(0); }

bool Win32MainWindow::auto_rollback() const { return checked(control(kCheckBox2)); }

void Win32MainWindow::paper_rollback() { rollback_->show_after_print(); }

void Win32MainWindow::show_job_selection(const std::string& template_name, const std::string& printer) {
    HWND templates = control(kComboBox2);
    SendMessageW(templates, CB_SETCURSEL, static_cast<WPARAM>(find_item(templates, to_wide(template_name))), 0);
    if (printer.empty()) return;  // the printer of the previous job stays
    HWND printers = control(kComboBox1);
    const int p = find_item(printers, to_wide(printer));
    if (p >= 0) SendMessageW(printers, CB_SETCURSEL, static_cast<WPARAM>(p), 0);
}

void Win32MainWindow::show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) {
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += L"\r\n";
        text += to_wide(code_page.to_utf8(lines[i]));
    }
    SetWindowTextW(control(kMemo1), text.c_str());
}

void Win32MainWindow::set_station_id(const std::string& id) {
    SetWindowTextW(control(kEdtMachine), to_wide(id).c_str());
}

void Win32MainWindow::set_printers(const std::vector<std::string>& printers) {
    HWND combo = control(kComboBox1);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : printers)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(name).c_str()));
    SendMessageW(combo, CB_SETCURSEL, printers.empty() ? static_cast<WPARAM>(-1) : 0, 0);
}

std::string Win32MainWindow::current_printer() const {
    HWND combo = control(kComboBox1);
    const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    return index < 0 ? std::string() : from_wide(combo_item(combo, index));
}

bool Win32MainWindow::sound_enabled() const { return checked(control(kCheckBox1)); }

void Win32MainWindow::add_note(const std::string& note) {
    notes_.push_back(note);
    show_foot();
}

// The link's trouble, the printers' faults and the start-up notes, in that order.
void Win32MainWindow::show_foot() {
    std::vector<std::string> lines;
    if (!link_trouble_.empty()) lines.push_back(link_trouble_text(link_trouble_));
    for (const auto& [printer, fault] : glance_.printer_faults()) lines.push_back(fault);
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    std::wstring text;
    for (const std::string& line : lines) text += (text.empty() ? L"" : L"\r\n") + to_wide(line);
    HWND label = control(kStartupNote);
    SetWindowTextW(label, text.c_str());
    ShowWindow(label, text.empty() ? SW_HIDE : SW_SHOW);
}

}  // namespace nt
