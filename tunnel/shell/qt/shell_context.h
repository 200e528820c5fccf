#pragma once
#include <string>

#include "tunnel/receipt/regional.h"
#include "tunnel/shell/station_devices.h"
#include "tunnel/devices/device_settings.h"

namespace nt {

class UserMessages;

// What the windows and dialogs share for the whole run.
struct ShellContext {
    std::string app_dir;       // the program's folder: the notification sound
    std::string settings_dir;  // the settings files the dialogs and the logo panel write
    DeviceSettings* settings = nullptr;  // the values the print path uses
    Regional regional;
    StationDevices* devices = nullptr;
    UserMessages* messages = nullptr;
};

}  // namespace nt
