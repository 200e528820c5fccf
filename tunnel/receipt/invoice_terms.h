#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// Terms the invoices and delivery notes share, beside the till receipts'
// template_terms.h.

// "disc_rupiah" / "tax_rupiah" read as something other than zero: the
// footer's Disc and PPN lines print only then.
bool discount_shown(const PrintJob& job, const Regional& rg);
bool tax_shown(const PrintJob& job, const Regional& rg);

// "grandtotal" rounded to whole Rupiah (mask "##0") and read as a whole
// number; a total beyond the 32-bit range fails the job naming the key.
int32_t whole_grand_total(const PrintJob& job, const Regional& rg);
// terbilang_2 of the whole grand total.
std::string amount_in_words(const PrintJob& job, const Regional& rg);

// The amount text of a job key re-read (bersihkan_angka) and written with
// `mask`; a text that is not a number fails the job naming the key.
std::string key_amount(std::string_view text, std::string_view mask, const Regional& rg, std::string_view key);
// The same for a column of an item row; the error names the row and column.
std::string row_amount(const PrintJobItem& item, std::string_view text, std::string_view mask, const Regional& rg,
                       std::string_view column);

// Pads the item area of a pre-printed form: when page_rows exceeds the
// number of rows, one `filler_row` per missing row.
void add_filler_rows(RenderState& s, int page_rows, std::string_view filler_row);

// The dot in column 77 that ends a continuous form.
inline std::string end_mark() { return B(76) + "."; }

}  // namespace nt
