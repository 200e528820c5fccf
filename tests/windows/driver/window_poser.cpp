// Poses the Win32 window and each of its dialogs for the screenshots in
// docs/ (scripts/screenshots):
//
//   win32_window_poser SALE_JSON LOGO_BMP
//
// shows the main window pairing (as the Linux one is shown beside it), then
// linked with SALE_JSON rendered in its receipt view under the tray menu,
// the logo panel with LOGO_BMP, the drawer settings dialog,
// the command tester and the rollback dialog, the tray icon in each link
// state and with a printer's fault, the window a click on the tray icon
// brought back, the station identity's tooltip and its copy menu, and an
// error box that counted the same error coming again. For each pose it writes "POSE NAME LEFT TOP WIDTH
// HEIGHT" (screen pixels) on standard output and waits for a line on
// standard input: the screen is taken meanwhile. For the tray icon it writes "TRAY NAME" and waits the
// same way: the caller rests the pointer on the icon for the tooltip.
// "CLICK" asks the caller to click the tray icon; "POINT NAME LEFT TOP WIDTH
// HEIGHT X Y BUTTON" to rest the pointer at (X, Y), or press BUTTON there
// (0: none), and take that place; "NOTE TEXT" is for the caller's log.
// Printing and the drawer go nowhere; the settings files go to a scratch folder.
#include <windows.h>

#include <shellapi.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/fake_station_devices.h"
#include "tests/support/temp_dir.h"
#include "tests/windows/window/modal_script.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/receipt/render.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/main_window.h"
#include "tunnel/shell/windows/win32/rollback_dialog.h"

