#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tunnel/devices/printer_choice.h"
#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/program_folders.h"
#include "tunnel/devices/spooler_watch.h"
#include "tunnel/shell/station_devices.h"

namespace nt {

// The dialogs' printer and drawer actions on the real spooler and ports: at
// once, not behind the receipts in the print queue, and on a thread of their
// own, so a spooler or a port that does not answer (an offline network
// printer) never holds up the window. The printer is chosen on the caller's
// thread (a listed name asks the spooler nothing); what fails is said
// through the main thread.
class SpoolerDevices : public StationDevices {
public:
    using Post = std::function<void(std::function<void()>)>;
    using Reporter = std::function<void(const std::string& message)>;

    SpoolerDevices(PrinterSpooler& spooler, PrinterChoice& printers, SpoolerWatch* watch, ProgramFolders folders);
    // Waits for the action being carried out; those still waiting are dropped.
    ~SpoolerDevices() override;
    SpoolerDevices(const SpoolerDevices&) = delete;
    SpoolerDevices& operator=(const SpoolerDevices&) = delete;

    // `post` runs a task on the main thread; `report` shows a failure there.
    // Until both are set (and after they are cleared) failures and completions are dropped.
    void set_main_thread(Post post, Reporter report);

    void print_raw(const std::string& printer, std::string_view bytes) override;
    void roll_paper_back(const std::string& printer, std::string_view bytes, std::function<void()> done) override;
    void open_cash_drawer(const DeviceSettings& settings, const std::string& printer) override;
    void run_drawer_program(const std::string& option) override;
    void resume_queue(const std::string& printer) override;

private:
    // Runs `action` on the devices' thread, then `done` on the main thread
    // when it worked, or the report of what it threw.
    void later(std::function<void()> action, std::function<void()> done = {});
    void submit(const PrinterJob& job);
    void run();

    PrinterSpooler& spooler_;
    PrinterChoice& printers_;
    SpoolerWatch* watch_;
    ProgramFolders folders_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> actions_;
    Post post_;
    Reporter report_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace nt
