#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "tunnel/devices/device_settings.h"

namespace nt {

// What the windows and dialogs need from the printers and the drawer. The
// station's devices act on a thread of their own: a call returns once the
// printer is chosen, and a failure after that is shown to the user apart.
class StationDevices {
public:
    virtual ~StationDevices() = default;
    // One raw job holding exactly `bytes` on the named printer.
    virtual void print_raw(const std::string& printer, std::string_view bytes) = 0;
    // The paper rolled back: a raw job like print_raw's, but no receipt;
    // `done` runs on the caller's thread once the spooler has it, never when
    // it fails.
    virtual void roll_paper_back(const std::string& printer, std::string_view bytes, std::function<void()> done) {
        print_raw(printer, bytes);
        done();
    }
    // The drawer kick command of `settings` on its port (the printer for "DEFAULT").
    virtual void open_cash_drawer(const DeviceSettings& settings, const std::string& printer) = 0;
    // Starts the external opener named after a port option, without waiting.
    virtual void run_drawer_program(const std::string& option) = 0;
    // Starts a stopped (paused) printer queue again.
    virtual void resume_queue(const std::string& printer) = 0;
};

}  // namespace nt
