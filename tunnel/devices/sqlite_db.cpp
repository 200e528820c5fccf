/*
 * Wraps an SQLite connection and its prepared statements so that a failure to open, run, prepare,
 * bind or step becomes an SqliteError. A statement keeps a reference to its SqliteDb and reports
 * faults through it, so it must be destroyed before the database. Statements are used in rounds:
 * bind, step, read columns while a row is there, then reset before binding again. The connection
 * is opened without SQLite's own mutex, so it and its statements must not be used by two threads
 * at once.
 */
#include "tunnel/devices/sqlite_db.h"

#include <sqlite3.h>

namespace nt {

// Compares primary codes, which works because the throwing code here cuts extended codes down with
// 0xff first.
bool SqliteError::damaged() const { return code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB; }

bool SqliteError::disk_full() const { return code_ == SQLITE_FULL; }

SqliteDb::SqliteDb(const std::string& path, Mode mode) : path_(path) {
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and that handle holds the
        // message, so the error is built before the close. The destructor does not run for a
        // constructor that throws, so the handle has to be closed here.
        const SqliteError error(rc & 0xff, "cannot open " + path + ": " +
                                               (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    // Another process reading the journal holds its lock for a moment only.
    sqlite3_busy_timeout(db_, 5000);
}

SqliteDb::~SqliteDb() { sqlite3_close(db_); }

// The mask keeps the primary code: SQLITE_IOERR_READ, 266, becomes SQLITE_IOERR, 10.
void SqliteDb::fail(int code, std::string_view doing) const {
    throw SqliteError(code & 0xff, std::string(doing) + " in " + path_ + ": " + sqlite3_errmsg(db_));
}

void SqliteDb::exec(const std::string& sql) {
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    // Names just the start of the statement. The search begins at position 7, past a first word
    // such as CREATE, so "CREATE TABLE receipts" is reported as "CREATE TABLE"; a shorter text is
    // reported whole.
    if (rc != SQLITE_OK) fail(rc, "cannot run \"" + sql.substr(0, sql.find_first_of(" ;", 7)) + "\"");
}

int64_t SqliteDb::changes() const { return sqlite3_changes64(db_); }

// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, also when an
// error made it roll back by itself.
bool SqliteDb::in_transaction() const { return !sqlite3_get_autocommit(db_); }

SqliteStatement::SqliteStatement(SqliteDb& db, std::string_view sql) : db_(db) {
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (rc != SQLITE_OK) db.fail(rc, "cannot read the tables");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    const int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK) db_.fail(rc, "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not live until
    // step().
    const int rc = sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_.fail(rc, "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::bind_blob(int index, std::string_view bytes) {
    // A zero-length blob, never a null: an empty job is still a job.
    const int rc = sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                                       SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) db_.fail(rc, "cannot bind a value");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<int64_t>& value) {
    if (value) return bind(index, *value);
    const int rc = sqlite3_bind_null(statement_, index);
    if (rc != SQLITE_OK) db_.fail(rc, "cannot bind a value");
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.fail(rc, "cannot read or write the receipts");
}

// sqlite3_reset keeps the bindings, so they are cleared too: a parameter left unbound in the next
// round is null, not the last round's value. Its result only repeats a fault that step() has
// already thrown.
void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

// The type is asked first because SQLite reads a null as the integer 0.
std::optional<int64_t> SqliteStatement::optional_integer(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    // The pointer is fetched before the size, the order SQLite advises. It is null for a null or
    // zero-length blob, and both give an empty string.
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

}  // namespace nt
