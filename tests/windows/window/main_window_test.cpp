// The Win32 main window in this process: what each view call and each
// control does. Needs a display under Wine, so scripts/windows runs it
// inside xvfb-run rather than through CTest.
#include "tunnel/shell/windows/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/listed_receipt.h"
#include "tunnel/platform/windows/wide_text.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/shell/main_window_controls.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/marked_icon.h"
#include "window_fixture.h"

namespace nt {
namespace {

using namespace win32;
using test::text_of;

// Runs what the window posted to itself (a click's WM_COMMAND, a quit).
bool pump_until_quit() {
    MSG msg;
    // PeekMessageW does not wait, so the loop ends as soon as the queue is empty.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is taken out of the queue here and not dispatched, so a later call does not see
        // it again.
        if (msg.message == WM_QUIT) return true;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return false;
}

class MainWindowTest : public test::WindowTest {
protected:
    HWND in_panel(int id) const { return GetDlgItem(item(kPanelKode), id); }
    // The panel keeps its colour in its window's extra bytes, at offset 0, so it can be read
    // without looking at pixels.
    LONG_PTR panel_colour() const { return GetWindowLongPtrW(item(kPkoneksi), 0); }
};

TEST_F(MainWindowTest, ShowsEachLinkStateOnTheButtonAndThePanel) {
    struct Case {
        LinkState state;
        const wchar_t* caption;
        bool enabled;
        COLORREF colour;
    };
    // Only Disconnected enables the button. Connecting has the same caption and the same red, so
    // the enabled state is what tells the two apart.
    const Case cases[] = {
        {LinkState::Connecting, L"Connect", false, RGB(255, 0, 0)},
        {LinkState::Connected, L"Connected", false, RGB(0, 255, 0)},
        {LinkState::Disconnected, L"Connect", true, RGB(255, 0, 0)},
    };
    // A new window counts as disconnected and shows red before any state has been reported.
    EXPECT_EQ(window_.shown_link_state(), LinkState::Disconnected);
    EXPECT_EQ(panel_colour(), static_cast<LONG_PTR>(RGB(255, 0, 0)));
    for (const Case& c : cases) {
        window_.show_link_state(c.state);
        EXPECT_EQ(text_of(item(kBkoneksi)), c.caption);
        EXPECT_EQ(IsWindowEnabled(item(kBkoneksi)) != FALSE, c.enabled);
        EXPECT_EQ(panel_colour(), static_cast<LONG_PTR>(c.colour));
        EXPECT_EQ(window_.shown_link_state(), c.state);
    }
}

// The link's trouble and a printer's fault stay at the foot, before the
// start-up notes, until they pass.
TEST_F(MainWindowTest, TheFootSaysTheLinksTroubleAndAPrintersFaultUntilTheyPass) {
    // The note comes first in time, yet the link's trouble is expected above it, so the order of
    // the lines does not follow the order of the calls.
    window_.add_note("No printer is installed");
    window_.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    EXPECT_EQ(text_of(item(kStartupNote)),
              L"tunnel server 10.0.0.5:9002: Connection refused; trying again\r\nNo printer is installed");
    // An empty text means that the trouble has passed; its line goes and the note stays.
    window_.show_link_trouble("");
    EXPECT_EQ(text_of(item(kStartupNote)), L"No printer is installed");
    // IsWindowVisible is false for a child of a hidden window, so the note's own state counts only
    // when the main window is shown.
    EXPECT_TRUE(IsWindowVisible(item(kStartupNote)) || !IsWindowVisible(window_.handle()));
}

// Every line in one order: the link's trouble, the printers' faults (the
// last printer first), the start-up notes, and the missing logo.
TEST_F(MainWindowTest, TheFootSaysEveryLineInOneOrder) {
    // No such file exists in the test's folder, so loading fails and the foot gains its last line.
    settings.logo_path = dir.file("no-logo.bmp");
    EXPECT_FALSE(window_.load_logo_preview());
    window_.add_note("No printer is installed");
    test::ModalScript boxes;
    // Each notice below opens a message box and waits for it, so both answers have to be ready
    // before the first notice.
    for (int i = 0; i < 2; ++i) boxes.then(kMainWindowTitle, [](HWND box) { test::close_message_box(box); });
    window_.show_spooler_notice({"GUDANG", "", "GUDANG is out of paper", false});
    window_.show_spooler_notice({"KASIR", "", "KASIR is offline", false});
    EXPECT_TRUE(boxes.done()) << boxes.waiting_for();
    // Said last, but expected on the first line.
    window_.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    EXPECT_EQ(text_of(item(kStartupNote)),
              L"tunnel server 10.0.0.5:9002: Connection refused; trying again\r\nKASIR is offline\r\n"
              L"GUDANG is out of paper\r\nNo printer is installed\r\n"
              L"No logo picture yet: choose one under \"Logo\".");
}

// Where a control lies in its parent's client area.
RECT place_in_parent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // The rectangle is passed as its two corner points, which turns screen coordinates into those
    // of the parent's client area.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Restored, maximised, made larger and shrunk, at 96 and at 144 dpi:
// every control the user sees is shown, inside the window, where the one
// layout puts it; the rows under the receipt view stay clear of it.
TEST_F(MainWindowTest, EveryControlStaysInSightMaximisedRestoredAndShrunk) {
    HWND w = window_.handle();
    window_.show_linked("TOKO DEMO");  // the receipt view shown
    window_.add_note("No printer is installed");  // and the foot
    enum class Step { Restored, Maximised, Larger, Shrunk, Minimised };
    for (const int dpi : {96, 144}) {
        // As on a monitor of that DPI: Windows suggests the window's new frame.
        ShowWindow(w, SW_RESTORE);
        // The size the client area should have at this DPI, without borders and title bar.
        const Size designed = main_window_designed_size(dpi);
        RECT outer, inner;
        GetWindowRect(w, &outer);
        GetClientRect(w, &inner);
        // The frame that gives the designed client size: the designed size plus what the borders
        // and title bar take, measured as the outer size less the client's. With an outer width of
        // 816 and a client of 800 the borders take 16, so a designed 640 needs a frame of 656.
        RECT frame{outer.left, outer.top, outer.left + designed.width + (outer.right - outer.left) - inner.right,
                   outer.top + designed.height + (outer.bottom - outer.top) - inner.bottom};
        // The message carries the DPI in both halves of wParam and the suggested frame in lParam,
        // which lets one display stand for monitors of either DPI.
        SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        // Restored comes back after Maximised and after Minimised, to show that the window returns
        // to its designed size from both. Larger follows Restored, so it grows from a window that
        // is no longer maximised.
        for (const Step step : {Step::Restored, Step::Maximised, Step::Restored, Step::Larger, Step::Shrunk,
                                Step::Minimised, Step::Restored}) {
            const int frame_width = frame.right - frame.left;
            const int frame_height = frame.bottom - frame.top;
            switch (step) {
                case Step::Restored: ShowWindow(w, SW_RESTORE); break;
                case Step::Maximised: ShowWindow(w, SW_MAXIMIZE); break;
                case Step::Larger:
                    // 150 and 100 are meant at 96 dpi; at 144 they become 225 and 150.
                    SetWindowPos(w, nullptr, 0, 0, frame_width + scaled(150, dpi), frame_height + scaled(100, dpi),
                                 SWP_NOZORDER | SWP_NOMOVE);
                    break;
                // Asks for far less than the window allows. It has to stop at the designed client
                // size, which is why Shrunk is checked together with Restored below.
                case Step::Shrunk: SetWindowPos(w, nullptr, 0, 0, 200, 150, SWP_NOZORDER | SWP_NOMOVE); break;
                case Step::Minimised: ShowWindow(w, SW_MINIMIZE); break;
            }
            if (step == Step::Minimised) continue;  // nothing to see; restored, the window is as it was
            RECT client;
            GetClientRect(w, &client);
            // Added to each failure, since the same checks run for every control, step and DPI.
            const std::string where = std::to_string(dpi) + " dpi, step " + std::to_string(static_cast<int>(step)) +
                                      ", client " + std::to_string(client.right) + " x " +
                                      std::to_string(client.bottom);
            const Size designed_here = main_window_designed_size(dpi);
            if (step == Step::Restored || step == Step::Shrunk) {
                EXPECT_EQ(client.right, designed_here.width) << where;  // the least is the designed size
                EXPECT_EQ(client.bottom, designed_here.height) << where;
            } else {
                EXPECT_GT(client.right, designed_here.width) << where;
                EXPECT_GT(client.bottom, designed_here.height) << where;
            }
            const RECT memo = place_in_parent(item(kMemo1));
            for (const ControlSpec& c : main_window_controls()) {
                // The receipt view and the foot may start hidden, but show_linked and add_note
                // above have brought them up, so they are checked too.
                const bool seen = c.visible || c.id == kMemo1 || c.id == kStartupNote;
                // Only controls placed directly on the main window are checked; those inside a
                // panel have a parent id other than 0.
                if (c.parent != 0 || !seen) continue;
                HWND control = item(c.id);
                const RECT r = place_in_parent(control);
                // The expected place comes from the layout function itself, so these comparisons
                // show that the window applies it. Whether the layout is any good is shown by the
                // checks after them: inside the client area and clear of the receipt view.
                const Rect expected = place_control(c, {client.right, client.bottom}, dpi,
                                                    {r.right - r.left, r.bottom - r.top});
                EXPECT_TRUE(IsWindowVisible(control)) << c.name << " at " << where;
                EXPECT_EQ(r.left, expected.left) << c.name << " at " << where;
                EXPECT_EQ(r.top, expected.top) << c.name << " at " << where;
                EXPECT_EQ(r.right - r.left, expected.width) << c.name << " at " << where;
                EXPECT_EQ(r.bottom - r.top, expected.height) << c.name << " at " << where;
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                    << c.name << " at " << where;
                // Controls tied to the bottom edge move down as the window grows, and must never
                // start above the lower edge of the receipt view.
                if (c.edges == Edges::Bottom || c.edges == Edges::BottomRight) {
                    // The foot's first line may touch the view by a pixel, as designed.
                    EXPECT_GE(r.top, memo.bottom - (c.id == kStartupNote ? scaled(1, dpi) : 0)) << c.name << " at " << where;
                }
            }
            // The drift this guards against: these sank under the receipt view.
            for (const int id : {kButton5, kButton7, kCheckBox1, kCheckBox2, kLabel1, kEdit1}) {
                RECT hidden_by;
                const RECT r = place_in_parent(item(id));
                // IntersectRect reports only a shared area, so a control that merely touches the
                // view's edge passes.
                EXPECT_FALSE(IntersectRect(&hidden_by, &r, &memo)) << id << " at " << where;
            }
        }
    }
}

// The tray icon tells the link with the window hidden: the connection
// panel's colour in one corner, a printer's fault in the opposite one,
// opaque, over the program's picture.
TEST(MarkedIcon, CarriesTheLinksColourAndAPrintersFaultInItsCorners) {
    // Returns the icon's 32 x 32 colours row by row, and destroys the icon, so each result of
    // marked_icon is read once and needs no further cleaning up.
    const auto pixels_of = [](HICON icon) {
        std::vector<uint32_t> pixels(32 * 32);
        ICONINFO parts{};
        // On failure the pixels are all zero, which cannot match the opaque colours expected
        // below.
        if (!GetIconInfo(icon, &parts)) return pixels;
        BITMAPINFO info{};
        // The negative height asks for rows from the top down, so the pixel at column x of row y
        // is at y * 32 + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, parts.hbmColor, 0, 32, pixels.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        // GetIconInfo makes new bitmaps for its caller, who has to delete them both.
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
        return pixels;
    };
    // A shared system icon, which is not to be destroyed; only the marked ones made from it are.
    const HICON base = LoadIconW(nullptr, IDI_APPLICATION);
    const auto linked = pixels_of(marked_icon(base, RGB(0, 255, 0), 32));
    // Row 24, column 24 is in the lower right corner. Pixels read as alpha, red, green, blue, so
    // opaque green is 0xFF00FF00, whereas a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(linked[24 * 32 + 24], 0xFF00FF00u);  // the mark's middle
    EXPECT_NE(linked[6 * 32 + 6], 0xFF00FF00u);    // the picture elsewhere
    // With no fault colour given, the upper left corner must not show the fault mark either.
    EXPECT_NE(linked[6 * 32 + 6], 0xFFFFA000u);
    const auto at_fault = pixels_of(marked_icon(base, RGB(255, 0, 0), 32, RGB(255, 160, 0)));
    EXPECT_EQ(at_fault[24 * 32 + 24], 0xFFFF0000u);
    // RGB(255, 160, 0) is FF, A0, 00 in hexadecimal, behind an alpha of FF.
    EXPECT_EQ(at_fault[6 * 32 + 6], 0xFFFFA000u);  // the fault mark's middle
}

// Either the pairing panel or the receipt view is shown, and each call swaps them. At the start
// neither is.
TEST_F(MainWindowTest, PairingPanelAndReceiptViewTakeTurns) {
    EXPECT_FALSE(IsWindowVisible(item(kPanelKode)));
    EXPECT_FALSE(IsWindowVisible(item(kMemo1)));
    window_.show_pairing_code("482913");
    EXPECT_TRUE(IsWindowVisible(item(kPanelKode)));
    EXPECT_FALSE(IsWindowVisible(item(kMemo1)));
    EXPECT_EQ(text_of(in_panel(kKodeOto)), L"482913");
    window_.show_linked("TOKO DEMO");
    EXPECT_FALSE(IsWindowVisible(item(kPanelKode)));
    EXPECT_TRUE(IsWindowVisible(item(kMemo1)));
    EXPECT_EQ(text_of(item(kEdit1)), L"TOKO DEMO");
    EXPECT_EQ(text_of(in_panel(kKodeOto)), L"482913");  // the code stays
    // A new code after linking brings the panel back and hides the view again.
    window_.show_pairing_code("111222");
    EXPECT_TRUE(IsWindowVisible(item(kPanelKode)));
    EXPECT_FALSE(IsWindowVisible(item(kMemo1)));
}

TEST_F(MainWindowTest, CopyPutsTheCodeOnTheClipboardAsUnicodeText) {
    window_.show_pairing_code("482913");
    click(in_panel(kButton2));
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The data stays the clipboard's own, so it is locked for reading and never freed here.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(data)), L"482913");
    GlobalUnlock(data);
    CloseClipboard();
}

TEST_F(MainWindowTest, ReceiptLinesShowInTheViewFromThePrintersCodePage) {
    const CodePage cp1252("CP1252");
    // In this code page the byte C9 is É and 80 is the euro sign. The lines are joined by line
    // breaks, so the empty third one leaves the text ending in a break.
    window_.show_receipt({"TOKO MAJU", "CAF\xC9 \x80 5", ""}, cp1252);
    EXPECT_EQ(text_of(item(kMemo1)), L"TOKO MAJU\r\nCAF\u00C9 \u20AC 5\r\n");
}

TEST_F(MainWindowTest, FontsAreTheDesignedOnesAtTheWindowsDpi) {
    struct Case {
        HWND control;
        const wchar_t* face;
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {item(kMemo1), L"Lucida Console", 12, false},
        {in_panel(kPanelKodeTitle), L"Tahoma", 13, true},
        {in_panel(kKodeOto), L"Tahoma", 48, true},
        {item(kEdit1), L"Tahoma", 16, true},
    };
    // The sizes in the table are pixels at 96 dpi and are scaled to the window's own DPI before
    // they are compared.
    const int dpi = static_cast<int>(GetDpiForWindow(window_.handle()));
    for (const Case& c : cases) {
        LOGFONTW font{};
        auto handle = reinterpret_cast<HFONT>(SendMessageW(c.control, WM_GETFONT, 0, 0));
        // GetObjectW returns the number of bytes it filled in, and 0 for a control that was given
        // no font.
        ASSERT_EQ(GetObjectW(handle, sizeof font, &font), static_cast<int>(sizeof font));
        EXPECT_STREQ(font.lfFaceName, c.face);
        // A negative height means the height of the characters without the line's inner spacing. A
        // 12 pixel font is -12 at 96 dpi and -18 at 144.
        EXPECT_EQ(font.lfHeight, -MulDiv(c.pixels, dpi, 96)) << GetDlgCtrlID(c.control);
        EXPECT_EQ(font.lfWeight >= FW_BOLD, c.bold) << GetDlgCtrlID(c.control);
    }
}

TEST_F(MainWindowTest, ControlsCallTheirHooksAndTheBoxesAnswerTheirQuestions) {
    int links = 0;
    int renders = 0;
    int samples = 0;
    int test_prints = 0;
    std::vector<bool> sounds;
    window_.hooks().start_link = [&] { ++links; };
    window_.hooks().render_payload = [&] { ++renders; };
    window_.hooks().sample_request = [&] { ++samples; };
    window_.hooks().test_print = [&] { ++test_prints; };
    window_.hooks().sound_switched = [&](bool on) { sounds.push_back(on); };
    // Sends the command a button's click would cause directly to the window, so a button need not
    // be visible to be tried.
    auto command = [this](int id) { SendMessageW(window_.handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };

    click(item(kBkoneksi));
    // Three buttons share the one render hook, hence the three renders expected below.
    for (int id : {kButton3, kButton10, kButton11}) command(id);
    command(kButton4);
    command(kButton1);
    command(kButton6);  // does nothing
    EXPECT_EQ(links, 1);
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(test_prints, 1);

    EXPECT_TRUE(window_.sound_enabled());
    click(item(kCheckBox1));
    click(item(kCheckBox1));
    // The box starts ticked, so the first click reports false and the second true.
    EXPECT_EQ(sounds, (std::vector<bool>{false, true}));

    EXPECT_TRUE(window_.auto_rollback());
    click(item(kCheckBox2));
    EXPECT_FALSE(window_.auto_rollback());
}

// A printer that is off fails every receipt: the box open for the first
// counts the next ones, and grows so that the count can be read.
TEST_F(MainWindowTest, AnErrorThatComesAgainIsCountedIntoItsOpenBox) {
    const std::string failure = "KASIR is offline: switched off or not connected?";
    // A child's rectangle in the box's client coordinates, so that it can be compared with the
    // box's own client rectangle.
    auto place = [](HWND box, HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    std::vector<std::wstring> shown;
    RECT text_before{}, text_after{}, button{}, inside{};
    test::ModalScript script;
    script.then(kMainWindowTitle, [&](HWND box) {
        shown.push_back(test::message_text(box));
        // 0xFFFF is the id under which a message box keeps its text.
        text_before = place(box, GetDlgItem(box, 0xFFFF));
        // Called while the box is open: the repeated error has to change this box and return. A
        // second box would have no script step to close it.
        window_.show_error(failure);
        shown.push_back(test::message_text(box));
        window_.show_error(failure);
        shown.push_back(test::message_text(box));
        text_after = place(box, GetDlgItem(box, 0xFFFF));
        button = place(box, GetDlgItem(box, IDOK));
        GetClientRect(box, &inside);
        test::close_message_box(box);
    });
    // This first call opens the box and returns when the script has closed it; the two repeats
    // happen inside.
    window_.show_error(failure);
    EXPECT_TRUE(script.done()) << script.waiting_for();
    const std::wstring text = L"KASIR is offline: switched off or not connected?";
    EXPECT_EQ(shown, (std::vector<std::wstring>{text, text + L"\n\n(this happened 2 times)",
                                                 text + L"\n\n(this happened 3 times)"}));
    // Two lines more, and the button still below the text and inside the box.
    EXPECT_GT(text_after.bottom - text_after.top, 2 * (text_before.bottom - text_before.top));
    // The button has moved down with the text, and the box has grown enough to hold it.
    EXPECT_GE(button.top, text_after.bottom);
    EXPECT_LE(button.bottom, inside.bottom);
}

// A stopped queue is offered to start again, and only a Yes starts it.
TEST_F(MainWindowTest, AStoppedQueueIsOfferedToStartAgain) {
    // The last field, true here, makes the window ask whether to start the queue; the notices with
    // false only tell.
    const SpoolerNotice stopped{"KASIR1", "", "the queue KASIR1 is stopped: receipts wait in the spooler", true};
    // No is answered first and Yes second. A single entry in `resumed` at the end therefore means
    // that the No started nothing.
    for (const int answer : {IDNO, IDYES}) {
        std::wstring shown;
        test::ModalScript script;
        script.then(kMainWindowTitle, [&](HWND box) {
            shown = test::message_text(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        });
        window_.show_spooler_notice(stopped);
        EXPECT_TRUE(script.done()) << script.waiting_for();
        // The question is part of the box only; the line at the foot repeats the notice without
        // it.
        EXPECT_EQ(shown, L"the queue KASIR1 is stopped: receipts wait in the spooler\n\nStart the queue again?");
        EXPECT_EQ(text_of(item(kStartupNote)), L"the queue KASIR1 is stopped: receipts wait in the spooler");
    }
    EXPECT_EQ(devices.resumed, std::vector<std::string>{"KASIR1"});
}

TEST_F(MainWindowTest, PrintersAndTemplatesFollowTheJob) {
    window_.set_printers({"KASIR", "GUDANG"});
    // The first printer of a new list becomes the chosen one.
    EXPECT_EQ(window_.current_printer(), "KASIR");
    window_.show_job_selection("SMALL", "GUDANG");
    EXPECT_EQ(window_.current_printer(), "GUDANG");
    window_.show_job_selection("SMALL", "");  // the printer stays
    EXPECT_EQ(window_.current_printer(), "GUDANG");
    // Matched exactly, "kasir" finds nothing, and an unknown name leaves the choice where it was.
    window_.show_job_selection("SMALL", "kasir");  // names are exact
    EXPECT_EQ(window_.current_printer(), "GUDANG");
    HWND templates = item(kComboBox2);
    wchar_t name[64] = {};
    // Asks for the text of the selected entry by its index, to see that the job's template was
    // chosen in the list as well.
    SendMessageW(templates, CB_GETLBTEXT, SendMessageW(templates, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(name));
    EXPECT_STREQ(name, L"SMALL");
}

// Closing the window only hides it, and "Show Form" brings it back with its contents. The menu's
// "Close" is what runs before_exit and ends the message loop.
TEST_F(MainWindowTest, ClosingHidesShowFormRestoresAndCloseSaysGoodbyeThenEnds) {
    int goodbyes = 0;
    window_.hooks().before_exit = [&] { ++goodbyes; };
    window_.show_linked("TOKO DEMO");
    SendMessageW(window_.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window_.handle()));
    EXPECT_TRUE(IsWindow(window_.handle()));
    // Leaves the window maximised, so that "Show Form" has to restore its size as well as show it.
    ShowWindow(window_.handle(), SW_MAXIMIZE);
    SendMessageW(window_.handle(), WM_COMMAND, MAKEWPARAM(kMenuItem2ShowForm, 0), 0);
    EXPECT_TRUE(IsWindowVisible(window_.handle()));
    EXPECT_FALSE(IsZoomed(window_.handle()));
    EXPECT_EQ(text_of(item(kEdit1)), L"TOKO DEMO");
    // Neither hiding nor showing may have posted a quit; only the command that follows does.
    EXPECT_FALSE(pump_until_quit());
    SendMessageW(window_.handle(), WM_COMMAND, MAKEWPARAM(kMenuItem1Close, 0), 0);
    EXPECT_EQ(goodbyes, 1);
    EXPECT_TRUE(pump_until_quit());
}

// The clipboard's text, as a program pasting it reads it.
std::wstring clipboard_text() {
    std::wstring text;
    // A clipboard that cannot be opened gives an empty text, which fails the caller's comparison.
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The tooltip window the main window owns.
HWND tooltip_of(HWND window) {
    // The callback has a single parameter, so the owner to look for and the window found travel in
    // one struct.
    struct Search {
        HWND owner;
        HWND found;
    } search{window, nullptr};
    // A tooltip is a top-level window with an owner, not a child, so it is looked for among the
    // windows of this thread.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t kind[32] = {};
            GetClassNameW(hwnd, kind, 32);
            // The class alone is not enough, since other tooltips may exist on the thread; the
            // owner has to match too. TRUE goes on to the next window.
            if (_wcsicmp(kind, TOOLTIPS_CLASSW) != 0 || GetWindow(hwnd, GW_OWNER) != s->owner) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A click on the tray icon (or Enter on it) brings the hidden window back,
// as "Show Form" does; a right click is the menu's. The station identity's
// own menu copies it whole, as its tooltip shows it.
TEST_F(MainWindowTest, ATrayClickShowsTheWindowAndTheMenuCopiesTheStationId) {
    HWND w = window_.handle();
    // Each event starts from a hidden window, so that each one has to bring it back by itself.
    for (const UINT event : {UINT{NIN_SELECT}, UINT{NIN_KEYSELECT}, UINT{WM_LBUTTONDBLCLK}}) {
        SendMessageW(w, WM_CLOSE, 0, 0);
        ASSERT_FALSE(IsWindowVisible(w));
        // The tray message carries the event in the low half of lParam and the icon's id in the
        // high half.
        SendMessageW(w, kTrayMessage, 0, MAKELPARAM(event, kTrayId));
        EXPECT_TRUE(IsWindowVisible(w)) << event;
        EXPECT_FALSE(IsIconic(w)) << event;
    }
    SendMessageW(w, WM_CLOSE, 0, 0);
    // The mouse merely passing over the icon must not open the window.
    SendMessageW(w, kTrayMessage, 0, MAKELPARAM(WM_MOUSEMOVE, kTrayId));
    EXPECT_FALSE(IsWindowVisible(w));

    // 55 characters, too long for the label, with a start and an end that can be recognised after
    // the cut.
    const std::string id = "RIV-EZERODI" + std::string(40, 'F') + "1234";
    window_.set_station_id(id);
    HWND tip = tooltip_of(w);
    ASSERT_NE(tip, nullptr);
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = w;
    // The tooltip knows the label by its window handle, so the handle is given as the tool's id.
    tool.uId = reinterpret_cast<UINT_PTR>(item(kEdtMachine));
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(text), to_wide(id));
    // The label cuts it in the middle to fit: its start and its end stay.
    const std::wstring shown = text_of(item(kEdtMachine));
    EXPECT_EQ(shown.substr(0, 4), L"RIV-");
    EXPECT_EQ(shown.substr(shown.size() - 4), L"1234");

    std::wstring entry;
    UINT entry_id = 0;
    test::ModalScript script;
    script.then(
        "the station identity's menu", [] { return FindWindowW(L"#32768", nullptr); },
        [&](HWND menu_window) {
            constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
            auto menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, kGetMenu, 0, 0));
            wchar_t caption[64] = {};
            // With any other number of entries the caption and id stay empty, and the comparisons
            // below fail.
            if (menu && GetMenuItemCount(menu) == 1) {
                GetMenuStringW(menu, 0, caption, 64, MF_BYPOSITION);
                entry_id = GetMenuItemID(menu, 0);
            }
            entry = caption;
            // Closes the menu without choosing, so the caller can go on; the entry's command is
            // sent separately afterwards.
            EndMenu();
        });
    // The position -1, -1 is what Windows sends when the menu is opened from the keyboard. The
    // call lasts as long as the menu is open.
    SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(item(kEdtMachine)), MAKELPARAM(-1, -1));
    EXPECT_TRUE(script.done()) << script.waiting_for();
    EXPECT_EQ(entry, L"Copy Station ID");
    EXPECT_EQ(entry_id, static_cast<UINT>(kMenuItemCopyStationId));
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(entry_id, 0), 0);
    EXPECT_EQ(clipboard_text(), to_wide(id));
}

TEST_F(MainWindowTest, ExplorerRestartingBringsTheTrayIconBack) {
    // The notification area's broadcast must be handled, not passed on.
    const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    // A registered name has the same number in every program of the session, so this is the
    // message Explorer itself would send.
    EXPECT_EQ(SendMessageW(window_.handle(), taskbar_created, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window_.handle()));
}

}  // namespace
}  // namespace nt

