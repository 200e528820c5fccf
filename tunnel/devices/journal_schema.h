#pragma once
#include <cstdint>

// The journal file's tables, shared by its writer and its readers.
namespace nt::journal_schema {

// "NTJL": a file of this program, not some other SQLite database.
inline constexpr int64_t kApplicationId = 0x4E544A4C;
inline constexpr int64_t kVersion = 1;

inline constexpr const char* kCreate =
    "CREATE TABLE receipt ("
    " id INTEGER PRIMARY KEY,"
    " request_id TEXT NOT NULL,"
    " kode TEXT NOT NULL,"
    " template TEXT NOT NULL,"
    " printer TEXT NOT NULL,"
    " job_name TEXT NOT NULL,"
    " received_ms INTEGER NOT NULL,"
    " kept_ms INTEGER NOT NULL,"
    " sent_ms INTEGER,"
    " ended_ms INTEGER,"
    " state TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " spooler_job_id INTEGER,"
    " reprint_of INTEGER);"
    // The bytes apart: listing and pruning read small rows only.
    "CREATE TABLE receipt_bytes (id INTEGER PRIMARY KEY, job BLOB NOT NULL, drawer_kick BLOB NOT NULL);"
    // What is still in care is found without reading the ended rows.
    "CREATE INDEX receipt_state ON receipt(state, id);"
    "CREATE INDEX receipt_kode ON receipt(kode);"
    "CREATE INDEX receipt_request ON receipt(request_id);"
    "CREATE INDEX receipt_received ON receipt(received_ms);"
    "PRAGMA application_id = 1314146892;"
    "PRAGMA user_version = 1;";

// The columns read into a JournalReceipt, in this order, from receipt
// alone or, with the bytes last, from both tables.
inline constexpr const char* kColumns =
    "id, request_id, kode, template, printer, job_name, received_ms, kept_ms, sent_ms, ended_ms, state, reason,"
    " spooler_job_id, reprint_of";
inline constexpr const char* kFrom = " FROM receipt";
inline constexpr const char* kWithBytesFrom = ", job, drawer_kick FROM receipt LEFT JOIN receipt_bytes USING (id)";

}  // namespace nt::journal_schema
