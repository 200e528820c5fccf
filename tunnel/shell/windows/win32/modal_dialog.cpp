/*
 * Runs a dialog from an empty in-memory template and fills it with controls while WM_INITDIALOG is
 * handled. run() blocks in the system's dialog loop; messages enter through dialog_proc, which
 * finds the object and hands them to handle_message, and that calls the derived class's hooks.
 * Controls are recorded with their 96-dpi places, so one pass over the records sets fonts and
 * positions both at opening and after a DPI change. closed_ and failure_ carry the way the dialog
 * ended from the handlers back to run().
 */
#include "tunnel/shell/windows/win32/modal_dialog.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/shell/windows/win32/control_helpers.h"

namespace nt::win32 {
namespace {

constexpr int kDropListHeight = 200;  // a combo box's open list, below its box

// Compares without regard to case, as Windows does with class names: a control made as "BUTTON"
// reports "Button".
bool is_class(HWND hwnd, const wchar_t* name) {
    wchar_t found[32] = {};
    GetClassNameW(hwnd, found, static_cast<int>(std::size(found)));
    return _wcsicmp(found, name) == 0;
}

}  // namespace

ModalDialog::ModalDialog(std::wstring title, SIZE designed_client) : title_(std::move(title)), designed_(designed_client) {}

ModalDialog::~ModalDialog() {
    // The window goes before the fonts, because its controls still refer to them. The derived part
    // is already gone here, so a close at this point reaches only the empty base on_closed().
    if (dialog_) DestroyWindow(dialog_);
    for (HFONT f : fonts_) DeleteObject(f);
}

INT_PTR ModalDialog::run(HWND owner) {
    // An empty template: the controls are made in pixels once the window exists.
    struct alignas(4) Template {
        // The system reads three words straight after the header; zeros mean no menu, the standard
        // dialog class and no title.
        DLGTEMPLATE header;
        WORD menu, window_class, title;
    } blank{};
    blank.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    failure_ = nullptr;
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &blank.header, owner, dialog_proc, reinterpret_cast<LPARAM>(this));
    // Must come before the test for -1, since a handler's exception also ends the dialog with -1.
    // The exchange empties failure_, so the exception isn't kept after it is thrown.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (result == -1)
        throw std::runtime_error("cannot show the dialog \"" + from_wide(title_) + "\": " + system_error_text(GetLastError()));
    return result;
}

void ModalDialog::end(INT_PTR result) {
    if (!dialog_ || closed_) return;
    // Set before the calls below, so that a second end() from on_closed() does nothing and the
    // first result stands. EndDialog only marks the dialog for closing, so the window and its
    // controls still exist in on_closed().
    closed_ = true;
    EndDialog(dialog_, result);
    on_closed();
}

void ModalDialog::show_error(const std::string& text) const { show_error_box(dialog_, text); }

INT_PTR CALLBACK ModalDialog::dialog_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages sent ahead of WM_INITDIALOG find no object yet and get the default handling.
    if (!self) return FALSE;
    if (message == WM_INITDIALOG) self->dialog_ = hwnd;
    // No exception may cross the system's dialog loop: it ends the dialog and run() throws it.
    try {
        return self->handle_message(message, wparam, lparam);
    } catch (...) {
        self->failure_ = std::current_exception();
        self->end(-1);
        return TRUE;
    }
}

INT_PTR ModalDialog::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        initialise();
        return TRUE;  // the focus goes to the first control that takes it
    case WM_COMMAND:
        if (LOWORD(wparam) == IDCANCEL) {  // Esc, and controls that only close
            end(IDCANCEL);
            return TRUE;
        }
        on_command(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_CLOSE:
        end(IDCANCEL);
        return TRUE;
    case WM_TIMER:
        on_timer(wparam);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        const COLORREF colour = text_colour(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
        if (colour == CLR_INVALID) return FALSE;
        auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, colour);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        // A system brush, which must not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED:
        // Set first, because fonts, places and frame are all computed from dpi_.
        dpi_ = HIWORD(wparam);
        apply_fonts_and_places();
        size_and_centre(reinterpret_cast<const RECT*>(lparam));
        return TRUE;
    case WM_NCDESTROY:
        if (!closed_) {  // gone without end(): the program is ending
            closed_ = true;
            on_closed();
        }
        dialog_ = nullptr;
        controls_.clear();
        return FALSE;
    default:
        return FALSE;
    }
}

