/*
 * Wraps the Win32 calls for reading and setting controls, showing message boxes and placing
 * windows. Texts for message boxes come in as UTF-8 and are widened here, while texts read from
 * controls stay wide. The functions keep no state; they work on the handles they are given.
 */
#include "tunnel/shell/windows/win32/control_helpers.h"

#include <algorithm>

#include "tunnel/shell/windows/win32/control_ids.h"

namespace nt::win32 {

namespace {

constexpr int kMessageBoxText = 0xFFFF;  // the static that holds a message box's text

// `child`'s place in `parent`'s client area.
RECT place_in(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A null source window means screen coordinates, and the count of 2 converts the rectangle as
    // its two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

std::wstring window_text(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    // The reported length can be larger than the real text, so the string is cut to the number of
    // characters copied.
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring combo_item(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
    // One more character leaves room for the terminating null that CB_GETLBTEXT writes; it is cut
    // off again below.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int find_item(HWND combo, const std::wstring& text) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (combo_item(combo, i) == text) return i;
    return -1;
}

bool checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void set_checked(HWND box, bool on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

void show_error_box(HWND owner, const std::string& text) {
    MessageBoxW(owner, to_wide(text).c_str(), kMainWindowTitle, MB_OK | MB_ICONERROR);
}

bool ask_in_error_box(HWND owner, const std::string& text) {
    return MessageBoxW(owner, to_wide(text).c_str(), kMainWindowTitle, MB_YESNO | MB_ICONERROR) == IDYES;
}

void show_information_box(HWND owner, const std::string& text) {
    MessageBoxW(owner, to_wide(text).c_str(), kMainWindowTitle, MB_OK | MB_ICONINFORMATION);
}

std::wstring message_box_text(HWND box) {
    HWND label = GetDlgItem(box, kMessageBoxText);
    return label ? window_text(label) : std::wstring();
}

void set_message_box_text(HWND box, const std::wstring& text) {
    HWND label = GetDlgItem(box, kMessageBoxText);
    if (!label) return;
    // Taken before anything moves, since the old bottom edge decides which controls lie below the
    // text.
    const RECT was = place_in(box, label);
    RECT needed{0, 0, was.right - was.left, 0};
    HDC dc = GetDC(label);
    // A fresh device context has the system font selected, so the label's own font is needed to
    // measure where its lines break.
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, font);
    ReleaseDC(label, dc);
    SetWindowTextW(label, text.c_str());
    // A text 70 high in a label 40 high gives 30, which is added to the label, the box and the
    // position of the buttons. A shorter text gives 0, so the box never shrinks.
    const int grow = std::max(0L, (needed.bottom - needed.top) - (was.bottom - was.top));
    if (grow == 0) return;
    // What lies below the text (the buttons) moves down as far as the text grows.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // A control that starts above the label's old bottom edge, such as an icon beside the
        // text, stays where it is.
        const RECT r = place_in(box, child);
        if (child != label && r.top >= was.bottom)
            SetWindowPos(child, nullptr, r.left, r.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(label, nullptr, 0, 0, was.right - was.left, was.bottom - was.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(box, &frame);
    SetWindowPos(box, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(box, nullptr, TRUE);
}

void centre_on_monitor(HWND window, int width, int height) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // The work area leaves out the taskbar. A window of 800 by 600 in an area of 1920 by 1040
    // starting at 0,0 lands at 560,220.
    const RECT& area = monitor.rcWork;
    SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace nt::win32
