#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace nt {

// An SQLite call that failed; `code` is SQLite's primary result code, so a
// caller can tell a full disk or a damaged file from other faults.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // The file is no database, or its content is damaged.
    bool damaged() const;
    bool disk_full() const;

private:
    int code_;
};

// One connection to a database file. Paths are UTF-8 (SQLite opens wide
// names on Windows itself).
class SqliteDb {
public:
    enum class Mode { ReadWriteCreate, ReadOnly };
    SqliteDb(const std::string& path, Mode mode);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs statements without results; throws SqliteError.
    void exec(const std::string& sql);
    // Rows the last INSERT, UPDATE or DELETE touched.
    int64_t changes() const;
    bool in_transaction() const;
    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(int code, std::string_view doing) const;

private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

// One prepared statement: bind from 1, step, read columns from 0.
class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind_blob(int index, std::string_view bytes);
    SqliteStatement& bind(int index, const std::optional<int64_t>& value);  // null when empty
    // True while a row is there to read; false once done.
    bool step();
    // Ready for new bindings and steps.
    void reset();

    int64_t integer(int column) const;
    std::optional<int64_t> optional_integer(int column) const;
    std::string text(int column) const;  // text or blob, byte for byte

private:
    SqliteDb& db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace nt
