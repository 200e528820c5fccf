#pragma once
#include <functional>
#include <string>

#include "tunnel/devices/device_settings.h"
#include "tunnel/receipt/regional.h"
#include "tunnel/shell/station_devices.h"

namespace nt {

// What the window and dialog logic works on for the whole run, the same for
// every window toolkit: where the settings files are, the values the print
// path uses, and the printers and the drawer.
struct WindowServices {
    std::string settings_dir;  // the settings files the dialogs and the logo panel write
    DeviceSettings* settings = nullptr;
    Regional regional;
    StationDevices* devices = nullptr;
};

// An information message for the user; the window shows it and returns when
// it has been closed, so what follows it happens after it.
using Inform = std::function<void(const std::string&)>;

}  // namespace nt