void ModalDialog::initialise() {
    closed_ = false;
    dpi_ = std::max(96u, GetDpiForWindow(dialog_));
    SetWindowTextW(dialog_, title_.c_str());
    controls_.clear();
    create_controls();
    apply_fonts_and_places();
    size_and_centre(nullptr);
}

// The control is made with no size; apply_fonts_and_places() gives it its place and font later. A
// throw from here during create_controls() ends the dialog and comes out of run().
HWND ModalDialog::add(const wchar_t* window_class, const wchar_t* text, DWORD style, int id, Place place, Face face,
                      int pixels, bool bold, bool fit) {
    const DWORD extended = _wcsicmp(window_class, L"EDIT") == 0 ? WS_EX_CLIENTEDGE : 0;
    HWND hwnd = CreateWindowExW(extended, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) throw std::runtime_error("cannot create the controls of \"" + from_wide(title_) + "\"");
    controls_.push_back({hwnd, place, face, pixels, bold, fit});
    return hwnd;
}

// Returns a font owned by fonts_, shared by controls that need the same height, weight and face.
// With pixels at 0 the message font keeps its own height; 12 pixels at 144 dpi give lfHeight -18,
// where the minus sign asks for character height, not cell height.
HFONT ModalDialog::font_for(const Control& c, int pixels) {
    LOGFONTW wanted{};
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi_)) {
        wanted = metrics.lfMessageFont;
    } else {
        wanted.lfHeight = -scaled(11);
        wcscpy(wanted.lfFaceName, L"Tahoma");
    }
    if (c.face == Face::Tahoma) {
        wcscpy(wanted.lfFaceName, L"Tahoma");
        wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    }
    if (pixels) wanted.lfHeight = -scaled(pixels);
    if (c.bold) wanted.lfWeight = FW_BOLD;
    for (HFONT f : fonts_) {
        LOGFONTW have{};
        GetObjectW(f, sizeof have, &have);
        if (have.lfHeight == wanted.lfHeight && have.lfWeight == wanted.lfWeight &&
            wcscmp(have.lfFaceName, wanted.lfFaceName) == 0)
            return f;
    }
    fonts_.push_back(CreateFontIndirectW(&wanted));
    return fonts_.back();
}

HFONT ModalDialog::fitting_font(const Control& c) {
    HFONT font = font_for(c, c.pixels);
    if (!c.fit || !c.pixels) return font;
    const std::wstring text = window_text(c.hwnd);
    // A button loses 12 designed pixels to its border: 100 wide at 144 dpi leaves 150 - 18 = 132.
    const int room = scaled(c.place.width) - (is_class(c.hwnd, L"BUTTON") ? scaled(12) : 0);
    HDC dc = GetDC(c.hwnd);
    // Tries one designed pixel less each time, down to 10; a text too wide even then keeps the
    // 10-pixel font.
    for (int pixels = c.pixels; pixels > 9; --pixels) {
        font = font_for(c, pixels);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        if (size.cx <= room) break;
    }
    ReleaseDC(c.hwnd, dc);
    return font;
}

void ModalDialog::apply_fonts_and_places() {
    std::vector<HFONT> old;
    // Controls don't own their fonts, so the old ones are set aside and deleted only after each
    // control has its new one.
    old.swap(fonts_);
    for (const Control& c : controls_) {
        SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fitting_font(c)), TRUE);
        // A combo box's height includes its open list; without the extra the list would have no
        // room to drop.
        const int extra = is_class(c.hwnd, L"COMBOBOX") ? scaled(kDropListHeight) : 0;
        SetWindowPos(c.hwnd, nullptr, scaled(c.place.left), scaled(c.place.top), scaled(c.place.width),
                     scaled(c.place.height) + extra, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (HFONT f : old) DeleteObject(f);
}

void ModalDialog::size_and_centre(const RECT* suggested) {
    RECT frame{0, 0, scaled(designed_.cx), scaled(designed_.cy)};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(dialog_, GWL_EXSTYLE)), dpi_);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // After a DPI change only the position is taken from the system's rectangle; the size is still
    // worked out from the designed client area, so the controls fit exactly.
    if (suggested) {
        SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    centre_on_monitor(dialog_, width, height);
}

}  // namespace nt::win32
