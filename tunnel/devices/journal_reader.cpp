/*
 * Turns rows of the journal's receipt table into JournalReceipt values. Each query builds its
 * SELECT with select_from, binds its values to a statement and lets read_row copy the columns by
 * position, so the SQL text and read_row have to agree on whether the bytes are included. All of
 * them run on db_, which refers either to the read-only connection held in own_ or to one the
 * caller supplied.
 */
#include "tunnel/devices/journal_reader.h"

#include "tunnel/devices/journal_schema.h"
#include "tunnel/devices/sqlite_db.h"

namespace nt {
namespace {

// The numbers are positions in kColumns; 14 and 15 exist only when the SELECT was built with the
// bytes, so with_bytes must match the value given to select_from.
JournalReceipt read_row(const SqliteStatement& row, bool with_bytes) {
    JournalReceipt r;
    r.id = row.integer(0);
    r.request_id = row.text(1);
    r.kode = row.text(2);
    r.template_name = row.text(3);
    r.printer = row.text(4);
    r.job_name = row.text(5);
    r.received_ms = row.integer(6);
    r.kept_ms = row.integer(7);
    r.sent_ms = row.optional_integer(8);
    r.ended_ms = row.optional_integer(9);
    // A word this version does not know (a later one wrote it) reads as failed, with the word kept.
    const std::string word = row.text(10);
    r.state = state_from_word(word).value_or(ReceiptState::Failed);
    r.reason = row.text(11);
    // A stored word "paused" with the reason "wait" reads as Failed, with the reason: state
    // "paused": wait.
    if (!state_from_word(word)) r.reason = "state \"" + word + "\": " + r.reason;
    r.spooler_job_id = row.optional_integer(12);
    r.reprint_of = row.optional_integer(13);
    if (with_bytes) {
        r.job = row.text(14);
        r.drawer_kick = row.text(15);
    }
    return r;
}

std::string select_from(bool with_bytes) {
    return std::string("SELECT ") + journal_schema::kColumns +
           (with_bytes ? journal_schema::kWithBytesFrom : journal_schema::kFrom);
}

std::vector<JournalReceipt> all_rows(SqliteStatement& statement, bool with_bytes) {
    std::vector<JournalReceipt> rows;
    while (statement.step()) rows.push_back(read_row(statement, with_bytes));
    return rows;
}

}  // namespace

// own_ is declared before db_ in the class, so the connection exists by the time db_ is bound to
// it.
JournalReader::JournalReader(const std::string& path)
    : own_(std::make_unique<SqliteDb>(path, SqliteDb::Mode::ReadOnly)), db_(*own_) {}

JournalReader::JournalReader(SqliteDb& db) : db_(db) {}

JournalReader::~JournalReader() = default;

std::vector<JournalReceipt> JournalReader::latest(const JournalQuery& query) {
    // Only the filters asked for: an unused one would still steer the query planner.
    std::string sql = select_from(query.with_bytes) + " WHERE 1";
    // The parameters are numbered, so ?3 stays 3 when either filter is left out.
    if (query.since_ms) sql += " AND received_ms >= ?1";
    if (query.state) sql += " AND state = ?2";
    sql += " ORDER BY id DESC LIMIT ?3";
    SqliteStatement statement(db_, sql);
    if (query.since_ms) statement.bind(1, *query.since_ms);
    if (query.state) statement.bind(2, state_word(*query.state));
    statement.bind(3, query.latest ? static_cast<int64_t>(*query.latest) : int64_t{-1});  // -1: no limit
    return all_rows(statement, query.with_bytes);
}

std::vector<JournalReceipt> JournalReader::in_care() {
    // The two states must stay those that in_care(ReceiptState) accepts.
    SqliteStatement statement(db_, select_from(true) + " WHERE state IN (?1, ?2) ORDER BY id");
    statement.bind(1, state_word(ReceiptState::Kept)).bind(2, state_word(ReceiptState::AtSpooler));
    return all_rows(statement, true);
}

std::optional<JournalReceipt> JournalReader::receipt(int64_t id) {
    SqliteStatement statement(db_, select_from(true) + " WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read_row(statement, true);
}

std::vector<JournalReceipt> JournalReader::find(const std::string& code) {
    // One binding serves both comparisons, and a row matching both comes once.
    SqliteStatement statement(db_, select_from(true) + " WHERE kode = ?1 OR request_id = ?1 ORDER BY id DESC");
    statement.bind(1, code);
    return all_rows(statement, true);
}

}  // namespace nt
