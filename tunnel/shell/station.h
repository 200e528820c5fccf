#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tunnel/devices/device_settings.h"
#include "tunnel/devices/direct_spooler.h"
#include "tunnel/devices/printer_choice.h"
#include "tunnel/devices/receipt_journal.h"
#include "tunnel/devices/receipt_output.h"
#include "tunnel/devices/spool_queue.h"
#include "tunnel/devices/system_spooler.h"
#include "tunnel/link/loop/event_loop.h"
#include "tunnel/link/protocol/server_link.h"
#include "tunnel/link/protocol/simple_chat.h"
#include "tunnel/link/transport/ws_client.h"
#include "tunnel/receipt/regional.h"
#include "tunnel/shell/program_options.h"
#include "tunnel/shell/receipt_submitter.h"
#include "tunnel/shell/reprinter.h"
#include "tunnel/shell/startup.h"
#include "tunnel/shell/spooler_devices.h"
#include "tunnel/shell/station_devices.h"
#include "tunnel/shell/station_lock.h"
#include "tunnel/shell/station_printer.h"
#include "tunnel/shell/station_view.h"

namespace nt {

// The one place a station is put together. Station holds what start-up
// builds for the whole run (settings files, identity, printer list, print
// queue, tunnel client); RunningStation puts the link and the print path on
// an event loop and a view. The headless console and the windows are views
// on these two and wire nothing themselves.
class Station {
public:
    // Throws std::invalid_argument for a setting it cannot start with, and
    // then StationAlreadyRunning when another station has its folders (the
    // flag "headless" in `options` says which kind this one is).
    explicit Station(const ProgramOptions& options);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    const std::string& app_dir() const { return folders_.program; }
    // Where the settings files, the logo and the shop's drawer scripts live.
    const std::string& settings_dir() const { return folders_.settings; }
    const ProgramFolders& folders() const { return folders_; }
    const std::string& server() const { return server_; }
    const Regional& regional() const { return regional_; }
    const std::string& code_page() const { return code_page_; }
    const std::string& station_id() const { return identity_.station_id; }
    // Why the station has no identity to log in with; empty when it has one.
    const std::string& identity_problem() const { return identity_.problem; }
    const std::vector<std::string>& printers() const { return printers_; }
    DeviceSettings& settings() { return settings_; }
    // What the dialogs print and open: jobs go to the spooler at once, from
    // a thread of their own.
    StationDevices& devices() { return *devices_; }
    SpoolerDevices& spooler_devices() { return *devices_; }
    // Print requests print through the queue: their jobs wait out a spooler
    // that is down, so a request the server was told of is not lost.
    ReceiptOutput& output() { return *output_; }
    SpoolQueue& print_queue() { return *queue_; }
    // Every acknowledged receipt with what became of it; none when no
    // journal could be opened (the notes say why).
    ReceiptJournal* journal() { return journal_.get(); }
    // Prints a receipt of the journal again, marked as a copy (any thread).
    Reprinter& reprinter() { return *reprinter_; }
    // Follows the jobs the spooler took and their printers; none where it cannot.
    SpoolerWatch* spooler_watch() { return watch_.get(); }
    // The printers the station drives itself beside the spooler; none when no printer.NAME is set.
    DirectSpooler* direct_spooler() { return direct_spooler_; }
    WsClient& client() { return *client_; }
    // Start-up problems for the view to show; start-up went on regardless.
    const StartupNotes& notes() const { return notes_; }
    // The login message's parts.
    LinkIdentity identity() const;

private:
    void take_folder_locks(bool headless);

    std::vector<std::unique_ptr<StationLock>> locks_;  // first made, last gone: held until the queue is closed
    ProgramFolders folders_;
    std::string server_;
    Regional regional_;
    std::string code_page_;
    std::unique_ptr<SpoolerWatch> watch_;  // before the queue that hands it jobs
    std::unique_ptr<PrinterSpooler> spooler_;  // the one spooler, for the queue and the dialogs
    DirectSpooler* direct_spooler_ = nullptr;  // spooler_ itself when there are direct printers
    std::unique_ptr<SpoolerDevices> devices_;
    DeviceSettings settings_;
    StartupNotes notes_;
    StationIdentity identity_;
    std::unique_ptr<ReceiptJournal> journal_;  // before the queue that keeps receipts in it
    std::unique_ptr<SpoolQueue> queue_;
    std::unique_ptr<ReceiptSubmitter> receipt_submitter_;  // copies into the queue
    std::unique_ptr<Reprinter> reprinter_;
    std::unique_ptr<WsClient> client_;
    std::vector<std::string> printers_;
    std::vector<std::string> login_printers_;  // those the login's list can carry
    std::unique_ptr<PrinterChoice> printer_choice_;
    std::unique_ptr<ReceiptOutput> output_;
};

// The station in one line, for the log at start: identity, printers, server, settings.
std::string station_start_line(const Station& station);

// How long receipts already acknowledged may take to reach a spooler that
// is up when the program ends.
inline constexpr std::chrono::seconds kPrintQueueDrainTime{5};
// The longest the program waits at its end for a spooler that is slow but takes them.
inline constexpr std::chrono::seconds kPrintQueueLongestDrain{60};

// The station at work on one event loop and one view: print path, server
// link and the print queue's reports to the view. Make it after the view
// and before running the loop; it stops reporting and ends every link when
// it goes, before the view does.
class RunningStation {
public:
    RunningStation(Station& station, EventLoop& loop, StationView& view);
    ~RunningStation();
    RunningStation(const RunningStation&) = delete;
    RunningStation& operator=(const RunningStation&) = delete;

    // Starts the link's timers; the first tick opens a link. A station
    // without an identity makes no link and says why instead.
    void start();

    // What the window's controls ask for, the same in every window.
    void connect_now();                                                // "Connect"
    void print_payload_again() { printer_.print(link_.print_payload(), [] {}); }  // the last request's document, again
    void receive_sample_request();                                     // the hidden "Print" button
    void set_notification_sound(bool on) { link_.set_notification_sound(on); }
    // The journal's latest receipts, newest first; none without a journal.
    std::vector<JournalReceipt> latest_receipts(size_t count);
    // Prints a receipt of the journal again; what became of it comes to the
    // view on the loop (show_reprint_outcome).
    void reprint(const std::string& code);
    // "EXIT" for the server when linked, given a moment to leave: the server
    // learns the station went away. Before the program ends by the user's choice.
    void say_goodbye();

    // Receipts already acknowledged are printed while the spooler takes
    // them, and get `limit` to reach one that takes none; false when some
    // still wait (they are printed at the next start).
    bool finish_printing(std::chrono::milliseconds limit) {
        return station_.print_queue().wait_while_printing(limit, kPrintQueueLongestDrain);
    }

private:
    Station& station_;
    EventLoop& loop_;
    StationView& view_;
    StationPrinter printer_;
    ServerLink link_;
    // False once the station stops showing on the view: an outcome that comes later is not shown.
    std::shared_ptr<std::atomic<bool>> showing_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace nt
