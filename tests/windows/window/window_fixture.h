/*
 * Gives each window test its own shown main window, built on fakes and a scratch folder that live
 * as long as it does.
 */
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fake_station_devices.h"
#include "tests/support/scratch_dir.h"
#include "modal_script.h"
#include "tunnel/shell/windows/win32/control_ids.h"
#include "tunnel/shell/windows/win32/main_window.h"

namespace nt::test {

// The main window on fake devices, its settings files in a scratch folder.
class WindowTest : public testing::Test {
protected:
    WindowTest() : window_("C:\\no-such-folder", WindowServices{dir.path(), &settings, Regional{}, &devices}) {
        window_.show();
    }
    HWND item(int id) const { return GetDlgItem(window_.handle(), id); }
    // Sent, not posted: it returns only after the click is handled, so a modal dialog it opens
    // must be answered from a script queued beforehand.
    static void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

    // Declared before window_, which takes their addresses and path, so they are built first and
    // destroyed last.
    ScratchDir dir;
    FakeDevices devices;
    DeviceSettings settings;
    Win32MainWindow window_;
};

}  // namespace nt::test
