// Drives the Windows tray program from outside, as a user would see it:
//
//   tray_window_check PROGRAM SERVER_URL CODE LINK_TEXT RECEIPT_TEXT [DPI]
//
// starts PROGRAM (norvane_tunnel.exe, which starts the tray program beside
// it) with --server=SERVER_URL, finds the window by class and title and its
// controls by identifier, and checks the start-up look, the pairing code
// (and COPY), the link text, the receipt view, the logo panel, the drawer
// settings dialog and its save (with the message box it owns), that closing
// only hides the window, "Show Form", and that the tray's "Close" ends the
// program. One
// line per step; status 0 when every step held. Positions and sizes are
// compared at 96 dpi, whatever DPI the window runs at (DPI, when given, is
// the one it must run at).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "tunnel/shell/windows/win32/control_ids.h"

namespace {

using namespace nt::win32;
using namespace std::chrono_literals;

int failures = 0;

void report(bool ok, const std::string& step) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", step.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::wstring text_of(HWND hwnd) {
    wchar_t buffer[8192] = {};
    SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 5000,
                        nullptr);
    return buffer;
}

std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::wstring widen(const char* text) {
    std::wstring out;
    for (; *text; ++text) out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return out;
}

std::wstring clipboard_text(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Where a control sits in its parent's client area, brought back to 96 dpi.
RECT designed_rect(HWND control, UINT dpi) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    auto back = [dpi](LONG v) { return static_cast<LONG>(MulDiv(v, 96, static_cast<int>(dpi))); };
    return {back(r.left), back(r.top), back(r.right - r.left), back(r.bottom - r.top)};
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A shown, enabled dialog or message box of the tray program by its title
// (message boxes carry the main window's).
HWND wait_for_dialog(const wchar_t* title) {
    HWND found = nullptr;
    wait_until([&] { return (found = FindWindowW(L"#32770", title)) && IsWindowVisible(found) && IsWindowEnabled(found); },
               10s);
    return found;
}

bool at(HWND control, UINT dpi, RECT designed) {
    const RECT r = designed_rect(control, dpi);
    return r.left == designed.left && r.top == designed.top && r.right == designed.right && r.bottom == designed.bottom;
}

std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void click_later(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: tray_window_check PROGRAM SERVER_URL CODE LINK_TEXT RECEIPT_TEXT [DPI]\n");
        return 2;
    }
    const std::wstring program = widen(argv[1]);
    const std::wstring code = widen(argv[3]);
    const std::wstring link_text = widen(argv[4]);
    const std::wstring receipt_text = widen(argv[5]);

    std::wstring line = L"\"" + program + L"\" --server=" + widen(argv[2]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION front{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &front)) {
        report(false, "start " + narrow(program));
        return 1;
    }
    CloseHandle(front.hThread);
    DWORD front_status = 1;
    report(WaitForSingleObject(front.hProcess, 20000) == WAIT_OBJECT_0 && GetExitCodeProcess(front.hProcess, &front_status) &&
               front_status == 0,
           "the command-line program starts the tray program and ends with status 0");
    CloseHandle(front.hProcess);

    HWND window = nullptr;
    // Shown once its controls are made and filled.
    if (!wait_until([&] { return (window = FindWindowW(kMainWindowClass, kMainWindowTitle)) != nullptr && IsWindowVisible(window); },
                    60s)) {
        report(false, "the main window appears");
        // What is there instead (a message box names a start-up error).
        EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                wchar_t name[256] = {};
                GetClassNameW(hwnd, name, std::size(name));
                std::printf("  window %s \"%s\"%s\n", narrow(name).c_str(), narrow(text_of(hwnd)).c_str(),
                            IsWindowVisible(hwnd) ? " (visible)" : "");
                if (std::wstring(name) == L"#32770")  // a message box: its text
                    EnumChildWindows(
                        hwnd,
                        [](HWND child, LPARAM) -> BOOL {
                            std::printf("    %s\n", narrow(text_of(child)).c_str());
                            return TRUE;
                        },
                        0);
                return TRUE;
            },
            0);
        return 1;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE tray = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    report(tray != nullptr, "the main window appears, titled \"Norvane Retail Printer Tunnel\"");
    if (!tray) return 1;
    auto item = [window](int id) { return GetDlgItem(window, id); };
    HWND panel = item(kPanelKode);

    // The start-up look at 96 dpi: the client area and the controls at their designed places.
    const UINT dpi = GetDpiForWindow(window);
    RECT client;
    GetClientRect(window, &client);
    const UINT expected_dpi = argc == 7 ? static_cast<UINT>(std::atoi(argv[6])) : dpi;
    report(dpi == expected_dpi && IsWindowVisible(window) && MulDiv(client.right, 96, dpi) == 708 && MulDiv(client.bottom, 96, dpi) == 554,
           "the window is shown with a client area of 708 x 554 at 96 dpi (dpi " + std::to_string(dpi) + ")");
    struct Placed {
        int id;
        RECT at;  // left, top, width, height
        const wchar_t* text;
    };
    const Placed placed[] = {
        {kMemo1, {8, 8, 688, 440}, nullptr},        {kPkoneksi, {8, 449, 24, 24}, nullptr},
        {kButton5, {110, 449, 101, 25}, L"Cash Drawer"}, {kButton7, {213, 449, 75, 25}, L"Logo"},
        {kEdtMachine, {407, 477, 289, 15}, nullptr}, {kEdit1, {588, 496, 108, 27}, nullptr},
        {kPanelKode, {128, 120, 256, 144}, nullptr}, {kMemoString, {48, 168, 590, 80}, nullptr},
        {kBkoneksi, {31, 449, 75, 25}, nullptr},
    };
    for (const Placed& p : placed) {
        HWND c = item(p.id);
        const RECT r = c ? designed_rect(c, dpi) : RECT{};
        const bool at = r.left == p.at.left && r.top == p.at.top && r.right == p.at.right && r.bottom == p.at.bottom;
        report(c && at && (!p.text || text_of(c) == p.text),
               "control " + std::to_string(p.id) + " at " + std::to_string(r.left) + "," + std::to_string(r.top) +
                   " " + std::to_string(r.right) + " x " + std::to_string(r.bottom));
    }
    struct Labelled {
        int id;
        const wchar_t* text;
        bool visible;
        int left, top;
    };
    const Labelled labelled[] = {
        {kCheckBox1, L"Suara Notifikasi", true, 592, 449},
        {kCheckBox2, L"Auto Rollback Kertas Setelah Print selesai dan Setelah menekan keyboard ENTER", true, 11, 512},
        {kLabel1, L"Kode Otorisasi", true, 500, 504},
        {kLabel4, L"v3", true, 12, 532},
        {kComboBox1, nullptr, false, 11, 477},
        {kComboBox2, nullptr, false, 219, 477},
        {kPanel1, nullptr, false, 176, 280},
        {kMemoString, nullptr, false, 48, 168},
        {kButton1, L"Print", false, 0, 0},
        {kButton6, L"Button6", false, 0, 0},
    };
    for (const Labelled& l : labelled) {
        HWND c = item(l.id);
        const RECT r = c ? designed_rect(c, dpi) : RECT{};
        report(c && (!l.text || text_of(c) == l.text) && (IsWindowVisible(c) != FALSE) == l.visible &&
                   r.left == l.left && r.top == l.top,
               "control " + std::to_string(l.id) + (l.visible ? " shown" : " hidden") + " at " +
                   std::to_string(l.left) + "," + std::to_string(l.top));
    }
    report(SendMessageW(item(kCheckBox1), BM_GETCHECK, 0, 0) == BST_CHECKED &&
               SendMessageW(item(kCheckBox2), BM_GETCHECK, 0, 0) == BST_CHECKED,
           "both check boxes are ticked at start-up");
    report(SendMessageW(item(kComboBox2), CB_GETCOUNT, 0, 0) == 52 &&
               SendMessageW(item(kComboBox2), CB_GETCURSEL, 0, 0) == 20,
           "the template list holds 52 names with the 21st selected");
    report(!text_of(item(kEdtMachine)).empty(), "edtMachine shows the station id: " + narrow(text_of(item(kEdtMachine))));

    // Pairing: the code in the panel, the receipt view hidden, the link state Connected.
    const bool paired = wait_until([&] { return text_of(GetDlgItem(panel, kKodeOto)) == code; }, 20s);
    report(paired && IsWindowVisible(panel) && !IsWindowVisible(item(kMemo1)),
           "the pairing code appears in kode_oto with the panel shown: " + narrow(text_of(GetDlgItem(panel, kKodeOto))));
    report(text_of(item(kBkoneksi)) == L"Connected" && !IsWindowEnabled(item(kBkoneksi)),
           "bkoneksi shows \"Connected\", disabled");
    SendMessageW(GetDlgItem(panel, kButton2), BM_CLICK, 0, 0);
    report(clipboard_text(nullptr) == code, "COPY puts the code on the clipboard: " + narrow(clipboard_text(nullptr)));

    // Linked: the link text, the panel hidden, the receipt view shown and then the printed request.
    const bool linked = wait_until([&] { return text_of(item(kEdit1)) == link_text; }, 20s);
    report(linked && !IsWindowVisible(panel) && IsWindowVisible(item(kMemo1)),
           "the link text appears in Edit1 with the receipt view shown: " + narrow(text_of(item(kEdit1))));
    const bool printed =
        wait_until([&] { return text_of(item(kMemo1)).find(receipt_text) != std::wstring::npos; }, 20s);
    report(printed, "the receipt view shows the printed request");

    // Maximised, restored and shrunk: the receipt view grows with the window,
    // the rows under it keep their distance to the bottom (and right) edge,
    // every one shown and clear of the view; the window is never smaller
    // than designed.
    struct Row {
        int id;
        int left, top;  // at 96 dpi in the designed window
        bool right;     // follows the right edge too
    };
    const Row rows[] = {
        {kPkoneksi, 8, 449, false},    {kBkoneksi, 31, 449, false},  {kButton5, 110, 449, false},
        {kButton7, 213, 449, false},   {kCheckBox2, 11, 512, false}, {kLabel4, 12, 532, false},
        {kCheckBox1, 592, 449, true},  {kEdtMachine, 407, 477, true}, {kLabel1, 500, 504, true},
        {kEdit1, 588, 496, true},
    };
    auto scaled = [dpi](int v) { return MulDiv(v, static_cast<int>(dpi), 96); };
    auto rows_in_place = [&](const std::string& how, bool larger) {
        RECT now{};
        GetClientRect(window, &now);
        const int dx = now.right - scaled(708);
        const int dy = now.bottom - scaled(554);
        report(larger ? dx > 0 && dy > 0 : dx == 0 && dy == 0,
               how + ": the client area is " + std::to_string(now.right) + " x " + std::to_string(now.bottom));
        RECT memo;
        GetWindowRect(item(kMemo1), &memo);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&memo), 2);
        report(IsWindowVisible(item(kMemo1)) && memo.left == scaled(8) && memo.top == scaled(8) &&
                   memo.right - memo.left == scaled(688) + dx && memo.bottom - memo.top == scaled(440) + dy,
               how + ": the receipt view follows all four edges");
        for (const Row& r : rows) {
            RECT at{}, overlap{};
            GetWindowRect(item(r.id), &at);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&at), 2);
            report(IsWindowVisible(item(r.id)) && at.left == scaled(r.left) + (r.right ? dx : 0) &&
                       at.top == scaled(r.top) + dy && at.right <= now.right && at.bottom <= now.bottom &&
                       !IntersectRect(&overlap, &at, &memo),
                   how + ": control " + std::to_string(r.id) + " shown at " + std::to_string(at.left) + "," +
                       std::to_string(at.top) + ", clear of the receipt view");
        }
    };
    auto client_size = [&] {
        RECT r{};
        GetClientRect(window, &r);
        return std::pair{r.right, r.bottom};
    };
    const auto designed_client = client_size();
    ShowWindow(window, SW_MAXIMIZE);
    wait_until([&] { return IsZoomed(window) && client_size() != designed_client; }, 10s);
    rows_in_place("maximised", true);
    ShowWindow(window, SW_RESTORE);
    wait_until([&] { return !IsZoomed(window) && client_size() == designed_client; }, 10s);
    rows_in_place("restored", false);
    SetWindowPos(window, nullptr, 0, 0, 200, 150, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    rows_in_place("shrunk", false);

    // The logo panel lies over the receipt view until its "OK".
    HWND logo = item(kPanel1);
    SendMessageW(item(kButton7), BM_CLICK, 0, 0);
    report(IsWindowVisible(logo) && !IsWindowVisible(item(kMemo1)) && at(logo, dpi, {176, 280, 176, 168}) &&
               at(GetDlgItem(logo, kButton8), dpi, {4, 138, 64, 26}) && at(GetDlgItem(logo, kImage1), dpi, {25, 4, 126, 128}),
           "\"Logo\" shows the logo panel at its place over the hidden receipt view");
    SendMessageW(GetDlgItem(logo, kButton9), BM_CLICK, 0, 0);
    report(!IsWindowVisible(logo) && IsWindowVisible(item(kMemo1)), "the panel's \"OK\" hides it and shows the receipt view");

    // "Cash Drawer": the settings dialog at its size; a port chosen and saved lands in the program's folder.
    PostMessageW(item(kButton5), BM_CLICK, 0, 0);
    HWND settings = wait_for_dialog(kDrawerSettingsTitle);
    RECT dialog_client{};
    if (settings) GetClientRect(settings, &dialog_client);
    report(settings && MulDiv(dialog_client.right, 96, dpi) == 640 && MulDiv(dialog_client.bottom, 96, dpi) == 418 &&
               at(GetDlgItem(settings, kSettingsButton1), dpi, {376, 378, 140, 32}) &&
               text_of(GetDlgItem(settings, kSettingsButton1)) == L"Simpan Pengaturan",
           "\"Cash Drawer\" opens \"Pengaturan Cash Drawer dan Pole Display\", 640 x 418 at 96 dpi");
    if (settings) {
        HWND opener = GetDlgItem(settings, kSettingsCheckBox1);  // ticked by the first start's defaults
        if (SendMessageW(opener, BM_GETCHECK, 0, 0) != BST_CHECKED) SendMessageW(opener, BM_CLICK, 0, 0);
        SendMessageW(GetDlgItem(settings, kDrawerPortOption + 9), BM_CLICK, 0, 0);  // "RJ11"
        click_later(settings, kSettingsButton1);
        HWND box = wait_for_dialog(kMainWindowTitle);
        report(box && text_of(GetDlgItem(box, 0xFFFF)) == L"Pengaturan Telah Disimpan" && GetWindow(box, GW_OWNER) == settings,
               "saving tells \"Pengaturan Telah Disimpan\" in a message box owned by the dialog");
        if (box) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        const std::string folder = narrow(program.substr(0, program.find_last_of(L'\\') + 1));
        // setting_drawer2.ini follows once the message box is closed.
        report(wait_until(
                   [&] {
                       return read_file(folder + "setting_drawer.ini").rfind("True\r\nRJ11\r\n", 0) == 0 &&
                              read_file(folder + "setting_drawer2.ini") == "False\r\n\r\n\r\n";
                   },
                   10s),
               "the save wrote setting_drawer.ini and setting_drawer2.ini in " + folder + ": " +
                   printable(read_file(folder + "setting_drawer.ini")) + " / " + printable(read_file(folder + "setting_drawer2.ini")));
        wait_for_dialog(kDrawerSettingsTitle);
        click_later(settings, kSettingsButton2);  // "Keluar"
        report(wait_until([&] { return !IsWindow(settings); }, 10s), "\"Keluar\" closes the dialog");
    }

    // Closing hides; "Show Form" brings the window back; "Close" ends the program.
    SendMessageW(window, WM_CLOSE, 0, 0);
    report(!IsWindowVisible(window) && WaitForSingleObject(tray, 500) == WAIT_TIMEOUT,
           "closing the window hides it and the program goes on");
    ShowWindow(window, SW_MINIMIZE);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(kMenuItem2ShowForm, 0), 0);
    report(IsWindowVisible(window) && !IsIconic(window) && text_of(item(kEdit1)) == link_text,
           "\"Show Form\" shows the window again, restored, with its contents");
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(kMenuItem1Close, 0), 0);
    DWORD status = 1;
    report(WaitForSingleObject(tray, 20000) == WAIT_OBJECT_0 && GetExitCodeProcess(tray, &status) && status == 0,
           "the tray menu's \"Close\" ends the program with status 0");
    CloseHandle(tray);
    return failures == 0 ? 0 : 1;
}
