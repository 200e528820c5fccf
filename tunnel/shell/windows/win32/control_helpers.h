#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "tunnel/platform/windows/wide_text.h"

namespace nt::win32 {

std::wstring window_text(HWND hwnd);
// An item of a combo box's list; empty when there is none at `index`.
std::wstring combo_item(HWND combo, int index);
// The index of the item with exactly this text (CB_FINDSTRINGEXACT ignores
// case, and a printer or a port is named exactly); -1 when none has it.
int find_item(HWND combo, const std::wstring& text);
bool checked(HWND box);
void set_checked(HWND box, bool on);

// Appends UTF-8 texts to a combo box's list.
template <class Texts>
void add_items(HWND combo, const Texts& texts) {
    for (std::string_view text : texts)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(to_wide(text).c_str()));
}

// Message boxes owned by `owner`, so they stay in front of it and keep it
// disabled while shown. The text is shown as it is; returns once closed.
void show_error_box(HWND owner, const std::string& text);
// The same with a question in `text`, answered Yes (true) or No.
bool ask_in_error_box(HWND owner, const std::string& text);
void show_information_box(HWND owner, const std::string& text);
// The text of a message box that is open (`show_error_box`), or "" when
// `box` is none. Setting it grows the box to fit: a box sizes itself to
// its first text only, and would cut a longer one off.
std::wstring message_box_text(HWND box);
void set_message_box_text(HWND box, const std::wstring& text);
// Gives `window` its outer size and sets it in the middle of the work area
// of the monitor it is on.
void centre_on_monitor(HWND window, int width, int height);

}  // namespace nt::win32
