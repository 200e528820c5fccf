// Till receipts "STANDART (Template 4)", "(Template 6)", "(Template 10)" and
// "(Template 11)": buyer, cashier and date lines, then a column-title line
// between two rules of "=".
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"

namespace nt {
namespace {

// Quantity and unit, the start of every item line of these layouts.
std::string qty_unit(const PrintJobItem& it, const Regional& rg) {
    return RN(3, it.qty, rg) + B(1) + L(3, it.satuan) + B(1);
}

// The discount line of all four layouts. The saving is recorded even when no line follows, and the
// call belongs after the item line because the discount is printed beneath it.
void add_disc_line(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    if (add_row_saving(s, it)) s.buffer.add("DISC : " + discount_text(job, it, s.rg));
}

// The width applies to the two rules only. The titles go in as they are, so their blanks have to
// be adjusted by hand when an item column moves.
void add_titles(RenderState& s, int width, std::string_view titles) {
    s.buffer.add(rule(width, '='));
    s.buffer.add(titles);
    s.buffer.add(rule(width, '='));
}


// ---- "STANDART (Template 4)", 42 columns, and "(Template 6)", 39 ----------

void add_buyer_lines(RenderState& s, const PrintJob& job) {
    // The store header comes first, and the callers add the time, the number and the titles after
    // these lines, so the order of calls is the order on paper.
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add("PEMBELI: " + L(42, job.nama_pelanggan));
    s.buffer.add("KASIR  : " + L(42, job.operator_));
    s.buffer.add("TGL    : " + job.tanggal);
}

void header4(RenderState& s, const PrintJob& job) {
    add_buyer_lines(s, job);
    // B(9) is as long as the label "TGL    : " in the line above, so the time starts under the
    // date. The two halves make 24 + 18 = 42.
    s.buffer.add(L(24, B(9) + time_of_day(job, s.rg)) + L(18, "No." + job.kode));
    add_titles(s, 42, "QTY Sat Nama barang       Harga      Jlh");
}

void item4(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    // The unit price is left-aligned on this layout.
    s.buffer.add(qty_unit(it, s.rg) + L(17, it.nama_barang) + B(1) + LN(7, it.harga, s.rg) + B(1) +
                 RN(8, line_amount(it, s.rg), s.rg));
    add_disc_line(s, job, it);
}

void footer4(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(42));
    add_subtotal_lines(s, job, "                     Subtotal:", "                        Disc :",
                       "                         PPN :", label_then_amount<12>);
    if (job.pembulatan != Amount())
        s.buffer.add("                  Pembulatan :" + RN(13, footer_amount(job.pembulatan, rg), rg));
    s.buffer.add("        Total Qty      Total :" + RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(B(8) + LN(9, format_general(s.total_qty, rg), rg) +
                 "      Bayar :" + RN(12, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add("                                ----------");
    s.buffer.add("                     Kembali :" + RN(12, footer_amount(job.kembali, rg), rg));
    s.buffer.add(job.footer);
}

void header6(RenderState& s, const PrintJob& job) {
    add_buyer_lines(s, job);
    // The same arrangement as in header4 for 39 columns: 21 + 18.
    s.buffer.add(L(21, B(6) + time_of_day(job, s.rg)) + L(18, "No." + job.kode));
    add_titles(s, 39, "QTY Sat Nama barang                 Jlh");
}

void item6(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(qty_unit(it, s.rg) + L(16, it.nama_barang) + B(2) + RN(13, line_amount(it, s.rg), s.rg));
    add_disc_line(s, job, it);
}

void footer6(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(39));
    s.buffer.add("     Total Qty      Total :" + RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(B(5) + LN(9, format_general(s.total_qty, rg), rg) +
                 "      Bayar :" + RN(12, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add("                             ----------");
    s.buffer.add("                   Kembali:" + RN(12, footer_amount(job.kembali, rg), rg));
}

// ---- "STANDART (Template 10)", 51 columns, and "(Template 11)", 48 --------

void add_buyer_lines_wide(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add("");
    s.buffer.add(L(51, "PEMBELI: " + job.nama_pelanggan));
    s.buffer.add(L(51, "KASIR  : " + job.operator_));
}

// Date and time share one line here, and the receipt number is not printed in this header.
void header10(RenderState& s, const PrintJob& job) {
    add_buyer_lines_wide(s, job);
    s.buffer.add("TGL    : " + job.tanggal + " " + time_of_day(job, s.rg));
    add_titles(s, 51, "QTY Sat Nama Barang              Harga       JUMLAH");
}

void item10(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(qty_unit(it, s.rg) + L(17, it.nama_barang) + B(1) + RN(12, it.harga, s.rg) + B(1) +
                 RN(12, line_amount(it, s.rg), s.rg));
    add_disc_line(s, job, it);
}

// No paid amount and no change on this layout.
void footer10(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(51));
    add_subtotal_lines(s, job, "                             Subtotal:", "                                Disc :",
                       "                                 PPN :", label_then_amount<13>);
    if (job.pembulatan != Amount())
        s.buffer.add("                          Pembulatan :" + RN(13, footer_amount(job.pembulatan, rg), rg));
    s.buffer.add("                Total Qty      Total :" +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(B(16) + LN(9, format_general(s.total_qty, rg), rg) + B(13) + "-------------");
    s.buffer.add(job.footer);
}

void header11(RenderState& s, const PrintJob& job) {
    add_buyer_lines_wide(s, job);
    // The line reaches 48 only with a date of 10 characters: 9 + 10 + 29. A shorter or longer date
    // moves the time sideways.
    s.buffer.add("TGL    : " + job.tanggal + R(29, "JAM : " + time_of_day(job, s.rg)));
    add_titles(s, 48, "QTY Sat Nama Barang            Harga      JUMLAH");
}

void item11(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(qty_unit(it, s.rg) + L(17, it.nama_barang) + B(1) + RN(10, it.harga, s.rg) + B(1) +
                 RN(11, line_amount(it, s.rg), s.rg));
    add_disc_line(s, job, it);
}

void footer11(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(48));
    add_subtotal_lines(s, job, "                          Subtotal:", "                             Disc :",
                       "                              PPN :", label_then_amount<13>);
    if (job.pembulatan != Amount())
        s.buffer.add("                       Pembulatan :" + RN(13, footer_amount(job.pembulatan, rg), rg));
    s.buffer.add("Total Item   Total Qty      Total :" +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(LN(5, format_whole(s.jumlah_baris), rg) + B(8) + LN(9, format_general(s.total_qty, rg), rg) + B(13) +
                 "-------------");
    s.buffer.add("                             Bayar:" + RN(13, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add("                         Kembalian:" + RN(13, footer_amount(job.kembali, rg), rg));
    s.buffer.add("");
    s.buffer.add(job.footer);
}

}  // namespace

void add_titled_receipts_family(TemplateTable& table) {
    // The title line is written by the header and has to match the columns of the item function,
    // so the two change as a pair.
    table["STANDART (Template 4)"] = TemplateLayout{header4, item4, footer4};
    table["STANDART (Template 6)"] = TemplateLayout{header6, item6, footer6};
    table["STANDART (Template 10)"] = TemplateLayout{header10, item10, footer10};
    table["STANDART (Template 11)"] = TemplateLayout{header11, item11, footer11};
}

}  // namespace nt
