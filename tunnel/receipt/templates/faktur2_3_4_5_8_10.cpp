// Continuous-form invoices "FAKTUR2", "FAKTUR3", "FAKTUR4", "FAKTUR5",
// "FAKTUR8" and "FAKTUR10" (79 columns): the store on the left of the first
// lines, "Kepada Yth," and the customer right-aligned at the right edge, and
// totals in the last 22 columns with the amount in words on their left.
#include "tunnel/receipt/date_format.h"
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"
#include "tunnel/receipt/templates/invoice_terms.h"
#include "tunnel/receipt/templates/right_block_invoice_totals.h"
#include "tunnel/receipt/terbilang.h"

namespace nt {
namespace {

constexpr int kPageRows = 10;
constexpr int kPageRowsFaktur10 = 7;

// Every header closes with its column titles between two "=" rules.
void add_column_titles(RenderState& s, std::string_view titles) {
    s.buffer.add(rule(79, '='));
    s.buffer.add(titles);
    s.buffer.add(rule(79, '='));
}

void add_empty_lines(RenderState& s, int n) {
    for (int i = 0; i < n; ++i) s.buffer.add("");
}

std::string disc_amount(const PrintJob& job, const Regional& rg) {
    return footer_key_amount(job.disc_rupiah, rg, "disc_rupiah");
}

// ---- "FAKTUR2" and "FAKTUR8": priced from the rows ---------------------

void header2(RenderState& s, const PrintJob& job) {
    add_right_block_header(s, job,
                           {.store = job.store.nama_toko + job.npwp, .title = job.judul_faktur, .title_width = 25,
                            .city = false, .due_date = true, .sales = true, .number_label = "No. Trx : "});
    add_column_titles(s, "No.:    QTY   : Kode/Nama Barang              :   DISC  :    HARGA  :    JUMLAH");
}

void header8(RenderState& s, const PrintJob& job) {
    add_right_block_header(s, job,
                           {.store = job.store.nama_toko + job.npwp, .title = job.judul_faktur, .title_width = 25,
                            .city = false, .due_date = true, .sales = false, .number_label = "No. Trx : "});
    add_column_titles(s, "No.:    QTY   : Kode/Nama Barang                        :    HARGA  :    JUMLAH");
}

void item2(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(9, " " + it.qty + " " + it.satuan) + ": " + L(30, it.nama_barang) +
                 ":" + RN(9, it.diskon_rupiah, s.rg) + ":" + RN(11, it.harga, s.rg) + ":" +
                 RN(10, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void item8(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(9, " " + it.qty + " " + it.satuan) + ": " + L(40, it.nama_barang) +
                 ":" + RN(11, it.harga, s.rg) + ":" + RN(10, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void footer2(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kPageRows, B(3) + ": " + B(9) + ": " + B(30) + ":" + B(9) + ":" + B(11) + ":" + B(5));
    add_gross_totals(s, job, GrossTotalsClose::signature_rule);
    // The Disc line always prints; only a missing PPN line is made up for.
    if (!tax_shown(job, s.rg)) s.buffer.add("");
    add_empty_lines(s, 4);
}

void footer8(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kPageRows, B(3) + ": " + B(9) + ": " + B(40) + ":" + B(11) + ":" + B(5));
    add_gross_totals(s, job, GrossTotalsClose::cash_and_change);
    if (!tax_shown(job, s.rg)) s.buffer.add("");
    add_empty_lines(s, 5);
}

// ---- "FAKTUR3": unit price, no row numbers ----------------------------

void header3(RenderState& s, const PrintJob& job) {
    add_right_block_header(s, job,
                           {.store = job.store.nama_toko + job.npwp, .title = job.judul_faktur, .title_width = 25,
                            .city = true, .due_date = false, .sales = false, .number_label = "No. Trx : "});
    add_column_titles(s, L(8, "QTY SAT") + " : " + L(45, "Kode/Nama Barang") + ":" + L(11, "   HARGA   ") + ":" +
                            L(10, "SUBTOTAL"));
}

void item3(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    // The price per unit after the row's discount, with three decimals.
    const std::string harga_satuan = format_mask(net_unit_price(it, s.rg), "###,###,###.###", s.rg);
    s.buffer.add(L(8, it.qty + " " + it.satuan) + " : " + L(45, it.nama_barang) + ":" + RN(11, harga_satuan, s.rg) +
                 ":" + RN(10, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void footer3(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, B(8) + " : " + B(45) + ":" + B(11) + ":" + B(5));
    const bool discount = discount_shown(job, rg);
    const bool tax = tax_shown(job, rg);
    s.buffer.add(rule(79));
    if (discount) s.buffer.add(B(47) + R(20, disc_label(job, rg)) + RN(12, disc_amount(job, rg), rg));
    if (tax) s.buffer.add(ppn_line(job, rg));
    s.buffer.add(B(57) + jumlah_part(job, rg));
    s.buffer.add(L(57, job.footer_faktur) + R(10, "Tunai  Rp.") + RN(12, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(L(55, job.footer_faktur2) + R(12, "Kembali  Rp.") + RN(12, footer_amount(job.kembali, rg), rg));
    s.buffer.add(R(79, "============================"));
    s.buffer.add(B(50));
    // Make up for missing Disc and PPN lines so the form keeps its height.
    if (!tax) s.buffer.add("");
    if (!discount) s.buffer.add("");
    add_empty_lines(s, 5);
}

// ---- "FAKTUR4": the total spelt with the raw words ----------------------

void header4(RenderState& s, const PrintJob& job) {
    add_right_block_header(s, job,
                           {.store = job.store.nama_toko + "(" + job.npwp + ")", .title = job.judul_faktur,
                            .title_width = 25, .city = true, .due_date = true, .sales = false, .number_label = "No. "});
    add_column_titles(s, "No.: Kode/Nama Produk               :   QTY   :   HARGA   : DISKON :     JUMLAH");
}

void item4(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(31, it.nama_barang) + ":" + L(9, " " + it.qty + " " + it.satuan) +
                 ":" + RN(11, it.harga, s.rg) + ":" + RN(8, it.diskon_persen, s.rg) + ":" +
                 RN(11, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

// The raw words cannot spell a negative total: the invoice fails, naming it.
std::string raw_words_of_total(const PrintJob& job, const Regional& rg) {
    try {
        return Terbilang(whole_grand_total(job, rg));
    } catch (const JobError&) {
        throw JobError(key_name("grandtotal") + ": \"" + short_part(job.grandtotal) +
                       "\": a negative total cannot be spelt in words on this invoice");
    }
}

void footer4(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, B(3) + ": " + B(31) + ":" + B(9) + ":" + B(11) + ":" + B(8) + ":" + B(10));
    const bool discount = discount_shown(job, rg);
    const bool tax = tax_shown(job, rg);
    s.buffer.add(rule(79));
    if (discount) s.buffer.add(B(47) + R(20, disc_label(job, rg)) + RN(12, disc_amount(job, rg), rg));
    if (tax) s.buffer.add(ppn_line(job, rg));
    s.buffer.add(L(57, raw_words_of_total(job, rg)) + jumlah_part(job, rg));
    s.buffer.add(L(57, job.footer_faktur));
    s.buffer.add(L(57, job.footer_faktur2));
    s.buffer.add(R(20, "Penerima,") + R(20, "Gudang,") + R(20, "Hormat Kami,"));
    add_empty_lines(s, 2);
    if (!tax) s.buffer.add("");
    if (!discount) s.buffer.add("");
    add_empty_lines(s, 5);
}

// ---- "FAKTUR5" and "FAKTUR10": words split over two lines ---------------

void header5(RenderState& s, const PrintJob& job) {
    add_right_block_header(s, job,
                           {.store = job.store.nama_toko + job.ket_npwp, .title = "FAKTUR PENJUALAN", .title_width = 16,
                            .city = true, .due_date = true, .sales = false, .number_label = "No. "});
    add_column_titles(s, "No.: Kode/Nama Produk            :  QTY   :   HARGA   :  DISKON    :     JUMLAH");
}

void header10(RenderState& s, const PrintJob& job) {
    s.buffer.add(L(63, job.store.nama_toko + job.ket_npwp) + R(16, job.store.nama_kota + ", " + job.tanggal));
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add(L(68, job.store.nama_kota) + L(11, "Kepada Yth,"));
    // A "jt" that is not a whole number fails the job here; the lines above stay.
    const std::string pickup = format_datetime(due_date(job, s.rg, true), "dd/mm/yyyy", s.rg);
    s.buffer.add(L(68, "Tanggal Pengambilan : " + pickup) + R(11, job.nama_pelanggan));
    s.buffer.add(B(28) + R(51, job.alamat_pelanggan));
    s.buffer.add(L(28, "No. " + job.kode) + R(51, job.telp_pelanggan));
    add_column_titles(s, "No.: Kode/Nama Produk            :  QTY   :   HARGA   :  DISKON    :     JUMLAH");
}

void item5(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(28, it.nama_barang) + ":" + L(8, it.qty + " " + it.satuan) + ":" +
                 RN(11, it.harga, s.rg) + ":" + RN(4, it.diskon_persen, s.rg) + ":" + RN(7, it.diskon_rupiah, s.rg) +
                 ":" + RN(11, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

// The amount in words cut after 47 characters, wherever that falls.
constexpr size_t kWordsFirstLine = 47;

// Rule, Disc line (also for a zero discount) with the first part of the
// words, PPN when there is tax, the amount due with the rest of the words.
// Returns whether the PPN line was printed.
bool add_split_words_totals(RenderState& s, const PrintJob& job, int page_rows) {
    const Regional& rg = s.rg;
    add_filler_rows(s, page_rows,
                    B(3) + ": " + B(28) + ":" + B(8) + ":" + B(11) + ":" + B(4) + ":" + B(7) + ":" + B(11));
    const std::string words = amount_in_words(job, rg);
    const std::string first = words.substr(0, kWordsFirstLine);
    const std::string second = words.size() > kWordsFirstLine ? words.substr(kWordsFirstLine) : std::string();
    const bool tax = tax_shown(job, rg);
    s.buffer.add(rule(79));
    s.buffer.add(L(47, first) + R(20, disc_label(job, rg)) + RN(12, disc_amount(job, rg), rg));
    if (tax) s.buffer.add(ppn_line(job, rg));
    s.buffer.add(L(57, second) + jumlah_part(job, rg));
    return tax;
}

std::string signature_line() { return R(20, "Penerima,") + B(20) + R(20, "Hormat Kami,"); }

void footer5(RenderState& s, const PrintJob& job) {
    const bool tax = add_split_words_totals(s, job, kPageRows);
    s.buffer.add(signature_line());
    add_empty_lines(s, 5);
    if (!tax) s.buffer.add("");
    add_empty_lines(s, 5);
}

void footer10(RenderState& s, const PrintJob& job) {
    const bool tax = add_split_words_totals(s, job, kPageRowsFaktur10);
    s.buffer.add(L(57, "Keterangan : "));  // room for a handwritten note
    add_empty_lines(s, 2);
    s.buffer.add(signature_line());
    s.buffer.add("");
    if (!tax) s.buffer.add("");
    add_empty_lines(s, 2);
    // The cashier signs under "Hormat Kami,".
    s.buffer.add(R(57, job.operator_));
    add_empty_lines(s, 2);
}

}  // namespace

void add_right_block_invoices_family(TemplateTable& table) {
    table["FAKTUR2"] = TemplateLayout{header2, item2, footer2};
    table["FAKTUR3"] = TemplateLayout{header3, item3, footer3};
    table["FAKTUR4"] = TemplateLayout{header4, item4, footer4};
    table["FAKTUR5"] = TemplateLayout{header5, item5, footer5};
    table["FAKTUR8"] = TemplateLayout{header8, item8, footer8};
    table["FAKTUR10"] = TemplateLayout{header10, item5, footer10};
}

}  // namespace nt
