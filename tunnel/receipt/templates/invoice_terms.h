#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// Terms the invoices and delivery notes share, beside the terms of
// tunnel/receipt/template_terms.h that every template uses.

// "disc_rupiah" / "tax_rupiah" read as something other than zero: the
// footer's Disc and PPN lines print only then.
bool discount_shown(const PrintJob& job, const Regional& rg);
bool tax_shown(const PrintJob& job, const Regional& rg);

// "grandtotal" rounded to whole Rupiah (mask "##0") and read as a whole number.
int64_t whole_grand_total(const PrintJob& job, const Regional& rg);
// terbilang_2 of the whole grand total.
std::string amount_in_words(const PrintJob& job, const Regional& rg);

// "jt", the payment term in days, read as a whole number: after
// bersihkan_angka when `normalise` (so "" is 0 days), else as received.
// Anything else fails the job naming "jt".
int64_t jt_days(const PrintJob& job, const Regional& rg, bool normalise);
// The job's reading time plus jt_days days; a date outside the years 1 to
// 9999 fails the job naming "jt".
LocalTime due_date(const PrintJob& job, const Regional& rg, bool normalise);
// That date as the invoices print it, "dd/mm/yyyy".
std::string due_date_text(const PrintJob& job, const Regional& rg, bool normalise);

// The amount text of a job key re-read (bersihkan_angka) and written with
// `mask`; a text that is not a number fails the job naming the key.
std::string key_amount(std::string_view text, std::string_view mask, const Regional& rg, std::string_view key);

// Pads the item area of a pre-printed form: when page_rows exceeds the
// number of rows, one `filler_row` per missing row.
void add_filler_rows(RenderState& s, int page_rows, std::string_view filler_row);

// The dot in column 77 that ends a continuous form.
inline std::string end_mark() { return B(76) + "."; }

}  // namespace nt
