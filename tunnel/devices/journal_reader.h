#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tunnel/devices/journal_receipt.h"

namespace nt {

class SqliteDb;

// Which receipts to list, newest first.
struct JournalQuery {
    std::optional<size_t> latest;  // at most this many; all when empty
    std::optional<int64_t> since_ms;  // received at or after
    std::optional<ReceiptState> state;
    bool with_bytes = false;  // the job's and the drawer kick's bytes too
};

// Reads the committed receipts of a journal file. Throws SqliteError.
class JournalReader {
public:
    // Opens `path` for reading only: the running station may be writing it.
    explicit JournalReader(const std::string& path);
    // Reads through a connection the caller keeps open (and serialises).
    explicit JournalReader(SqliteDb& db);
    ~JournalReader();
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    std::vector<JournalReceipt> latest(const JournalQuery& query);
    // Kept or at the spooler, with their bytes, oldest first: what is still to print or to follow.
    std::vector<JournalReceipt> in_care();
    // The receipt of this id, with its bytes; none when there is none.
    std::optional<JournalReceipt> receipt(int64_t id);
    // The receipts of a sale code or a request id, with their bytes, newest first.
    std::vector<JournalReceipt> find(const std::string& code);

private:
    std::unique_ptr<SqliteDb> own_;
    SqliteDb& db_;
};

}  // namespace nt
