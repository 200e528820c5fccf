/*
 * Works out the amounts, discount texts and subtotal lines the templates share. A text used in
 * arithmetic goes through bersihkan_angka and Amount::parse first, and results go back to text
 * through format_mask. An unreadable amount raises a JobError naming its key or its row and
 * column, while the yes/no tests give an answer instead.
 */
#include "tunnel/receipt/template_terms.h"

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"

namespace nt {

Amount amount_of(std::string_view text, const Regional& rg, std::string_view what) {
    auto value = Amount::parse(bersihkan_angka(text, rg), rg);
    if (!value) throw JobError(std::string(what) + ": \"" + short_part(text) + "\" is not a number");
    return *value;
}

Amount row_amount_of(const PrintJobItem& item, std::string_view text, const Regional& rg, std::string_view column) {
    // When this parse fails, amount_of parses the same text again, fails the same way and throws,
    // so the call below serves only to raise the error.
    if (auto value = Amount::parse(bersihkan_angka(text, rg), rg)) return *value;
    return amount_of(text, rg, "item row " + item.nomor + " " + std::string(column));
}

// Compares text without parsing it: whatever does not normalise to exactly "0" counts as non-zero,
// even if it is no number.
bool is_nonzero(std::string_view text, const Regional& rg) { return bersihkan_angka(text, rg) != "0"; }

bool is_positive(std::string_view text, const Regional& rg) {
    auto value = Amount::parse(bersihkan_angka(text, rg), rg);
    return value && *value > Amount();
}

std::string footer_amount(std::string_view text, const Regional& rg, std::string_view what) {
    return footer_amount(amount_of(text, rg, what), rg);
}

std::string footer_key_amount(std::string_view text, const Regional& rg, std::string_view key) {
    return footer_amount(text, rg, key_name(key));
}

std::string footer_amount(Amount value, const Regional& rg) { return format_mask(value, "#.###,##", rg); }

namespace {
Amount gross(const PrintJobItem& item, const Regional& rg) {
    return row_amount_of(item, item.qty, rg, "qty") *
           row_amount_of(item, item.harga, rg, "harga");
}
}  // namespace

std::string line_amount(const PrintJobItem& item, const Regional& rg) {
    return format_mask(gross(item, rg), "#,###.##", rg);
}

// With qty 3, harga 1500 and subtotal 4000 the gross is 4500 and the saving 500.
Amount row_saving(const PrintJobItem& item, const Regional& rg) {
    return gross(item, rg) - row_amount_of(item, item.subtotal_item, rg, "subtotal");
}

namespace {
bool percent_discount(const PrintJob& job, const PrintJobItem& item) {
    return job.member && item.jenis_diskon != "DISKON RUPIAH";
}
}  // namespace

std::string discount_text(const PrintJob& job, const PrintJobItem& item, const Regional& rg) {
    // A member's row prints diskon_persen as received, unparsed; a non-member's row, or one marked
    // "DISKON RUPIAH", prints the computed saving.
    if (percent_discount(job, item)) return item.diskon_persen + "%";
    return "-" + format_mask(row_saving(item, rg), "#,###.##", rg);
}

std::string discount_field(int n, const PrintJob& job, const PrintJobItem& item, const Regional& rg,
                           std::string_view sign) {
    const std::string text = std::string(sign) + discount_text(job, item, rg);
    return percent_discount(job, item) ? R(n, text) : RN(n, text, rg);
}

bool add_row_saving(RenderState& state, const PrintJobItem& item) {
    // diskon_rupiah only decides whether the row counts; the sum added is worked out from qty,
    // harga and subtotal.
    if (!is_nonzero(item.diskon_rupiah, state.rg)) return false;
    state.total_hemat += row_saving(item, state.rg);
    return true;
}

Amount net_unit_price(const PrintJobItem& item, const Regional& rg) {
    const Amount qty = row_amount_of(item, item.qty, rg, "qty");
    // Keeps the division below from running with a zero divisor; a subtotal of 4500 for qty 3
    // gives 1500.
    if (qty == Amount()) throw JobError("item row " + item.nomor + ": \"qty\" is zero");
    return row_amount_of(item, item.subtotal_item, rg, "subtotal") / qty;
}

void add_subtotal_lines(RenderState& state, const PrintJob& job, std::string_view subtotal_label,
                        std::string_view disc_label, std::string_view ppn_label, LabelledLine line) {
    const Regional& rg = state.rg;
    // A discount of 500 with tax 0 prints Subtotal and Disc.; a discount of 0 with tax 500 prints
    // all three lines, the zero discount included.
    if (!is_nonzero(job.disc_rupiah, rg) && !is_nonzero(job.tax_rupiah, rg)) return;
    state.buffer.add(line(subtotal_label, footer_key_amount(job.subtotal, rg, "subtotal"), rg));
    state.buffer.add(line(disc_label, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    if (is_positive(job.tax_rupiah, rg))
        state.buffer.add(line(ppn_label, footer_key_amount(job.tax_rupiah, rg, "tax_rupiah"), rg));
}

std::string time_of_day(const PrintJob& job, const Regional& rg) {
    return format_datetime(job.waktu_cetak, "hh:mm:ss", rg);
}

}  // namespace nt
