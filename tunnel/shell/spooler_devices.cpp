/*
 * Carries out printer and drawer actions one at a time, in the order asked, on a thread of its
 * own. Most public calls wrap their work in a closure and queue it through later(); run() takes
 * the oldest, does it with the mutex free, then posts the completion or the failure to the main
 * thread. mutex_ guards the queue, the stop flag and the two main-thread callbacks. The drawer
 * program is the exception: it is started straight from the caller's thread.
 */
#include "tunnel/shell/spooler_devices.h"

#include <exception>

#include "tunnel/devices/cash_drawer.h"
#include "tunnel/devices/drawer_program.h"

namespace nt {

SpoolerDevices::SpoolerDevices(PrinterSpooler& spooler, PrinterChoice& printers, SpoolerWatch* watch,
                               ProgramFolders folders)
    : spooler_(spooler), printers_(printers), watch_(watch), folders_(std::move(folders)) {
    thread_ = std::thread([this] { run(); });
}

SpoolerDevices::~SpoolerDevices() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        actions_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void SpoolerDevices::set_main_thread(Post post, Reporter report) {
    std::lock_guard lock(mutex_);
    post_ = std::move(post);
    report_ = std::move(report);
}

void SpoolerDevices::print_raw(const std::string& printer, std::string_view bytes) {
    // The bytes are copied, since the caller's view may be gone when the thread gets to them.
    PrinterJob job{printers_.choose(printer), std::string(bytes)};
    later([this, job] { submit(job); });
}

void SpoolerDevices::roll_paper_back(const std::string& printer, std::string_view bytes, std::function<void()> done) {
    PrinterJob job{printers_.choose(printer), std::string(bytes), "", JobKind::Rollback};
    later([this, job] { submit(job); }, std::move(done));
}

void SpoolerDevices::open_cash_drawer(const DeviceSettings& settings, const std::string& printer) {
    // A port of its own needs no printer: only the printer's kick fails for want of one.
    std::string chosen;
    std::exception_ptr no_printer;
    try {
        chosen = printers_.choose(printer);
    } catch (const PrinterError&) {
        // Kept rather than thrown: it is raised again on the devices' thread if the drawer turns
        // out to need the printer, and so reaches the user by the usual report.
        no_printer = std::current_exception();
    }
    later([this, settings, chosen, no_printer] {
        nt::open_cash_drawer(settings, [&](std::string bytes) {
            if (no_printer) std::rethrow_exception(no_printer);
            submit({chosen, std::move(bytes), "", JobKind::DrawerKick});
        });
    });
}

void SpoolerDevices::run_drawer_program(const std::string& option) {
    // Started without waiting, so on the caller's thread. The dialog's test
    // shows the opener's window, unlike the run after a print.
    DeviceSettings test;
    test.drawer_program_port = option;
    nt::run_drawer_program(test, folders_, false);
}

void SpoolerDevices::resume_queue(const std::string& printer) {
    later([this, printer] { spooler_.resume_queue(printer); });
}

void SpoolerDevices::later(std::function<void()> action, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        actions_.emplace_back(std::move(action), std::move(done));
    }
    changed_.notify_all();
}

void SpoolerDevices::submit(const PrinterJob& job) {
    const std::optional<int> id = spooler_.submit(job);
    // Followed to the paper: a test print, as a receipt; a kick or a rollback is not one.
    if (watch_ && id && job.kind == JobKind::Receipt) watch_->follow(job.printer, *id, "");
}

void SpoolerDevices::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !actions_.empty(); });
        if (stopping_) return;
        auto [action, done] = std::move(actions_.front());
        actions_.pop_front();
        // Free during the action, so callers can still queue work while a slow printer blocks this
        // thread.
        lock.unlock();
        std::function<void()> then;
        std::string failure;
        try {
            action();
            then = std::move(done);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        lock.lock();
        if (!failure.empty() && report_) then = [report = report_, failure] { report(failure); };
        // Posted with the mutex held, so nothing more is posted once set_main_thread(nullptr,
        // nullptr) has returned. post_ must therefore only hand the task over: running it here
        // would deadlock if it asked for another action.
        if (then && post_) post_(std::move(then));
    }
}

}  // namespace nt
