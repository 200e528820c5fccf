#pragma once
#include <string>

#include "tunnel/receipt/regional.h"
#include "tunnel/shell/station_devices.h"
#include "tunnel/devices/device_settings.h"

namespace nt {

class UserMessages;

// What the windows and dialogs share for the whole run.
struct ShellContext {
    std::string app_dir;
    DeviceSettings* settings = nullptr;  // the values the print path uses
    Regional regional;
    StationDevices* devices = nullptr;
    UserMessages* messages = nullptr;
};

}  // namespace nt
