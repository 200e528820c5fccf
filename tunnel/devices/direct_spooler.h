#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/direct_printer.h"
#include "tunnel/devices/drawer_state.h"
#include "tunnel/devices/printer_spooler.h"
#include "tunnel/devices/spooler_watch.h"

namespace nt {

// One printer.NAME=URI setting.
struct DirectPrinterSetting {
    std::string name;
    DirectUri uri;
    DrawerOpenLevel drawer_open = DrawerOpenLevel::High;
};

// The system's spooler joined by the printers the station drives itself: a
// job goes to the direct printer of its name, else to the system spooler.
// The printers are the spooler's, then the direct ones in the settings' order.
class DirectSpooler : public PrinterSpooler {
public:
    using Reporter = std::function<void(const std::string& message)>;
    using NoticeReporter = SpoolerWatch::Reporter;
    using DrawerReporter = std::function<void(const DrawerNotice& notice)>;

    DirectSpooler(std::unique_ptr<PrinterSpooler> system, const std::vector<DirectPrinterSetting>& direct,
                  DirectTimeLimits limits = {});
    ~DirectSpooler() override;
    DirectSpooler(const DirectSpooler&) = delete;
    DirectSpooler& operator=(const DirectSpooler&) = delete;

    std::vector<std::string> printers() override;
    std::optional<std::string> default_printer() override { return system_->default_printer(); }
    std::optional<int> submit(const PrinterJob& job) override;
    // The system's printers in two steps where it has them; a direct one in one.
    std::optional<int> submit_in_steps(const PrinterJob& job, const std::function<void(int job_id)>& created) override;
    bool submits_in_steps() const override { return system_->submits_in_steps(); }
    std::optional<JobLookup> find_job(const std::string& printer, int job_id) override;
    // A direct printer's job printed once submit() returned: the printer answered after it.
    bool confirms_printed(const std::string& printer) override { return direct(printer) != nullptr; }
    void resume_queue(const std::string& printer) override;
    std::optional<bool> holds_job(const std::string& printer, const std::string& job_name) override;

    // What a direct printer says once (one that gives no status), and the
    // faults of idle printers and their ends (as a spooler's watch tells
    // them), from the printing and the asking threads; said later when none
    // is set yet. A drawer's change, read with any status, goes to `drawers`.
    void set_reporter(Reporter reporter, NoticeReporter notices, DrawerReporter drawers = {});

    // Any thread, for the link's ping: asks every direct printer that is
    // not printing for its status, on a thread of its own, and says a
    // change once, as a notice: its fault's sentence ("KASIR1 is out of
    // paper"), or all well after one ("KASIR1 is ready again"). A fault a refused receipt brought
    // is not said again here. Returns at once.
    void ask_idle_printers();

    // The direct printer of that name, compared as the spoolers do; none for a spooler's.
    DirectPrinter* direct(const std::string& name);
    const std::vector<std::unique_ptr<DirectPrinter>>& direct_printers() const { return direct_; }
    PrinterSpooler& system() { return *system_; }

private:
    using Word = std::variant<std::string, SpoolerNotice, DrawerNotice>;
    void say(const Word& word);
    void ask_in_turn();
    // Says `trouble` ("" when well) for the printer when it is not what was said last.
    void tell(const std::string& printer, const std::string& trouble, bool said_elsewhere = false);
    // Says the drawer's state when it is not what was said last.
    void tell_drawer(size_t printer, DrawerState state);

    std::unique_ptr<PrinterSpooler> system_;
    std::vector<std::unique_ptr<DirectPrinter>> direct_;
    std::mutex mutex_;
    Reporter reporter_;
    NoticeReporter notices_;
    DrawerReporter drawers_;
    std::vector<Word> unsaid_;
    std::optional<std::vector<std::string>> system_printers_;  // the last list the spooler gave
    std::map<std::string, std::string> told_;  // by printer: the trouble said last
    std::vector<DrawerOpenLevel> drawer_open_;   // by direct printer
    std::vector<DrawerState> drawer_told_;      // by direct printer: the state said last

    std::condition_variable asked_;
    bool ask_ = false, stopping_ = false;
    std::thread asker_;  // asks the idle printers; started at the first question
};

// std::invalid_argument naming the first direct printer that has the name
// of a spooler's printer (compared as the spoolers do).
void check_direct_names(const std::vector<DirectPrinterSetting>& direct, const std::vector<std::string>& spooler_printers);

}  // namespace nt
