#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tunnel/devices/device_settings.h"
#include "tunnel/devices/queued_spooler.h"
#include "tunnel/devices/receipt_output.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/devices/system_spooler.h"
#include "tunnel/link/simple_chat.h"
#include "tunnel/link/ws_client.h"
#include "tunnel/receipt/regional.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/startup.h"

namespace nt {

// The program's state for the whole run, as start-up builds it (the
// window-free steps): print cycle, identity, tunnel client, printer list,
// settings files (in `folders.settings`, made when missing). The windowed and the headless mode both drive one.
class Station {
public:
    explicit Station(const ProgramOptions& options);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    const std::string& app_dir() const { return folders_.program; }
    // Where the settings files, the logo and the shop's drawer scripts live.
    const std::string& settings_dir() const { return folders_.settings; }
    const ProgramFolders& folders() const { return folders_; }
    const Regional& regional() const { return regional_; }
    const std::string& code_page() const { return code_page_; }
    const std::string& station_id() const { return station_id_; }
    const std::vector<std::string>& printers() const { return printers_; }
    DeviceSettings& settings() { return settings_; }
    // The spooler as the dialogs use it: jobs go at once.
    PrinterSpooler& spooler() { return *spooler_; }
    // Print requests print through the queue: their jobs wait out a spooler
    // that is down, so a request the server was told of is not lost.
    ReceiptOutput& output() { return *output_; }
    SpoolQueue& print_queue() { return queue_; }
    WsClient& client() { return *client_; }
    const StartupNotes& notes() const { return notes_; }
    // The login message's parts.
    LinkIdentity identity() const;

private:
    ProgramFolders folders_;
    Regional regional_;
    std::string code_page_;
    std::unique_ptr<PrinterSpooler> spooler_;
    DeviceSettings settings_;
    SpoolQueue queue_;
    StartupNotes notes_;
    std::string station_id_;
    std::unique_ptr<WsClient> client_;
    std::vector<std::string> printers_;
    std::unique_ptr<QueuedSpooler> queued_;
    std::unique_ptr<ReceiptOutput> output_;
};

}  // namespace nt
