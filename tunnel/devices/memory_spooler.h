/*
 * Keeps print jobs in a list instead of sending them anywhere: the installed names are fixed at
 * construction, and jobs() shows which printer each job went to, its bytes and how it ended.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// A spooler held in memory, for tests of everything that prints.
class MemorySpooler : public PrinterSpooler {
public:
    enum class JobState { Open, Ended, Aborted };
    struct Job {
        std::string printer;
        std::string bytes;
        JobState state = JobState::Open;
    };

    explicit MemorySpooler(std::vector<std::string> installed) : installed_(std::move(installed)) {}

    std::vector<std::string> printers() override { return installed_; }
    std::optional<std::string> default_printer() override { return default_; }
    void set_default_printer(std::optional<std::string> name) { default_ = std::move(name); }
    // The list grows with each job begun, which can move its entries, so a reference to one job
    // must not be kept across a new begin.
    const std::vector<Job>& jobs() const { return jobs_; }

protected:
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    // The last job while it is still open; throws PrinterError otherwise.
    Job& open_job();
    std::vector<std::string> installed_;
    std::optional<std::string> default_;
    std::vector<Job> jobs_;
};

}  // namespace nt
