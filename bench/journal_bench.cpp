// The receipt journal: listing the latest 50 of 100 000 receipts as the
// journal command does (opening the file included), and one commit of a
// 1.5 KB receipt, which is one flush of the disk where the journal lies
// (NT_BENCH_DIR, else the temporary folder), beside that flush alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tunnel/devices/journal_reader.h"
#include "tunnel/devices/receipt_journal.h"

namespace {

std::filesystem::path bench_dir() {
    const char* dir = std::getenv("NT_BENCH_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

nt::JournalReceipt receipt_of(size_t n) {
    nt::JournalReceipt r;
    r.request_id = "REQ-" + std::to_string(n);
    r.kode = "TRX-" + std::to_string(n);
    r.template_name = "STANDART (Template 1)";
    r.printer = "KASIR";
    r.job_name = "STATION-1-" + std::to_string(n);
    r.job = std::string(1500, 'x');
    r.received_ms = 1781519400000 + static_cast<int64_t>(n);
    return r;
}

// A journal file of its own for one benchmark, removed after it.
class BenchJournal {
public:
    explicit BenchJournal(const std::string& name)
        : dir_(bench_dir() / ("nt-journal-bench-" + name + "-" + std::to_string(std::rand()))) {
        std::filesystem::create_directories(dir_);
    }
    ~BenchJournal() { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / "journal.sqlite").string(); }

private:
    std::filesystem::path dir_;
};

void BM_JournalLatest50Of100000(benchmark::State& state) {
    BenchJournal place("list");
    {
        nt::ReceiptJournal journal(place.path());
        for (size_t batch = 0; batch < 100; ++batch) {
            std::vector<nt::JournalReceipt> receipts;
            for (size_t i = 0; i < 1000; ++i) receipts.push_back(receipt_of(batch * 1000 + i));
            journal.keep(std::move(receipts)).commit->wait();
        }
    }
    for (auto _ : state) {
        nt::JournalReader reader(place.path());
        auto rows = reader.latest({50, {}, {}, false});
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_JournalLatest50Of100000)->Unit(benchmark::kMillisecond);

void BM_JournalCommitOneReceipt(benchmark::State& state) {
    BenchJournal place("commit");
    nt::ReceiptJournal journal(place.path());
    size_t n = 0;
    for (auto _ : state) {
        const auto outcome = journal.keep({receipt_of(n++)}).commit->wait();
        if (outcome) state.SkipWithError(outcome->c_str());
    }
    state.counters["commits"] = static_cast<double>(journal.commit_count());
}
BENCHMARK(BM_JournalCommitOneReceipt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a commit cannot go below: a receipt's bytes written over a file that
// already exists, and flushed.
void BM_BareFlushOfOneReceipt(benchmark::State& state) {
    BenchJournal place("flush");
    const int fd = ::open(place.path().c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string bytes(1500, 'x');
    if (fd < 0 || ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        state.SkipWithError("the flush file cannot be written");
    } else {
        for (auto _ : state) {
            if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
                state.SkipWithError("the flush file cannot be written");
                break;
            }
        }
    }
    if (fd >= 0) ::close(fd);
}
BENCHMARK(BM_BareFlushOfOneReceipt)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
