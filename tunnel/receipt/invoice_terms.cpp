/*
 * Reads the amounts a print job holds as text back into numbers for invoices and delivery notes,
 * then writes them with a mask or in words. Readings through amount_of carry a label made of the
 * key, or of the item row and column, for the error message.
 */
#include "tunnel/receipt/invoice_terms.h"

#include <limits>

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/terbilang.h"

namespace nt {

bool discount_shown(const PrintJob& job, const Regional& rg) { return is_nonzero(job.disc_rupiah, rg); }
bool tax_shown(const PrintJob& job, const Regional& rg) { return is_nonzero(job.tax_rupiah, rg); }

int32_t whole_grand_total(const PrintJob& job, const Regional& rg) {
    // Rounding comes before the range test, so 2147483647.4 still passes and 2147483647.5 is
    // refused.
    const int64_t whole = amount_of(job.grandtotal, rg, key_name("grandtotal")).round_to_whole();
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        throw JobError(key_name("grandtotal") + ": \"" + job.grandtotal + "\" is too large to write in words");
    return static_cast<int32_t>(whole);
}

std::string amount_in_words(const PrintJob& job, const Regional& rg) { return terbilang_2(whole_grand_total(job, rg)); }

std::string key_amount(std::string_view text, std::string_view mask, const Regional& rg, std::string_view key) {
    return format_mask(amount_of(text, rg, key_name(key)), mask, rg);
}

std::string row_amount(const PrintJobItem& item, std::string_view text, std::string_view mask, const Regional& rg,
                       std::string_view column) {
    return format_mask(amount_of(text, rg, "item row " + item.nomor + " " + std::string(column)), mask, rg);
}

void add_filler_rows(RenderState& s, int page_rows, std::string_view filler_row) {
    // Counting starts at the rows already printed: 7 rows on a page of 10 add three fillers, and
    // 10 or more add none.
    for (int row = s.jumlah_baris; row < page_rows; ++row) s.buffer.add(filler_row);
}

}  // namespace nt
