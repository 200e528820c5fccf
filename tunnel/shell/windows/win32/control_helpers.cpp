#include "tunnel/shell/windows/win32/control_helpers.h"

#include "tunnel/shell/windows/win32/control_ids.h"

namespace nt::win32 {

std::wstring window_text(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring combo_item(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return {};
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

void show_information_box(HWND owner, const std::string& text) {
    MessageBoxW(owner, to_wide(text).c_str(), kMainWindowTitle, MB_OK | MB_ICONINFORMATION);
}

}  // namespace nt::win32