namespace nt {
namespace {

using namespace win32;


// The text of one cell, row and column both counted from 0; it stays empty if the list has no such
// cell.
std::wstring cell(HWND list, int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

int chosen_row(HWND list) {
    // Starting after -1 includes row 0 in the search. The result is -1 when no row is selected.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

class ReceiptListTest : public test::WindowTest {
protected:
    HWND in_list_panel(int id) const { return GetDlgItem(item(kPanelNota), id); }
};

// "Nota Terakhir" lists the journal's latest receipts over the receipt view;
// the row chosen in the list is printed again once, and its outcome is said
// beside the list, which is read again with the copy on top.
TEST_F(ReceiptListTest, TheLatestReceiptsAreListedAndTheChosenOnePrintedAgain) {
    // The newest comes first, so S-0001 is in row 1.
    std::vector<JournalReceipt> journal = {test::listed_receipt(2, "S-0002"), test::listed_receipt(1, "S-0001")};
    std::vector<std::string> asked;
    // The journal is captured by reference, so a receipt inserted later is there when the list is
    // read again.
    window_.hooks().latest_receipts = [&] { return journal; };
    window_.hooks().reprint = [&](const std::string& code) { asked.push_back(code); };
    click(item(kButtonNota));
    EXPECT_TRUE(IsWindowVisible(item(kPanelNota)));
    EXPECT_FALSE(IsWindowVisible(item(kMemo1)));

    HWND list = in_list_panel(kListNota);
    HWND print = in_list_panel(kButtonCetakUlang);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(cell(list, 1, 1), L"S-0001");
    EXPECT_EQ(cell(list, 1, 3), L"KASIR");
    EXPECT_EQ(cell(list, 1, 4), L"tercetak");
    EXPECT_FALSE(IsWindowEnabled(print));

    // Chosen as a click chooses: the list tells its parent.
    LVITEMW state{};
    // The mask names the state bits to change; both are then set, as a click would set them.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_TRUE(IsWindowEnabled(print));
    click(print);
    click(print);  // disabled while the copy is on its way
    // The hook gets the receipt's request code, not the sale's number shown in the list, and the
    // second click has added nothing.
    EXPECT_EQ(asked, std::vector<std::string>{"REQ-1"});
    EXPECT_EQ(text_of(in_list_panel(kLabelNota)), L"Mencetak ulang S-0001\u2026");

    JournalReceipt copy = test::listed_receipt(3, "S-0001");
    copy.state = ReceiptState::AtSpooler;
    // The state and reprint_of together give the text "di spooler (salinan)" expected in the
    // copy's row.
    copy.reprint_of = 1;
    journal.insert(journal.begin(), copy);
    // The outcome makes the window read the journal again, which is how the copy inserted above
    // reaches the list.
    window_.show_reprint_outcome({true, "The copy of the receipt of S-0001 went to the printer \"KASIR\""});
    EXPECT_EQ(text_of(in_list_panel(kLabelNota)), L"The copy of the receipt of S-0001 went to the printer \"KASIR\"");
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(cell(list, 0, 4), L"di spooler (salinan)");
    // The copy on top moves S-0001 from row 1 to row 2, and the selection has to follow the
    // receipt rather than the row number.
    EXPECT_EQ(chosen_row(list), 2);  // still the one chosen
    EXPECT_TRUE(IsWindowEnabled(print));

    click(in_list_panel(kButtonTutupNota));
    EXPECT_FALSE(IsWindowVisible(item(kPanelNota)));
    EXPECT_TRUE(IsWindowVisible(item(kMemo1)));
}

// The queue's notice asks whether to print its sale again; only a Yes
// prints, and with the list closed the outcome comes in a box.
TEST_F(ReceiptListTest, AQueueNoticeOffersToPrintTheSaleAgain) {
    std::vector<std::string> asked;
    window_.hooks().reprint = [&](const std::string& code) { asked.push_back(code); };
    std::vector<std::wstring> shown;
    test::ModalScript script;
    // One answer for each box in turn: No and Yes to the two questions, then OK to the two boxes
    // that only tell.
    for (const int answer : {IDNO, IDYES, IDOK, IDOK}) {
        // `answer` is captured by value because the steps run after this loop has ended.
        script.then(kMainWindowTitle, [&shown, answer](HWND box) {
            shown.push_back(test::message_text(box));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        });
    }
    // The last field, true here, says that the sale may be printed again and brings the question;
    // the notice with false below is only told.
    const QueueNotice unconfirmed{"the receipt of S-0001 may not have printed", "S-0001", true};
    window_.show_queue_notice(unconfirmed);
    window_.show_queue_notice(unconfirmed);
    window_.show_queue_notice({"the receipt of S-0002 was given up", "S-0002", false});
    // The list has not been opened in this test, so the outcome has no label to appear on and
    // comes in a box.
    window_.show_reprint_outcome({true, "The copy of the receipt of S-0001 went to the default printer"});
    EXPECT_TRUE(script.done()) << script.waiting_for();
    const std::wstring asking = L"the receipt of S-0001 may not have printed\n\nCetak ulang nota S-0001?";
    EXPECT_EQ(shown, (std::vector<std::wstring>{asking, asking, L"the receipt of S-0002 was given up",
                                                 L"The copy of the receipt of S-0001 went to the default printer"}));
    // One entry from two identical questions: the No printed nothing. From a notice the hook gets
    // the sale's number, not a request code.
    EXPECT_EQ(asked, std::vector<std::string>{"S-0001"});
}

}  // namespace
}  // namespace nt
