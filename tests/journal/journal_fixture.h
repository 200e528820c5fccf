/*
 * Shared set-up for the journal tests: a temporary folder with a clock set by hand, and receipts
 * whose fields all derive from one code, so that a test can predict them.
 */
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tunnel/devices/receipt_journal.h"

namespace nt::test {

// 2026-06-15 10:30:00 UTC.
inline constexpr int64_t kJune15 = 1781519400000;

// A journal in a fresh folder on a clock the test moves.
struct JournalPlace {
    TempDir dir{"nt-journal"};
    std::string path = dir / "journal.sqlite";
    // Atomic, so that a test can move it while the journal's own thread is running.
    std::atomic<int64_t> now{kJune15};

    JournalOptions options() {
        JournalOptions o;
        // Captures this object's address: it must outlive the journal and stay where it is.
        o.clock = [this] { return now.load(); };
        o.reserve_bytes = 64 * 1024;
        return o;
    }
};

inline JournalReceipt receipt(const std::string& kode, const std::string& printer = "KASIR",
                              int64_t received_ms = kJune15) {
    JournalReceipt r;
    r.request_id = "REQ-" + kode;
    r.kode = kode;
    r.template_name = "TEMPLATE 1";
    r.printer = printer;
    r.job_name = "STATION-1-" + kode;
    // Holds control bytes, so a comparison also shows whether they survive storage.
    r.job = std::string("\x1b@") + kode + "\r\n\x1dV\x01";
    r.received_ms = received_ms;
    return r;
}

inline std::vector<std::string> kodes(const std::vector<JournalReceipt>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.kode);
    return out;
}

}  // namespace nt::test
