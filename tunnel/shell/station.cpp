/*
 * Builds a print station from its options, then puts it to work on an event loop and a view.
 * Station's constructor checks the server, code page and ca-file, locks the folders, opens the
 * journal, and builds the queue, printer choice and devices on one shared spooler; trouble it can
 * run with is gathered as notes. RunningStation joins the link to the print path and gives the
 * queue, devices and spoolers callbacks that reach the view through the loop. Its destructor takes
 * them back, since the Station's parts outlive it.
 */
#include "tunnel/shell/station.h"

#include <functional>

#include "tunnel/devices/spool_folder.h"
#include "tunnel/devices/spool_takeover.h"
#include "tunnel/link/protocol/messages.h"
#include "tunnel/receipt/template_names.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/direct_printer_settings.h"
#include "tunnel/shell/journal_reprinter.h"
#include "tunnel/shell/program_main.h"
#include "tunnel/shell/queue_receipt_submitter.h"
#include "tunnel/shell/sample_request.h"
#include "tunnel/shell/settings_dir.h"
#include "tunnel/shell/spooler_devices.h"

namespace nt {
namespace {

// A value that cannot be used, told with where it was set.
template <class Make>
auto with_origin(const ProgramOptions& options, const std::string& key, Make&& make) {
    // A bad value whose recorded origin is "FILE" comes out as "FILE: reason"; a key with no
    // recorded origin keeps its own message. Other exception types pass through untouched.
    try {
        return make();
    } catch (const std::invalid_argument& e) {
        const auto origin = options.origins.find(key);
        if (origin == options.origins.end()) throw;
        throw std::invalid_argument(origin->second + ": " + e.what());
    }
}

// How long ended receipts stay in the journal: "journal-days", 30 unless set.
std::chrono::hours journal_days(const ProgramOptions& options) {
    const std::string text = options.get("journal-days", "30");
    size_t used = 0;
    int days = 0;
    try {
        days = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character it cannot use: "7x" leaves used at 1 of 2 and is refused.
    // Empty text passes the length test with 0 of 0 but fails because days is 0. The upper bound
    // keeps the result at 876000 hours or less.
    if (used != text.size() || days < 1 || days > 36500)
        throw std::invalid_argument("setting \"journal-days\" needs a whole number of days from 1, got \"" + text + "\"");
    return std::chrono::hours(24 * days);
}

// "journal-sync=off" is for measuring what the flush costs, never for a shop.
bool journal_sync(const ProgramOptions& options) {
    const std::string text = options.get("journal-sync", "on");
    if (text != "on" && text != "off")
        throw std::invalid_argument("setting \"journal-sync\" is \"on\" or \"off\", got \"" + text + "\"");
    return text == "on";
}

}  // namespace

Station::Station(const ProgramOptions& options)
    : folders_(nt::app_dir(), nt::settings_dir(nt::app_dir())),
      server_(options.get("server", std::string(kDefaultServerUrl))),
      regional_(regional_from_options(options)),
      code_page_(options.get("code-page", "CP1252")),
      watch_(make_system_spooler_watch()),
      spooler_(make_system_spooler()) {
    // A wrong code page, server address or ca-file is a usage error: better now than at the first receipt.
    code_page_from_options(options);
    // Must come before anything takes *spooler_: the queue, the printer choice and the devices are
    // built on the object held here, and replacing it later would leave them bound to the old one.
    spooler_ = with_direct_printers(std::move(spooler_), options, direct_spooler_);
    const WsEndpoint endpoint = with_origin(options, "server", [&] { return parse_ws_url(server_); });
    client_ = with_origin(options, "ca-file", [&] {
        return std::make_unique<WsClient>(endpoint, kConnectTimeout, options.get("ca-file"));
    });
    // Only with usable settings, and before the spool is read: a second
    // station would print the first one's receipts.
    take_folder_locks(options.flags.count("headless") > 0);
    // The receipt output is new, so its print cycle starts at 81 with both counters at 0.
    identity_ = read_station_id(folders_.program);
    // Read outside the journal's try blocks, so a bad number ends start-up instead of turning into
    // a note.
    const std::chrono::hours keep_for = with_origin(options, "journal-days", [&] { return journal_days(options); });
    JournalOptions journal_options;
    journal_options.flush = with_origin(options, "journal-sync", [&] { return journal_sync(options); });
    // A journal that cannot be opened leaves journal_ null and the station runs on without one, so
    // whatever uses journal_ later must allow for null.
    try {
        journal_ = std::make_unique<ReceiptJournal>(journal_file(state_dir(folders_.program)), journal_options);
        if (journal_->set_aside()) notes_.push_back(set_aside_message(journal_->path(), *journal_->set_aside()));
    } catch (const std::exception& e) {
        notes_.push_back("receipts are not kept in the journal: " + std::string(e.what()));
    }
    if (journal_) {
        try {
            // The spool files an earlier version left, taken in once.
            for (const std::string& said : take_in_left_spool(*journal_, SpoolFolder(spool_dir(folders_.program))))
                notes_.push_back(said);
        } catch (const std::exception& e) {
            notes_.push_back(e.what());
        }
        try {
            journal_->prune(keep_for);
        } catch (const std::exception& e) {
            notes_.push_back("old receipts could not be removed from the journal: " + std::string(e.what()));
        }
        // Receipts are kept in the journal until the spooler printed them;
        // those an earlier run left in its care are taken up first.
        queue_ = std::make_unique<SpoolQueue>(*spooler_, *journal_, identity_.station_id);
    } else {
        queue_ = std::make_unique<SpoolQueue>(*spooler_);
    }
    queue_->set_watch(watch_.get());
    receipt_submitter_ = std::make_unique<QueueReceiptSubmitter>(*queue_);
    reprinter_ = std::make_unique<JournalReprinter>(
        journal_.get(), *receipt_submitter_, reprint_mark_from_options(options), [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        });
    // Stays without a value when the spooler cannot be asked, so PrinterChoice can tell that apart
    // from a list with no printers in it.
    std::optional<std::vector<std::string>> listed;
    try {
        printers_ = spooler_->printers();
        listed = printers_;
    } catch (const std::exception& e) {
        notes_.push_back(e.what());
    }
    for (const std::string& name : printers_) {
        if (fits_login_list(name)) login_printers_.push_back(name);
        else
            notes_.push_back("The printer \"" + name +
                             "\" is not offered to the tunnel server: a printer name with \";\" or \"#\" cannot "
                             "be sent in its list; rename the printer to print on it from the server");
    }
    // The lambda refers to the spooler itself, which must outlive printer_choice_; it does,
    // because spooler_ is declared earlier in Station and so destroyed later.
    printer_choice_ = std::make_unique<PrinterChoice>(std::move(listed), [&spooler = *spooler_] { return spooler.printers(); });
    output_ = std::make_unique<ReceiptOutput>(*queue_, *printer_choice_, settings_, folders_);
    devices_ = std::make_unique<SpoolerDevices>(*spooler_, *printer_choice_, watch_.get(), folders_);
    try {
        make_settings_dir(folders_.settings);
    } catch (const std::exception& e) {
        notes_.push_back(e.what());
    }
    load_settings_files(folders_.settings, settings_, regional_, notes_);
    if (!options.has("server"))
        notes_.push_back("no tunnel server is set, so the station tries " + std::string(kDefaultServerUrl) +
                         ": set it with a line server=wss://HOST/ in " + program_settings_file(folders_.settings));
}

// Locks the state folder, then the settings folder. When both are the same, as in a portable copy,
// the second call finds dir equal to state and returns, so locks_ gets one entry instead of two.
void Station::take_folder_locks(bool headless) {
    std::string state;
    const auto take = [&](const std::function<std::string()>& folder) {
        try {
            const std::string dir = folder();
            if (dir == state) return;  // one folder for both
            // Set before the lock is made: if StationLock then fails on a shared folder, the
            // second call sees the same name and returns, so the note is not given twice.
            if (state.empty()) state = dir;
            locks_.push_back(std::make_unique<StationLock>(dir, headless));
        } catch (const StationAlreadyRunning&) {
            throw;
        } catch (const std::exception& e) {
            notes_.push_back("a second station on these folders would not be noticed: " + std::string(e.what()));
        }
    };
    take([this] { return state_dir(folders_.program); });
    take([this] { return folders_.settings; });
}

LinkIdentity Station::identity() const {
    LinkIdentity identity;
    identity.station_id = identity_.station_id;
    identity.printers = login_printers_;
    for (std::string_view name : kTemplateNames) identity.templates.emplace_back(name);
    return identity;
}

// printer_ is declared ahead of link_, which is built on it and is destroyed first. The reporters
// are set in the body, once both exist. The loop and the view must outlive this object, since the
// lambdas hold references to them.
RunningStation::RunningStation(Station& station, EventLoop& loop, StationView& view)
    : station_(station),
      loop_(loop),
      view_(view),
      printer_(station.output(), view, station.regional(), station.code_page(), station.printers(),
               [&queue = station.print_queue()](PrintHandler::Acknowledge acknowledge) {
                   queue.after_kept(std::move(acknowledge));
               }),
      link_(loop, station.client(), view, printer_, station.identity()) {
    // A job the spooler took late or never is said once, on the main thread.
    station_.print_queue().set_reporter([&loop, &view](const QueueNotice& notice) {
        loop.post([&view, notice] { view.show_queue_notice(notice); });
    });
    station_.spooler_devices().set_main_thread([&loop](std::function<void()> task) { loop.post(std::move(task)); },
                                               [&view](const std::string& message) { view.show_error(message); });
    if (SpoolerWatch* watch = station_.spooler_watch())
        watch->set_reporter([&loop, &view](const SpoolerNotice& notice) {
            loop.post([&view, notice] { view.show_spooler_notice(notice); });
        });
    if (DirectSpooler* direct = station_.direct_spooler()) {
        direct->set_reporter(
            [&loop, &view](const std::string& message) { loop.post([&view, message] { view.show_error(message); }); },
            [&loop, &view](const SpoolerNotice& notice) {
                loop.post([&view, notice] { view.show_spooler_notice(notice); });
            },
            [&loop, &view](const DrawerNotice& drawer) {
                loop.post([&view, drawer] { view.show_drawer_state(drawer.printer, drawer.state); });
            });
        // An idle printer's fault is told before the next sale.
        link_.set_ping_listener([direct] { direct->ask_idle_printers(); });
    }
}

// The queue, devices, watch and direct spooler belong to the Station and live on, so each must
// lose its callbacks before the loop and the view go. link_ and printer_ still exist during this
// body and are destroyed after it.
RunningStation::~RunningStation() {
    *showing_ = false;
    station_.print_queue().set_reporter(nullptr);
    station_.spooler_devices().set_main_thread(nullptr, nullptr);
    if (SpoolerWatch* watch = station_.spooler_watch()) watch->set_reporter(nullptr);
    if (DirectSpooler* direct = station_.direct_spooler()) direct->set_reporter(nullptr, nullptr);
    // Acknowledgements still waiting for the disk would go to a link that is gone.
    station_.print_queue().forget_kept_waiters();
}

void RunningStation::start() {
    if (station_.identity_problem().empty()) {
        link_.start();
        return;
    }
    // Said once the loop runs, where the user looks: a message box, or standard error.
    loop_.post([this] { view_.show_error(station_.identity_problem()); });
}

void RunningStation::connect_now() {
    // The same test as in start(): without it the button would let a station log in under the bare
    // prefix it may share with others.
    if (station_.identity_problem().empty()) link_.start_link();
    else view_.show_error(station_.identity_problem());
}

void RunningStation::receive_sample_request() {
    if (station_.identity_problem().empty()) {
        link_.receive(sample_print_request());
        return;
    }
    // No link, so no dispatcher: the sample prints at once.
    try {
        // No server waits for an acknowledgement here, so the callback is empty.
        printer_.print(extract_print_document(sample_print_request()), [] {});
    } catch (const std::exception& e) {
        view_.show_error(e.what());
    }
}

void RunningStation::say_goodbye() {
    // Waits only when the exit message was really queued, and then one second at most, so an
    // unlinked station ends without delay.
    if (link_.queue_exit()) link_.wait_outbox_sent(std::chrono::seconds(1));
}

std::string station_start_line(const Station& station) {
    // Counts the printers the spooler listed, with those not offered to the server; 0 can also
    // mean the list could not be read.
    return "station " + station.station_id() + ", " + std::to_string(station.printers().size()) +
           " printer(s), server " + station.server() + ", settings in " + station.settings_dir();
}

}  // namespace nt
