#include "tunnel/devices/direct_spooler.h"

#include <stdexcept>

#include "tunnel/common/ascii_text.h"

namespace nt {

DirectSpooler::DirectSpooler(std::unique_ptr<PrinterSpooler> system, const std::vector<DirectPrinterSetting>& direct,
                             DirectTimeLimits limits)
    : system_(std::move(system)) {
    for (const DirectPrinterSetting& setting : direct) {
        direct_.push_back(std::make_unique<DirectPrinter>(setting.name, setting.uri, limits));
        drawer_open_.push_back(setting.drawer_open);
    }
    drawer_told_.assign(direct_.size(), DrawerState::Unknown);
}

DirectSpooler::~DirectSpooler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_all();
    if (asker_.joinable()) asker_.join();
}

void DirectSpooler::ask_idle_printers() {
    if (direct_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        ask_ = true;
        if (!asker_.joinable()) asker_ = std::thread([this] { ask_in_turn(); });
    }
    asked_.notify_all();
}

void DirectSpooler::ask_in_turn() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return ask_ || stopping_; });
        if (stopping_) return;
        ask_ = false;
        lock.unlock();
        for (size_t i = 0; i < direct_.size(); ++i) {
            DirectPrinter& printer = *direct_[i];
            const DirectPrinter::IdleAnswer answer = printer.ask_when_idle();
            using Kind = DirectPrinter::IdleAnswer::Kind;
            if (answer.kind == Kind::Status) tell(printer.name(), fault_sentence(printer.name(), answer.status));
            else if (answer.kind == Kind::Unreachable) tell(printer.name(), answer.trouble);
            if (answer.kind == Kind::Status) tell_drawer(i, drawer_state(answer.status, drawer_open_[i]));
            else if (answer.kind != Kind::Printing) tell_drawer(i, DrawerState::Unknown);
        }
        lock.lock();
    }
}

void DirectSpooler::tell(const std::string& printer, const std::string& trouble, bool said_elsewhere) {
    std::string before;
    {
        std::lock_guard lock(mutex_);
        std::string& told = told_[printer];
        if (told == trouble) return;
        before = told;
        told = trouble;
    }
    if (said_elsewhere) return;
    if (!trouble.empty() || !before.empty()) say(SpoolerNotice{printer, "", trouble});
}

void DirectSpooler::tell_drawer(size_t printer, DrawerState state) {
    {
        std::lock_guard lock(mutex_);
        if (drawer_told_[printer] == state) return;
        drawer_told_[printer] = state;
    }
    say(DrawerNotice{direct_[printer]->name(), state});
}

DirectPrinter* DirectSpooler::direct(const std::string& name) {
    for (const auto& printer : direct_)
        if (same_ignoring_case(printer->name(), name)) return printer.get();
    return nullptr;
}

std::vector<std::string> DirectSpooler::printers() {
    std::vector<std::string> names;
    try {
        names = system_->printers();
        std::lock_guard lock(mutex_);
        system_printers_ = names;
    } catch (const SpoolerUnavailable&) {
        // A spooler that is down must not hold the direct printers: its
        // printers are the ones it gave last (its jobs then wait for it), or
        // none when it never answered.
        if (direct_.empty()) throw;
        std::lock_guard lock(mutex_);
        if (system_printers_) names = *system_printers_;
    }
    for (const auto& printer : direct_) names.push_back(printer->name());
    return names;
}

std::optional<int> DirectSpooler::submit(const PrinterJob& job) {
    if (DirectPrinter* printer = direct(job.printer)) {
        size_t index = 0;
        while (direct_[index].get() != printer) ++index;
        try {
            printer->print(job, [this](const std::string& message) { say(message); });
        } catch (const DirectPrinterFault& e) {
            tell(printer->name(), e.what(), true);  // the queue says it
            tell_drawer(index, drawer_state(e.status(), drawer_open_[index]));
            throw;
        } catch (const SpoolerUnavailable&) {
            tell_drawer(index, DrawerState::Unknown);  // not reached: its drawer is not seen
            throw;
        } catch (const PrinterError&) {
            tell_drawer(index, drawer_state(printer->last_status(), drawer_open_[index]));
            throw;
        }
        tell_drawer(index, drawer_state(printer->last_status(), drawer_open_[index]));
        // Well: a fault said before is over, which the queue says as it prints on.
        if (job.kind == JobKind::Receipt) tell(printer->name(), "", true);
        return std::nullopt;  // nothing for a spooler's watch to follow: the printer said it printed
    }
    const std::optional<int> id = system_->submit(job);
    // A spooler takes the drawer kick as a job of its own, after the receipt.
    if (!job.drawer_kick.empty()) {
        PrinterJob kick{job.printer, job.drawer_kick, job.kode, JobKind::DrawerKick};
        if (!job.name.empty()) kick.name = job.name + "-drawer";
        system_->submit(kick);
    }
    return id;
}

std::optional<int> DirectSpooler::submit_in_steps(const PrinterJob& job,
                                                  const std::function<void(int job_id)>& created) {
    if (direct(job.printer)) return submit(job);
    return system_->submit_in_steps(job, created);
}

std::optional<JobLookup> DirectSpooler::find_job(const std::string& printer, int job_id) {
    // A direct printer numbers no jobs.
    if (direct(printer)) return std::nullopt;
    return system_->find_job(printer, job_id);
}

void DirectSpooler::resume_queue(const std::string& printer) {
    if (direct(printer))
        throw PrinterError("\"" + printer + "\" is driven by the station itself and has no queue to start");
    system_->resume_queue(printer);
}

std::optional<bool> DirectSpooler::holds_job(const std::string& printer, const std::string& job_name) {
    // A direct printer holds nothing: a job it refused never reached it.
    if (direct(printer)) return false;
    return system_->holds_job(printer, job_name);
}

void DirectSpooler::set_reporter(Reporter reporter, NoticeReporter notices, DrawerReporter drawers) {
    std::vector<Word> unsaid;
    {
        std::lock_guard lock(mutex_);
        reporter_ = std::move(reporter);
        notices_ = std::move(notices);
        drawers_ = std::move(drawers);
        if (reporter_ && notices_) unsaid.swap(unsaid_);
    }
    for (const Word& word : unsaid) say(word);
}

void DirectSpooler::say(const Word& word) {
    Reporter reporter;
    NoticeReporter notices;
    DrawerReporter drawers;
    {
        std::lock_guard lock(mutex_);
        if (!reporter_ || !notices_) {
            unsaid_.push_back(word);
            return;
        }
        reporter = reporter_;
        notices = notices_;
        drawers = drawers_;
    }
    if (const auto* message = std::get_if<std::string>(&word)) reporter(*message);
    else if (const auto* notice = std::get_if<SpoolerNotice>(&word)) notices(*notice);
    else if (drawers) drawers(std::get<DrawerNotice>(word));
}

void check_direct_names(const std::vector<DirectPrinterSetting>& direct, const std::vector<std::string>& spooler_printers) {
    for (const DirectPrinterSetting& setting : direct)
        if (std::optional<std::string> queue = installed_spelling(spooler_printers, setting.name))
            throw std::invalid_argument("the direct printer \"" + setting.name + "\" has the name of the spooler's printer \"" +
                                        *queue + "\"; give one of them another name");
}

}  // namespace nt
