#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nt {

// A printer that cannot be selected or a job the spooler refused; the
// message names the printer and what went wrong.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fault that passes: the spooler is not running, is restarting, or takes
// no more jobs just now. The same job can be sent again later.
class SpoolerUnavailable : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// The system's print spooler as the output stage uses it: a list of
// installed printers, a current printer, and raw jobs on it.
class PrinterSpooler {
public:
    virtual ~PrinterSpooler() = default;

    // Names of the installed printers, in the spooler's order.
    virtual std::vector<std::string> printers() = 0;

    // The printer a job goes to when none is named; none when the spooler
    // has no default. Throws SpoolerUnavailable while it cannot be asked.
    virtual std::optional<std::string> default_printer() { return std::nullopt; }

    // "" keeps the current printer; a name that is not installed throws
    // PrinterError naming it and leaves the selection as it was. Printer
    // names compare without regard to case, as the spoolers do.
    void select(const std::string& name);
    const std::string& current() const { return current_; }

    // One raw job (bytes passed on untouched) on the current printer.
    void begin_raw_job();
    void write(std::string_view bytes) { write_job_data(bytes); }
    void end_job() { end_raw_job(); }
    // Drops the open job so the printer is not left waiting for the rest.
    void abort_job() noexcept { abort_raw_job(); }

    // The name the jobs begun from now on carry in the spooler's list ("":
    // none). A print request names its jobs after the sale's code.
    void set_job_name(std::string name) { job_name_ = std::move(name); }
    const std::string& job_name() const { return job_name_; }
    // The sale (its code) the jobs begun from now on print, for what is
    // said about them later ("": none).
    void set_job_sale(std::string kode) { job_sale_ = std::move(kode); }
    const std::string& job_sale() const { return job_sale_; }

    // Starts a stopped queue again. Throws PrinterError naming the queue
    // and the reason when it cannot (this spooler cannot, by default).
    virtual void resume_queue(const std::string& printer);

    // Whether the spooler holds a job of this name on the printer, waiting,
    // printing or done: a job sent just before a fault may have been taken
    // although no answer came. None when this spooler cannot tell. Throws
    // SpoolerUnavailable when the spooler cannot be asked just now.
    virtual std::optional<bool> holds_job(const std::string& printer, const std::string& job_name);

protected:
    // The installed printer's own spelling of `name`; none when not installed.
    virtual std::optional<std::string> installed_name(const std::string& name);
    virtual void begin_raw_job_on(const std::string& printer) = 0;
    virtual void write_job_data(std::string_view bytes) = 0;
    virtual void end_raw_job() = 0;
    virtual void abort_raw_job() noexcept = 0;

private:
    std::string current_;
    std::string job_name_;
    std::string job_sale_;
};

// An open raw job that is aborted unless end() is reached, so an error
// between begin and end never leaves a half job in the spooler.
class RawJob {
public:
    explicit RawJob(PrinterSpooler& spooler) : spooler_(spooler) { spooler_.begin_raw_job(); }
    ~RawJob() {
        if (open_) spooler_.abort_job();
    }
    RawJob(const RawJob&) = delete;
    RawJob& operator=(const RawJob&) = delete;

    void write(std::string_view bytes) { spooler_.write(bytes); }
    void end() {
        open_ = false;
        spooler_.end_job();
    }

private:
    PrinterSpooler& spooler_;
    bool open_ = true;
};

}  // namespace nt
