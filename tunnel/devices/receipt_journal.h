#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/devices/journal_reader.h"
#include "tunnel/devices/journal_receipt.h"
#include "tunnel/devices/space_reserve.h"

namespace nt {

class SqliteDb;

// The journal's file in the state folder `state_dir`.
std::string journal_file(const std::string& state_dir);

// One commit of the journal, shared by every change made while the commit
// before it ran. Its outcome is empty when the changes are on disk, else
// says why they are not (they then live in memory only).
class JournalCommit {
public:
    using Outcome = std::optional<std::string>;
    // Waits until the commit is done.
    Outcome wait() const;
    bool done() const;
    // Runs `then` once the commit is done: at once on this thread when it
    // is, else on the journal's writer thread. It must not block for long.
    void then(std::function<void(const Outcome&)> then);

private:
    friend class ReceiptJournal;
    void finish(Outcome outcome);

    mutable std::mutex mutex_;
    mutable std::condition_variable done_changed_;
    bool done_ = false;
    Outcome outcome_;
    std::vector<std::function<void(const Outcome&)>> waiting_;
};

// A receipt's new state. The journal stamps the time it was sent (on
// AtSpooler) and the time it ended (on any state out of its care).
struct JournalChange {
    int64_t id = 0;
    ReceiptState state = ReceiptState::Kept;
    std::string reason;
    std::optional<int64_t> spooler_job_id;  // kept as it was when empty
};

struct JournalOptions {
    // Wall clock, milliseconds since 1970.
    std::function<int64_t()> clock;
    // Told on the writer thread: the disk's reserve given back, a commit
    // that failed. Must not block for long.
    std::function<void(const std::string& message)> reporter;
    // Room held beside the journal for a full disk (0: none).
    uint64_t reserve_bytes = 4 * 1024 * 1024;
    // Each commit flushed to the disk (synchronous=FULL); false, for
    // measuring what the flush costs only, leaves it to the system (OFF).
    bool flush = true;
    // Runs on the writer thread as each commit begins (tests hold it there).
    std::function<void()> before_commit;
};

// A journal file that could not be opened and was put aside for a person to look at.
struct JournalSetAside {
    std::string moved_to;
    std::string reason;
};
std::string set_aside_message(const std::string& journal, const JournalSetAside& set_aside);

// Every acknowledged receipt with what became of it, in one SQLite file
// (WAL, every commit flushed to the disk). Changes go to a writer thread,
// and all those made while a commit runs share the next one, so a burst
// costs few flushes. Any thread may call; readers see committed rows only.
class ReceiptJournal {
public:
    struct Kept {
        std::vector<int64_t> ids;  // in the order given
        std::shared_ptr<JournalCommit> commit;
    };

    // Opens or makes the journal at `path`. A file that is no journal or is
    // damaged is set aside (renamed with a time stamp, with its -wal and
    // -shm files) and a new one made; set_aside() says so. Throws
    // SqliteError when no journal can be had (another station holding it,
    // a folder that cannot be written).
    explicit ReceiptJournal(std::string path, JournalOptions options = {});
    // Commits what is queued, then stops.
    ~ReceiptJournal();
    ReceiptJournal(const ReceiptJournal&) = delete;
    ReceiptJournal& operator=(const ReceiptJournal&) = delete;

    const std::string& path() const { return path_; }
    const std::optional<JournalSetAside>& set_aside() const { return set_aside_; }
    // In place of the options' reporter (none: nobody is told).
    void set_reporter(std::function<void(const std::string& message)> reporter);

    // Queues receipts for the next commit, all in it or none: their ids and
    // kept time are set here, the rest kept as given (a new receipt is Kept).
    Kept keep(std::vector<JournalReceipt> receipts);
    std::shared_ptr<JournalCommit> change(JournalChange change);
    // Removes the ended receipts received before `keep_for` ago; those in care
    // stay whatever their age. Waits for its commit (so never call it from
    // a `then`, which runs on the writer thread); returns how many went.
    uint64_t prune(std::chrono::milliseconds keep_for);

    std::vector<JournalReceipt> latest(const JournalQuery& query);
    std::vector<JournalReceipt> in_care();
    std::vector<JournalReceipt> find(const std::string& code);
    std::optional<JournalReceipt> receipt(int64_t id);

    // Commits so far that wrote anything: each is one flush of the disk.
    uint64_t commit_count() const;

private:
    struct Op;
    void open();
    void write_batches();
    JournalCommit::Outcome commit(std::vector<Op>& ops);
    void apply(std::vector<Op>& ops);
    std::shared_ptr<JournalCommit> queue(std::vector<Op> ops);
    void tell(const std::string& message);

    const std::string path_;
    JournalOptions options_;
    std::mutex reporter_mutex_;  // options_.reporter, which set_reporter() changes
    SpaceReserve reserve_;
    std::optional<JournalSetAside> set_aside_;
    std::unique_ptr<SqliteDb> writer_db_;  // the writer thread's alone once it runs
    std::unique_ptr<SqliteDb> reader_db_;
    std::mutex reader_mutex_;
    std::unique_ptr<JournalReader> reader_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Op> pending_;
    std::shared_ptr<JournalCommit> next_commit_;
    int64_t next_id_ = 1;
    uint64_t commits_ = 0;
    int64_t reserve_tried_ms_ = 0;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace nt
