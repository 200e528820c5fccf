#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/money_text_notice.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// Reads the keys of a print document by kind. Texts come out in the
// printer's code page with control characters neutralised; failures are
// JobErrors naming the key (and row and column for item cells).
class JobReader {
public:
    JobReader(const nlohmann::json& document, const Regional& rg, const CodePage& code_page);

    // The value as Text; nullopt when absent, null or not convertible.
    std::optional<std::string> text(std::string_view key) const;
    std::string optional_text(std::string_view key, std::string_view fallback = "") const;
    std::string required_text(std::string_view key) const;
    // A string value as it came, UTF-8, for names the system compares rather
    // than prints (a printer's); other values as text() gives them.
    std::optional<std::string> name(std::string_view key) const;
    bool optional_flag(std::string_view key) const;
    bool required_flag(std::string_view key) const;
    // Money text: normalised, read and written back with "#,###.##".
    std::string required_money(std::string_view key) const;
    // Amount read in the regional decimal format; 0 when absent, empty or unreadable.
    Amount optional_amount(std::string_view key) const;
    // As optional_amount, but normalised with bersihkan_angka first.
    Amount optional_normalised_amount(std::string_view key) const;

    // The "item" array (a missing or non-array "item" is a JobError).
    const nlohmann::json& items() const;
    // One row of 13 or more columns; `number` counts from 1.
    PrintJobItem read_row(const nlohmann::json& row, int number) const;

    const Regional& regional() const { return rg_; }

    // An amount text that the footers read through bersihkan_angka is kept
    // among the doubtful ones when its grouping character is out of place.
    void look_at_amount_text(std::string_view key) const;
    // The Money texts (and such amount texts) read so far whose grouping
    // character stands where no group of three digits ends, in reading order.
    const std::vector<DoubtfulMoneyText>& doubtful_money_texts() const { return doubtful_; }

    // Writes an Amount the way the sender's numbers become Money texts.
    std::string money_text(Amount value) const;

private:
    const nlohmann::json* find(std::string_view key) const;
    std::optional<std::string> to_text(const nlohmann::json& value) const;
    std::string display(const nlohmann::json& value) const;
    void note_if_doubtful(std::string field, const nlohmann::json& value, std::string_view text, Amount reading) const;

    const nlohmann::json& doc_;
    const Regional& rg_;
    const CodePage& cp_;
    // Reading is what finds them: a record of it, not a change of the reader.
    mutable std::vector<DoubtfulMoneyText> doubtful_;
};

// Reads "transaksi" to "nonppkp" and derives the payment terms. Returns false when "transaksi" is not "cetaknota".
bool read_job_head(const JobReader& reader, PrintJob& job, const std::vector<std::string>& installed_printers);
// Reads "disc_persen" to "bayarkontribusianggota".
void read_job_tail(const JobReader& reader, PrintJob& job);

// The store address with written-out "\r\n", "\n", "\r" made real and every
// line break made CR LF.
std::string process_store_address(std::string address);

}  // namespace nt
