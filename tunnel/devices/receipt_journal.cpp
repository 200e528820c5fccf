/*
 * Keeps receipts and their changes of state in an SQLite file, written by one thread. Callers
 * queue operations under mutex_ and get a JournalCommit shared by the whole batch; the writer
 * takes the batch, applies it in one transaction and then finishes that commit with success or an
 * error text. Queries use a second, read-only connection under a lock of their own, so they see
 * only what is committed. Opening sets a damaged file aside, and a reserve of disk space is given
 * back when the disk fills.
 */
#include "tunnel/devices/receipt_journal.h"

#include <sqlite3.h>

#include <filesystem>
#include <variant>

#include "tunnel/devices/journal_schema.h"
#include "tunnel/devices/local_time_text.h"
#include "tunnel/devices/sqlite_db.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {
namespace {

int64_t wall_clock_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// An error while looking counts as not there, since the error code is dropped and nothing is
// thrown.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(utf8_path(path), ec);
}

// "2026-12-31 09:10:54" as "20261231-091054".
std::string stamp(int64_t ms) {
    std::string out;
    for (char c : local_time_text(ms)) {
        if (c == ' ') out += '-';
        else if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

// Gives 0 when the query returns no row, so a caller cannot tell that from a stored 0.
int64_t one_integer(SqliteDb& db, const char* sql) {
    SqliteStatement statement(db, sql);
    return statement.step() ? statement.integer(0) : 0;
}

// Checks the file is a journal (or empty) before changing anything in it;
// then WAL with every commit flushed: a commit is one write of the log and one flush.
void prepare(SqliteDb& db, bool flush) {
    // SQLite reports 0 for both in a file that never set them, a new one included. The table count
    // below tells a new file from another program's.
    const int64_t application = one_integer(db, "PRAGMA application_id");
    const int64_t version = one_integer(db, "PRAGMA user_version");
    const bool empty = application == 0 && version == 0;
    if (empty && one_integer(db, "SELECT count(*) FROM sqlite_master") != 0)
        throw SqliteError(SQLITE_NOTADB, db.path() + " is a database of another program");
    if (!empty && application != journal_schema::kApplicationId)
        throw SqliteError(SQLITE_NOTADB, db.path() + " is a database of another program");
    if (version > journal_schema::kVersion)
        throw SqliteError(SQLITE_ERROR, db.path() + " was written by a later version of this program");
    {
        SqliteStatement mode(db, "PRAGMA journal_mode = WAL");
        if (!mode.step() || mode.text(0) != "wal")
            throw SqliteError(SQLITE_ERROR, "cannot keep " + db.path() + " in WAL mode (a network folder?)");
    }
    db.exec(flush ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    if (empty) {
        // One transaction, so a crash halfway leaves no partial schema behind.
        db.exec("BEGIN IMMEDIATE");
        db.exec(journal_schema::kCreate);
        db.exec("COMMIT");
    }
    // Reads the table's last page: a damaged file mostly shows here.
    one_integer(db, "SELECT max(id) FROM receipt");
}

// Renames the file and its companions; returns the new name.
std::string move_aside(const std::string& path, int64_t now_ms) {
    std::string target = path + ".damaged-" + stamp(now_ms);
    // A second file set aside within the same second gets -2, the next -3, so an earlier one is
    // not overwritten.
    for (int n = 2; exists(target); ++n) target = path + ".damaged-" + stamp(now_ms) + "-" + std::to_string(n);
    // The log and its index must move too: left behind, they would lie beside the new journal
    // under the names SQLite looks for.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!exists(path + suffix)) continue;
        std::error_code ec;
        std::filesystem::rename(utf8_path(path + suffix), utf8_path(target + suffix), ec);
        if (ec) throw SqliteError(SQLITE_CANTOPEN, "cannot set " + path + suffix + " aside: " + ec.message());
    }
    return target;
}

// Rounds up: 1 byte gives 1 MiB, and 1048577 bytes give 2 MiB.
std::string mebibytes(uint64_t bytes) { return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MiB"; }

}  // namespace

std::string journal_file(const std::string& state_dir) {
#ifdef _WIN32
    return state_dir + "\\journal.sqlite";
#else
    return state_dir + "/journal.sqlite";
#endif
}

std::string set_aside_message(const std::string& journal, const JournalSetAside& set_aside) {
    return "The receipt journal " + journal + " could not be read (" + set_aside.reason + "); it was set aside as " +
           set_aside.moved_to + " and a new journal begun";
}

// Blocks until finish() has run, or returns at once if it has. An empty outcome means the batch
// was committed; otherwise it holds the failure.
JournalCommit::Outcome JournalCommit::wait() const {
    std::unique_lock lock(mutex_);
    done_changed_.wait(lock, [this] { return done_; });
    return outcome_;
}

bool JournalCommit::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

// Runs the callback at once on the caller's thread when the commit is done, else later on the
// thread that calls finish().
void JournalCommit::then(std::function<void(const Outcome&)> then) {
    std::unique_lock lock(mutex_);
    if (!done_) {
        waiting_.push_back(std::move(then));
        return;
    }
    // Unlocked first so that the callback may use this commit again. outcome_ can be read without
    // the lock because it is set once, before done_ is seen.
    lock.unlock();
    then(outcome_);
}

void JournalCommit::finish(Outcome outcome) {
    std::vector<std::function<void(const Outcome&)>> waiting;
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        outcome_ = std::move(outcome);
        // Taken out under the lock that sets done_: a callback added before this runs below, one
        // added after runs in then(), and none is missed or run twice.
        waiting.swap(waiting_);
    }
    done_changed_.notify_all();
    for (auto& then : waiting) then(outcome_);
}

// One queued write: a receipt to insert, a change to one, or the time before which old ones go.
// `pruned` is set only for the last and carries the count back to prune().
struct ReceiptJournal::Op {
    std::variant<JournalReceipt, JournalChange, int64_t /* prune before */> what;
    std::shared_ptr<uint64_t> pruned;
};

ReceiptJournal::ReceiptJournal(std::string path, JournalOptions options)
    : path_(std::move(path)),
      options_(std::move(options)),
      reserve_(path_ + ".reserve", options_.reserve_bytes),
      next_commit_(std::make_shared<JournalCommit>()) {
    // The clock must be set before open(), which uses it, and the thread starts only once the
    // databases are open. If open() throws, no thread is left running.
    if (!options_.clock) options_.clock = wall_clock_ms;
    open();
    writer_ = std::thread([this] { write_batches(); });
}

ReceiptJournal::~ReceiptJournal() {
    {
        std::lock_guard lock(mutex_);
        // The writer still commits everything pending before it ends, so join() may wait for a
        // last transaction.
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void ReceiptJournal::open() {
    try {
        writer_db_ = std::make_unique<SqliteDb>(path_, SqliteDb::Mode::ReadWriteCreate);
        prepare(*writer_db_, options_.flush);
    } catch (const SqliteError& e) {
        // A busy or unwritable journal is not damaged: it stays as it is.
        const bool unreadable = e.code() == SQLITE_CANTOPEN && exists(path_);
        if (!e.damaged() && !unreadable) throw;
        // The connection is closed before the files are renamed, since Windows does not usually
        // let an open file be renamed.
        writer_db_.reset();
        set_aside_ = JournalSetAside{move_aside(path_, options_.clock()), e.what()};
        writer_db_ = std::make_unique<SqliteDb>(path_, SqliteDb::Mode::ReadWriteCreate);
        prepare(*writer_db_, options_.flush);
    }
    // Ids are given out in memory from here, so keep() can return them before the commit. An empty
    // table starts at 1, a highest id of 41 at 42.
    next_id_ = one_integer(*writer_db_, "SELECT coalesce(max(id), 0) FROM receipt") + 1;
    // Opened after the writer, because a read-only connection cannot create the file.
    reader_db_ = std::make_unique<SqliteDb>(path_, SqliteDb::Mode::ReadOnly);
    reader_ = std::make_unique<JournalReader>(*reader_db_);
    if (reserve_.bytes() > 0) {
        reserve_tried_ms_ = options_.clock();
        reserve_.make();
    }
}

std::shared_ptr<JournalCommit> ReceiptJournal::queue(std::vector<Op> ops) {
    std::shared_ptr<JournalCommit> commit;
    {
        std::lock_guard lock(mutex_);
        for (Op& op : ops) pending_.push_back(std::move(op));
        // Taken under the same lock as the push, so it is the commit that will cover these
        // operations and not a later one.
        commit = next_commit_;
    }
    changed_.notify_all();
    return commit;
}

ReceiptJournal::Kept ReceiptJournal::keep(std::vector<JournalReceipt> receipts) {
    Kept kept;
    if (receipts.empty()) {  // nothing to wait for: no commit would ever come
        kept.commit = std::make_shared<JournalCommit>();
        kept.commit->finish(std::nullopt);
        return kept;
    }
    {
        std::lock_guard lock(mutex_);
        const int64_t now = options_.clock();
        for (JournalReceipt& r : receipts) {
            // Numbering and queueing under one lock keep ids rising in the order of the queue. The
            // receipts are on disk only once kept.commit finishes without a failure.
            r.id = next_id_++;
            r.kept_ms = now;
            kept.ids.push_back(r.id);
            pending_.push_back(Op{std::move(r), nullptr});
        }
        kept.commit = next_commit_;
    }
    changed_.notify_all();
    return kept;
}

std::shared_ptr<JournalCommit> ReceiptJournal::change(JournalChange change) {
    std::vector<Op> ops;
    ops.push_back(Op{std::move(change), nullptr});
    return queue(std::move(ops));
}

// Waits for the commit, so it must not be called from a commit callback on the writer thread,
// which would then wait for itself.
uint64_t ReceiptJournal::prune(std::chrono::milliseconds keep_for) {
    auto pruned = std::make_shared<uint64_t>(0);
    std::vector<Op> ops;
    // The cutoff is a point in time: at clock 100000000 with a day (86400000 ms) to keep, receipts
    // received before 13600000 go.
    ops.push_back(Op{options_.clock() - keep_for.count(), pruned});
    const JournalCommit::Outcome outcome = queue(std::move(ops))->wait();
    if (outcome) throw SqliteError(SQLITE_ERROR, *outcome);
    return *pruned;
}

std::vector<JournalReceipt> ReceiptJournal::latest(const JournalQuery& query) {
    // The lock serves the one read connection shared by all callers. It is not the writer's, so a
    // long query does not hold up keep().
    std::lock_guard lock(reader_mutex_);
    return reader_->latest(query);
}

std::vector<JournalReceipt> ReceiptJournal::in_care() {
    std::lock_guard lock(reader_mutex_);
    return reader_->in_care();
}

std::vector<JournalReceipt> ReceiptJournal::find(const std::string& code) {
    std::lock_guard lock(reader_mutex_);
    return reader_->find(code);
}

void ReceiptJournal::set_reporter(std::function<void(const std::string& message)> reporter) {
    // A lock of its own, as the writer thread reads the reporter in tell() while another thread
    // may replace it.
    std::lock_guard lock(reporter_mutex_);
    options_.reporter = std::move(reporter);
}

void ReceiptJournal::tell(const std::string& message) {
    std::function<void(const std::string&)> reporter;
    {
        std::lock_guard lock(reporter_mutex_);
        // Copied and called outside the lock, so the reporter may itself call set_reporter(). A
        // replaced reporter can still be finishing a call.
        reporter = options_.reporter;
    }
    if (reporter) reporter(message);
}

std::optional<JournalReceipt> ReceiptJournal::receipt(int64_t id) {
    std::lock_guard lock(reader_mutex_);
    return reader_->receipt(id);
}

// Counts the batches committed, not the receipts in them; failed batches are left out.
uint64_t ReceiptJournal::commit_count() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

void ReceiptJournal::write_batches() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and all is committed
        std::vector<Op> ops;
        ops.swap(pending_);
        // The batch and its commit are exchanged under one lock. Whatever is queued while this
        // transaction runs joins the next: ten receipts arriving meanwhile share one flush.
        std::shared_ptr<JournalCommit> done = std::move(next_commit_);
        next_commit_ = std::make_shared<JournalCommit>();
        lock.unlock();
        if (options_.before_commit) options_.before_commit();
        JournalCommit::Outcome outcome = commit(ops);
        lock.lock();
        // Counted before finish(), so a caller back from wait() already finds its batch in
        // commit_count().
        if (!outcome) ++commits_;
        lock.unlock();
        // Callbacks run here, on the writer thread and without the lock: they may queue more work,
        // but must not wait for it, as no commit is made until they return.
        done->finish(std::move(outcome));
        lock.lock();
    }
}

// All or nothing: one failing operation fails the whole batch, and everyone waiting on it gets the
// same text. The loop runs a second time only after the reserve was given back.
JournalCommit::Outcome ReceiptJournal::commit(std::vector<Op>& ops) {
    for (bool reserve_given = false;;) {
        try {
            writer_db_->exec("BEGIN IMMEDIATE");
            apply(ops);
            writer_db_->exec("COMMIT");
            break;
        } catch (const SqliteError& e) {
            // BEGIN may have failed, or SQLite may have rolled back by itself, and then there is
            // nothing to undo. An error of ROLLBACK is dropped so that the first one is reported.
            if (writer_db_->in_transaction()) {
                try {
                    writer_db_->exec("ROLLBACK");
                } catch (const SqliteError&) {
                }
            }
            if (e.disk_full() && !reserve_given && reserve_.give_back()) {
                reserve_given = true;
                tell("The disk of the receipt journal " + path_ + " is full; its reserve of " +
                                      mebibytes(reserve_.bytes()) +
                                      " was given back so that receipts are still kept: make room on the disk");
                // The same operations can be applied again, because apply() reads them without
                // moving anything out.
                continue;
            }
            const std::string failure = std::string("receipts cannot be kept in the journal: ") + e.what();
            tell(failure);
            return failure;
        }
    }
    // The reserve is made again once the disk has room, tried once a minute.
    const int64_t now = options_.clock();
    // Reached only after a successful commit. With the last try at 0, a commit at 59999 leaves it
    // alone and one at 60000 tries again.
    if (reserve_.bytes() > 0 && now - reserve_tried_ms_ >= 60000 && !reserve_.held()) {
        reserve_tried_ms_ = now;
        reserve_.make();
    }
    return std::nullopt;
}

void ReceiptJournal::apply(std::vector<Op>& ops) {
    // Values are bound by the numbers in the SQL, which go from ?6 to ?9, so the calls below must
    // skip 7 and 8 as well.
    SqliteStatement insert(*writer_db_,
                           "INSERT INTO receipt (id, request_id, kode, template, printer, job_name, received_ms,"
                           " kept_ms, sent_ms, ended_ms, state, reason, spooler_job_id, reprint_of)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    SqliteStatement insert_bytes(*writer_db_, "INSERT INTO receipt_bytes (id, job, drawer_kick) VALUES (?1, ?2, ?3)");
    // A null ?4 or ?6 keeps the stored value, while ended_ms is always replaced: a receipt back in
    // care loses its end time.
    SqliteStatement update(*writer_db_,
                           "UPDATE receipt SET state = ?2, reason = ?3, sent_ms = coalesce(?4, sent_ms),"
                           " ended_ms = ?5, spooler_job_id = coalesce(?6, spooler_job_id) WHERE id = ?1");
    // Receipts in the two states bound below stay however old they are. Both deletes share this
    // condition so that they pick the same rows.
    const std::string old_rows = " WHERE received_ms < ?1 AND state NOT IN (?2, ?3)";
    SqliteStatement prune_bytes(*writer_db_,
                                "DELETE FROM receipt_bytes WHERE id IN (SELECT id FROM receipt" + old_rows + ")");
    SqliteStatement prune(*writer_db_, "DELETE FROM receipt" + old_rows);
    const int64_t now = options_.clock();
    // Queue order matters: a change queued after its receipt finds the row even within the same
    // batch.
    for (Op& op : ops) {
        if (const auto* r = std::get_if<JournalReceipt>(&op.what)) {
            insert.bind(1, r->id).bind(2, r->request_id).bind(3, r->kode).bind(4, r->template_name);
            insert.bind(5, r->printer).bind(6, r->job_name);
            insert.bind(9, r->received_ms).bind(10, r->kept_ms).bind(11, r->sent_ms).bind(12, r->ended_ms);
            insert.bind(13, state_word(r->state)).bind(14, r->reason).bind(15, r->spooler_job_id);
            insert.bind(16, r->reprint_of);
            insert.step();
            insert.reset();
            insert_bytes.bind(1, r->id).bind_blob(2, r->job).bind_blob(3, r->drawer_kick);
            insert_bytes.step();
            insert_bytes.reset();
        } else if (const auto* c = std::get_if<JournalChange>(&op.what)) {
            update.bind(1, c->id).bind(2, state_word(c->state)).bind(3, c->reason);
            // Only the move to the spooler stamps sent_ms; any other state passes null and leaves
            // it as it was.
            update.bind(4, c->state == ReceiptState::AtSpooler ? std::optional<int64_t>(now) : std::nullopt);
            update.bind(5, nt::in_care(c->state) ? std::nullopt : std::optional<int64_t>(now));
            update.bind(6, c->spooler_job_id);
            update.step();
            update.reset();
        } else {
            // Bytes go first, because their delete finds its ids through the receipt rows. The
            // count read afterwards is that of the last delete, the receipts.
            for (SqliteStatement* statement : {&prune_bytes, &prune}) {
                statement->bind(1, std::get<int64_t>(op.what));
                statement->bind(2, state_word(ReceiptState::Kept)).bind(3, state_word(ReceiptState::AtSpooler));
                statement->step();
                statement->reset();
            }
            *op.pruned = static_cast<uint64_t>(writer_db_->changes());
        }
    }
}

}  // namespace nt
