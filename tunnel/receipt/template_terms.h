#pragma once
#include <string>
#include <string_view>

#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// Terms the till receipt and invoice templates share.

// The value of an amount text (a Money text or a text the sender wrote):
// normalised with bersihkan_angka, then read. Throws JobError naming `what`.
Amount amount_of(std::string_view text, const Regional& rg, std::string_view what);
// The same for a cell of an item row, named "item row N <column>" on failure
// (the name is only made then: every row reads several cells).
Amount row_amount_of(const PrintJobItem& item, std::string_view text, const Regional& rg, std::string_view column);
// The normalised text is not "0".
bool is_nonzero(std::string_view text, const Regional& rg);
// The text reads as an amount above 0.
bool is_positive(std::string_view text, const Regional& rg);

// An amount text re-read and written with "#.###,##", as footers print amounts.
std::string footer_amount(std::string_view text, const Regional& rg, std::string_view what);
// The amount text of a job key, as footers print it; a text that is not a
// number fails the job naming the key.
std::string footer_key_amount(std::string_view text, const Regional& rg, std::string_view key);
// An Amount written with "#.###,##".
std::string footer_amount(Amount value, const Regional& rg);

// qty times harga of the row, written with "#,###.##".
std::string line_amount(const PrintJobItem& item, const Regional& rg);
// What the row saved the customer: qty times harga minus subtotal_item.
Amount row_saving(const PrintJobItem& item, const Regional& rg);
// "-" and the saving, or for members with a percentage discount the percent and "%".
std::string discount_text(const PrintJob& job, const PrintJobItem& item, const Regional& rg);
// `sign` and the discount text right-aligned in n columns: the saving is a
// number and keeps its digits, a percent with its "%" is a text and is cut.
std::string discount_field(int n, const PrintJob& job, const PrintJobItem& item, const Regional& rg,
                           std::string_view sign = "");
// Adds the row's saving to total_hemat when its diskon_rupiah is non-zero;
// returns whether it did (the row then gets its discount line).
bool add_row_saving(RenderState& state, const PrintJobItem& item);
// subtotal_item divided by qty; throws JobError naming the row when qty is zero.
Amount net_unit_price(const PrintJobItem& item, const Regional& rg);

// Joins a footer label and its amount into one line.
using LabelledLine = std::string (*)(std::string_view label, const std::string& amount, const Regional& rg);
// The Subtotal and Disc. lines, and the PPN line when "tax_rupiah" is positive,
// written only when "disc_rupiah" or "tax_rupiah" is non-zero.
void add_subtotal_lines(RenderState& state, const PrintJob& job, std::string_view subtotal_label,
                        std::string_view disc_label, std::string_view ppn_label, LabelledLine line);
// A label that carries its own indent, then the amount right-aligned in N columns.
template <int N>
std::string label_then_amount(std::string_view label, const std::string& amount, const Regional& rg) {
    return std::string(label) + RN(N, amount, rg);
}

// n copies of c: the rules between receipt sections.
inline std::string rule(int n, char c = '-') { return std::string(n > 0 ? static_cast<size_t>(n) : 0, c); }
// The time of day the job was read, "hh:mm:ss".
std::string time_of_day(const PrintJob& job, const Regional& rg);

}  // namespace nt