namespace {

using namespace nt;
using namespace nt::win32;

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Lets the window paint and Wine hand the picture to the X server.
void settle(DWORD ms = 400) {
    const DWORD until = GetTickCount() + ms;
    while (GetTickCount() < until) {
        pump();
        Sleep(20);
    }
}

// Says what is on screen and waits until the caller has taken it.
void offer(const std::string& line) {
    settle();
    std::cout << line << std::endl;
    std::string taken;
    std::getline(std::cin, taken);
}

// As offer, with the window's messages going on while the caller works: its
// click, the pointer resting for a tooltip, a menu it opens.
void offer_live(const std::string& line) {
    settle();
    std::cout << line << std::endl;
    const HANDLE taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread reader([taken] {
        std::string answer;
        std::getline(std::cin, answer);
        SetEvent(taken);
    });
    while (MsgWaitForMultipleObjects(1, &taken, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) pump();
    reader.join();
    CloseHandle(taken);
}

void pose(const std::string& name, RECT r) {
    offer("POSE " + name + ' ' + std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' +
          std::to_string(r.right - r.left) + ' ' + std::to_string(r.bottom - r.top));
}

// The tray icon in one state: the caller rests the pointer on it, so that
// the tray shows its tooltip, and takes the screen.
void pose_tray(const std::string& name) { offer("TRAY " + name); }

// The pointer at the middle of `control`, pressing `button` (0: none), and
// `r` with room below and right for the tooltip or menu it brings.
void point_at(const std::string& name, HWND control, int button, RECT r) {
    RECT c;
    GetWindowRect(control, &c);
    offer_live("POINT " + name + ' ' + std::to_string(r.left) + ' ' + std::to_string(r.top) + ' ' +
               std::to_string(r.right - r.left + 200) + ' ' + std::to_string(r.bottom - r.top + 80) + ' ' +
               std::to_string((c.left + c.right) / 2) + ' ' + std::to_string((c.top + c.bottom) / 2) + ' ' +
               std::to_string(button));
}

// The client area on the screen: with no window manager on the X server,
// nothing draws the title bar and the frame.
RECT rect_of(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: win32_window_poser SALE_JSON LOGO_BMP\n";
        return 2;
    }
    test::TempDir folder("nt-poser");
    FakeDevices devices;
    DeviceSettings settings;
    settings.pole_display_template = "Template 1";
    Win32MainWindow window("C:\\", WindowServices{folder.path(), &settings, Regional{}, &devices});
    window.set_station_id("RIV-EZERODI3F6A9C0E51B24D7A8C19E0F2B3D4A5C6");
    window.set_printers({"KASIR"});
    window.show_link_state(LinkState::Connected);
    window.show_pairing_code("482913");
    const std::wstring logo = to_wide(argv[2]);
    window.set_logo_chooser([&logo](HWND) { return logo; });
    window.show();
    const HWND main = window.handle();
    auto item = [main](int id) { return GetDlgItem(main, id); };
    pose("win32-main-window", rect_of(main));

    window.show_linked("TOKO DEMO");
    const CodePage code_page;
    RenderContext context;
    context.code_page = &code_page;
    context.reading_time = LocalTime::parse("2024-06-15 10:30:05");
    context.installed_printers = {"KASIR"};
    if (auto job = render_job(read_file(argv[1]), context)) window.show_receipt(job->lines, code_page);

    test::ModalScript script;
    // The tray menu, opened as a right click on the icon would, beside the window's lower right corner.
    script.then(
        "tray menu", [] { return FindWindowW(L"#32768", nullptr); },
        [&](HWND menu) {
            RECT r = rect_of(main), m;
            GetWindowRect(menu, &m);
            UnionRect(&r, &r, &m);
            pose("win32-tray-menu", r);
            EndMenu();
        });
    const RECT frame = rect_of(main);
    PostMessageW(main, WM_APP + 1, MAKEWPARAM(frame.right - 60, frame.bottom - 40), WM_CONTEXTMENU);
    test::pump_until([&] { return script.done(); }, std::chrono::seconds(20));

    SendMessageW(item(kButton7), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(item(kPanel1), kButton8), BM_CLICK, 0, 0);
    pose("win32-logo-panel", rect_of(main));
    SendMessageW(GetDlgItem(item(kPanel1), kButton9), BM_CLICK, 0, 0);

    test::ModalScript dialogs;
    dialogs
        .then(kDrawerSettingsTitle,
              [&](HWND d) {
                  pose("win32-drawer-settings", rect_of(d));
                  test::press_later(d, kSettingsButton4);
              })
        .then(kDrawerTesterTitle,
              [&](HWND t) {
                  pose("win32-drawer-tester", rect_of(t));
                  test::press_later(t, kTesterButton2);
              })
        .then(kDrawerSettingsTitle, [&](HWND d) { test::press_later(d, kSettingsButton2); })
        .then(kRollbackTitle, [&](HWND d) {
            pose("win32-rollback", rect_of(d));
            PostMessageW(d, WM_CLOSE, 0, 0);
        });
    SendMessageW(item(kButton5), BM_CLICK, 0, 0);
    window.paper_rollback();
    if (!dialogs.done()) return 1;

    ShowWindow(main, SW_HIDE);  // closed to the tray, which tells the link's state alone
    window.show_link_state(LinkState::Connected);
    pose_tray("win32-tray-states.1-linked");
    // Lost: the station links again at once, and says why while it tries.
    window.show_link_trouble("tunnel server 127.0.0.1:9: Connection refused");
    window.show_link_state(LinkState::Disconnected);
    pose_tray("win32-tray-states.2-not-linked");
    window.show_link_state(LinkState::Connecting);
    pose_tray("win32-tray-states.3-linking");
    // Linked, with a printer out of paper: its box closed, the tray still says it.
    window.show_link_trouble("");
    window.show_link_state(LinkState::Connected);
    test::ModalScript fault_box;
    fault_box.then(kMainWindowTitle, [](HWND box) { test::close_message_box(box); });
    window.show_spooler_notice({"KASIR", "", "KASIR is out of paper", false});
    if (!fault_box.done()) return 1;
    pose_tray("win32-tray-states.4-printer-fault");

    // Closed to the tray, a click on its icon brings the window back.
    offer_live("CLICK");
    for (int i = 0; i < 50 && !IsWindowVisible(main); ++i) settle(100);
    if (!IsWindowVisible(main)) {
        offer("NOTE the click on the tray icon did not reach the window; its callback message sent instead");
        SendMessageW(main, kTrayMessage, 0, MAKELPARAM(NIN_SELECT, kTrayId));
    }
    pose("win32-tray-click", rect_of(main));
    // The station identity whole in its tooltip, and its menu that copies it.
    point_at("win32-station-id-tooltip", item(kEdtMachine), 0, rect_of(main));
    point_at("win32-station-id-menu", item(kEdtMachine), 3, rect_of(main));

    // A printer that is off fails every receipt: the box open for the first
    // counts the next ones.
    window.show_link_trouble("");
    window.show_link_state(LinkState::Connected);
    window.show();
    const std::string failure = "KASIR is offline: switched off or not connected?";
    test::ModalScript counted;
    counted.then(kMainWindowTitle, [&](HWND box) {
        window.show_error(failure);
        window.show_error(failure);
        pose("win32-counted-message", rect_of(box));
        test::close_message_box(box);
    });
    window.show_error(failure);
    return counted.done() ? 0 : 1;
}
