#pragma once
#include <string>
#include <string_view>

#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// Terms the till receipt and invoice templates share.

// The value of an amount text (a Money text or a text the sender wrote):
// normalised with bersihkan_angka, then read. Throws JobError naming `what`.
Amount amount_of(std::string_view text, const Regional& rg, std::string_view what);
// The normalised text is not "0".
bool is_nonzero(std::string_view text, const Regional& rg);
// The text reads as an amount above 0.
bool is_positive(std::string_view text, const Regional& rg);

// An amount text re-read and written with "#.###,##", as footers print amounts.
std::string footer_amount(std::string_view text, const Regional& rg, std::string_view what);
// An Amount written with "#.###,##".
std::string footer_amount(Amount value, const Regional& rg);

// qty times harga of the row, written with "#,###.##".
std::string line_amount(const PrintJobItem& item, const Regional& rg);
// What the row saved the customer: qty times harga minus subtotal_item.
Amount row_saving(const PrintJobItem& item, const Regional& rg);
// "-" and the saving, or for members with a percentage discount the percent and "%".
std::string discount_text(const PrintJob& job, const PrintJobItem& item, const Regional& rg);
// Adds the row's saving to total_hemat when its diskon_rupiah is non-zero;
// returns whether it did (the row then gets its discount line).
bool add_row_saving(RenderState& state, const PrintJobItem& item);

// n copies of c: the rules between receipt sections.
inline std::string rule(int n, char c = '-') { return std::string(n > 0 ? static_cast<size_t>(n) : 0, c); }
// The time of day the job was read, "hh:mm:ss".
std::string time_of_day(const PrintJob& job, const Regional& rg);

}  // namespace nt
