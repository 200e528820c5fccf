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
    " job BLOB NOT NULL,"
    " drawer_kick BLOB NOT NULL,"
    " received_ms INTEGER NOT NULL,"
    " kept_ms INTEGER NOT NULL,"
    " sent_ms INTEGER,"
    " ended_ms INTEGER,"
    " state TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " spooler_job_id INTEGER,"
    " reprint_of INTEGER);"
    // What is still in care is found without reading the ended rows.
    "CREATE INDEX receipt_state ON receipt(state, id);"
    "CREATE INDEX receipt_kode ON receipt(kode);"
    "CREATE INDEX receipt_request ON receipt(request_id);"
    "PRAGMA application_id = 1314146892;"
    "PRAGMA user_version = 1;";

// The columns read into a JournalReceipt, in this order; the two byte
// columns last so that a listing can leave them out.
inline constexpr const char* kColumns =
    "id, request_id, kode, template, printer, job_name, received_ms, kept_ms, sent_ms, ended_ms, state, reason,"
    " spooler_job_id, reprint_of";
inline constexpr const char* kByteColumns = ", job, drawer_kick";

}  // namespace nt::journal_schema
