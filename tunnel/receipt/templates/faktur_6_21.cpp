// Continuous-form invoices "FAKTUR", "FAKTUR6", "FAKTUR6(TANPA PIUTANG BLM
// BAYAR)" and "FAKTUR21" (79 columns): the shared header, ten item rows,
// the shared totals.
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"

namespace nt {
namespace {

// ---- "FAKTUR" ----------------------------------------------------------------

void header_faktur(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm, faktur_column_header(job));
}

// Titles, item line and filler row of this form are each built from the job, so a change to the
// columns of one has to be made in the other two, or they no longer line up.
void item_faktur(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(faktur_item_line(job, it, s.rg));
}

void footer_faktur(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows, faktur_filler_row(job));
    // The flags are taken once and handed to both the totals and the tail, so both work from the
    // same decision about the Disc and PPN lines.
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_invoice_totals(s, kContinuousForm, job, flags);
    add_faktur_signature_and_tail(s, flags);
}

// ---- "FAKTUR6" and its siblings: a DISKON column -------------------------------

constexpr std::string_view kDiskonColumns =
    "No.: Kode/Nama Produk               :    QTY   :    HARGA  : DISKON :    JUMLAH";

void header_faktur6(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm, kDiskonColumns);
}

// The third argument is a ready-made line of 79 columns: 44 for the number and installer, 35 for
// the customer's address. Titles and item rows are the same as on "FAKTUR6".
void header_faktur21(RenderState& s, const PrintJob& job) {
    // The installer who fitted the goods stands beside the invoice number.
    add_shared_invoice_header(s, job, L(44, "No. " + job.kode + ", INSTALER :" + job.nama_spg) +
                                          R(35, job.alamat_pelanggan));
    add_column_header(s, kContinuousForm, kDiskonColumns);
}

// The widths 3 + 2 + 31 + 10 + 11 + 8 + 10 and four single colons make 79. DISKON holds the row's
// discount in rupiah, not its percentage.
void item_faktur6(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(31, it.nama_barang) + ":" + L(10, " " + it.qty + " " + it.satuan) +
                 ":" + RN(11, it.harga, s.rg) + ":" + RN(8, it.diskon_rupiah, s.rg) + ":" +
                 RN(10, it.subtotal_item, s.rg));
}

// The last cell is 5 blanks where an item row has 10. Nothing is printed after the last colon, so
// the colons still line up and the row is just 74 characters long.
void add_diskon_filler_rows(RenderState& s) {
    add_filler_rows(s, kInvoicePageRows, B(3) + ": " + B(31) + ":" + B(10) + ":" + B(11) + ":" + B(8) + ":" + B(5));
}

void footer_faktur6(RenderState& s, const PrintJob& job) {
    add_diskon_filler_rows(s);
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_invoice_totals(s, kContinuousForm, job, flags);
    add_faktur_signature_and_tail(s, flags);
}

// Without the amount paid and the change: the sale may still be owed.
void footer_faktur6_unpaid(RenderState& s, const PrintJob& job) {
    add_diskon_filler_rows(s);
    const TotalsFlags flags = totals_flags(job, s.rg);
    // The totals are put together line by line here instead of through add_invoice_totals, which
    // keeps the paid and change amounts out. The rule has to come first, and the tail still needs
    // the same flags as the Disc and PPN lines.
    add_totals_rule(s, kContinuousForm);
    add_discount_and_tax(s, kContinuousForm, job, flags);
    s.buffer.add(words_total_line(s, kContinuousForm, job));
    s.buffer.add(job.footer_faktur2);
    s.buffer.add("");
    add_faktur_signature_and_tail(s, flags);
}

// The discount shows on its own "Diskon " line, so the Disc and PPN lines
// never print; the payment splits into cash and card.
void footer_faktur21(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_diskon_filler_rows(s);
    const TotalsFlags flags{false, false};
    add_totals_rule(s, kContinuousForm);
    s.buffer.add(L(57, job.footer_faktur) + R(10, "Subtotal ") +
                 RN(12, footer_key_amount(job.subtotal, rg, "subtotal"), rg));
    s.buffer.add(L(57, job.footer_faktur2) + R(10, "Diskon ") +
                 RN(12, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    // The amount due is taken from the job as it stands, not calculated from the subtotal and
    // discount printed above. It also serves as the cash amount when the payment is not split.
    const std::string total = footer_key_amount(job.totalsetelahongkir, rg, "totalsetelahongkir");
    s.buffer.add(L(57, "Total Qty : " + format_general(s.total_qty, rg)) + R(10, "Jumlah") + RN(12, total, rg));
    // The split-payment amounts are read only for a split payment.
    const std::string cash = job.multi_pay ? footer_key_amount(job.mp_via1, rg, "mp_via1") : total;
    s.buffer.add(B(57) + R(10, "Tunai ") + RN(12, cash, rg));
    // For a split payment of 100000 and 50000, mp_via1 prints as Tunai and mp_via2 as Debit Card.
    // Otherwise Tunai repeats the whole total and the card line gets an empty text, not an amount.
    const std::string card = job.multi_pay ? footer_key_amount(job.mp_via2, rg, "mp_via2") : std::string();
    s.buffer.add(B(57) + R(10, "Debit Card") + RN(12, card, rg));
    add_signature(s, kContinuousForm, "Kasir,             Pemeriksa,              Pengirim,                  Penerima");
    add_tail(s, flags,
             {"(          )      (          )           (          )               (         )", "", "", "",
              end_mark()});
}

}  // namespace

// Header and footer functions have the same signature, so their order inside the braces matters.
// The unpaid form differs from "FAKTUR6" only in its footer, and "FAKTUR21" shares item_faktur6,
// so an edit to that row changes three forms.
void add_shared_invoices_family(TemplateTable& table) {
    table["FAKTUR"] = TemplateLayout{header_faktur, item_faktur, footer_faktur};
    table["FAKTUR6"] = TemplateLayout{header_faktur6, item_faktur6, footer_faktur6};
    table["FAKTUR6(TANPA PIUTANG BLM BAYAR)"] = TemplateLayout{header_faktur6, item_faktur6, footer_faktur6_unpaid};
    table["FAKTUR21"] = TemplateLayout{header_faktur21, item_faktur6, footer_faktur21};
}

}  // namespace nt
