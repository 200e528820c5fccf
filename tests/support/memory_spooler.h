#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

namespace nt {

// A spooler held in memory, for tests of everything that prints. It takes
// jobs for any printer, as a spooler takes them for its queues.
class MemorySpooler : public PrinterSpooler {
public:
    explicit MemorySpooler(std::vector<std::string> installed) : installed_(std::move(installed)) {}

    std::vector<std::string> printers() override {
        std::lock_guard lock(mutex_);
        return installed_;
    }
    void install(const std::string& printer) {
        std::lock_guard lock(mutex_);
        installed_.push_back(printer);
    }
    std::optional<std::string> default_printer() override {
        std::lock_guard lock(mutex_);
        return default_;
    }
    void set_default_printer(std::optional<std::string> name) {
        std::lock_guard lock(mutex_);
        default_ = std::move(name);
    }
    std::optional<int> submit(const PrinterJob& job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        return static_cast<int>(jobs_.size());
    }
    std::vector<PrinterJob> jobs() const {
        std::lock_guard lock(mutex_);
        return jobs_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> installed_;
    std::optional<std::string> default_;
    std::vector<PrinterJob> jobs_;
};

}  // namespace nt
