// Till receipts "STANDART (Template 2)", "(Template 3)", "(Template 5)",
// "(Template 7)" and "(Template 8)": the store header, a few labelled lines,
// and no column-title line.
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"

namespace nt {
namespace {

std::string joined(std::string_view label, const std::string& amount, const Regional&) {
    return std::string(label) + amount;
}

// ---- "STANDART (Template 2)", 33 columns -------------------------------

void header2(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    // The due date, not the sale date, follows the number here.
    s.buffer.add("No. Stk : " + L(13, job.kode) + job.tgljt);
    s.buffer.add("Kasir   : " + L(33, job.operator_));
    // Name and way of payment share one field, and the slash stays when either is empty.
    s.buffer.add("Nama Ang: " + L(33, job.nama_pelanggan + " / " + job.cara_bayar));
    s.buffer.add(rule(33));
}

void item2(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(L(33, it.kode_barang + " " + it.nama_barang));
    s.buffer.add(L(7, it.qty + it.satuan) + B(1) + RN(8, it.harga, s.rg) + B(1) + RN(10, line_amount(it, s.rg), s.rg));
    if (add_row_saving(s, it)) s.buffer.add("DISC : " + discount_text(job, it, s.rg));
}

void footer2(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(33));
    add_subtotal_lines(s, job, "Subtotal: ", "Disc.   : ", "PPN.    : ", joined);
    // The rounding is shown in both directions; only an exact zero leaves the line out.
    if (job.pembulatan != Amount()) s.buffer.add("Pembltn : " + footer_amount(job.pembulatan, rg));
    s.buffer.add("Total   : " + footer_key_amount(job.grandtotal, rg, "grandtotal"));
    s.buffer.add("Bayar   : " + footer_amount(job.bayar_amount, rg));
    s.buffer.add(rule(33));
    s.buffer.add("Kembali : " + footer_amount(job.kembali, rg));
    s.buffer.add(rule(33));
    s.buffer.add(job.footer);
    s.buffer.add("");
    s.buffer.add("******** TERIMAKASIH *******");
}

// ---- "STANDART (Template 3)", 40 columns -------------------------------

void header3(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add("Kasir: " + L(8, job.operator_) + " " + job.tanggal + " " + time_of_day(job, s.rg));
    s.buffer.add("No nota: " + job.kode);
    s.buffer.add(rule(40, '='));
}

void item3(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(L(15, it.nama_barang) + B(1) + R(5, it.qty + it.satuan) + B(1) + RN(8, it.harga, s.rg) + B(1) +
                 RN(9, line_amount(it, s.rg), s.rg));
    add_row_saving(s, it);
}

void footer3(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(40));
    add_subtotal_lines(s, job, "Subtotal: ", "Disc.   : ", "PPN     : ",
                       [](std::string_view label, const std::string& a, const Regional& r) {
                           return R(27, label) + RN(13, a, r);
                       });
    if (job.pembulatan != Amount()) s.buffer.add(R(27, "PEMB.   : ") + RN(13, footer_amount(job.pembulatan, rg), rg));
    s.buffer.add(L(10, "ITEM : " + format_general(s.total_qty, rg)) + R(17, "TOTAL   : ") +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(R(27, "TUNAI   : ") + RN(13, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(R(27, "KEMBALI : ") + RN(13, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(40));
    s.buffer.add(job.footer);
}

// ---- "STANDART (Template 5)", 42 columns -------------------------------

void header5(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add("NO : " + L(15, job.kode) + R(22, job.tanggal + " " + time_of_day(job, s.rg)));
    s.buffer.add(rule(42));
}

void item5(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(L(42, it.nama_barang));
    s.buffer.add(" **" + L(8, it.qty + " " + it.satuan) + " x " + RN(13, it.harga, s.rg) + B(2) +
                 RN(13, line_amount(it, s.rg), s.rg));
    add_row_saving(s, it);
}

std::string label30(std::string_view label, const std::string& amount, const Regional& rg) {
    return R(30, label) + RN(12, amount, rg);
}

void footer5(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(42));
    add_subtotal_lines(s, job, "Subtotal: ", "Disc.   : ", "PPN.    : ", label30);
    if (is_nonzero(job.card_rupiah, rg))
        s.buffer.add(label30("Card.   : ", footer_key_amount(job.card_rupiah, rg, "card_rupiah"), rg));
    // Unlike its siblings this one prints only a rounding above 0, as a plain number.
    if (job.pembulatan > Amount()) s.buffer.add(label30("Pemb.   : ", format_general(job.pembulatan, rg), rg));
    s.buffer.add(label30("Total   : ", footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(label30("Bayar   : ", footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(label30("Kmbl    : ", footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(42));
    s.buffer.add(job.footer);
    for (int i = 0; i < 5; ++i) s.buffer.add("");
}

// ---- "STANDART (Template 7)", 40 columns -------------------------------

void header7(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    s.buffer.add(rule(40, '='));
    s.buffer.add(L(23, "Tgl   : " + job.tanggal) + L(17, "Jam  : " + time_of_day(job, s.rg)));
    s.buffer.add(L(23, "Stroke: " + job.kode) + L(17, "Kasir: " + job.operator_));
    s.buffer.add(rule(40, '='));
}

void item7(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(4, it.qty, s.rg) + L(24, it.nama_barang) + RN(12, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void footer7(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add("");
    s.buffer.add(R(29, "Total   : ") + RN(11, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(R(29, "Tunai   : ") + RN(11, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(R(29, "Kembali : ") + RN(11, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(40));
    s.buffer.add(job.footer);
    s.buffer.add(rule(40));
    for (int i = 0; i < 5; ++i) s.buffer.add("");
}

// ---- "STANDART (Template 8)", 40 columns -------------------------------

void header8(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    // The date is formatted from the printing time with a two-digit year, where Templates 3, 5 and
    // 7 print the job's own date text.
    s.buffer.add(L(20, job.operator_ + " " + job.kode) +
                 R(20, format_datetime(job.waktu_cetak, "dd/mm/yy", s.rg) + " " + time_of_day(job, s.rg)));
    s.buffer.add(rule(40, '='));
}

void item8(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    const std::string net_price = format_mask(net_unit_price(it, s.rg), "#,###.##", s.rg);
    s.buffer.add(L(17, it.nama_barang) + LN(3, it.qty, s.rg) + RN(9, net_price, s.rg) + " :" +
                 RN(9, it.subtotal_item, s.rg));
    if (add_row_saving(s, it)) s.buffer.add(R(29, "DISKON") + " :" + R(9, "(" + it.diskon_persen + "%)"));
}

void footer8(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    // The box is the label and the amount's field: a long amount widens it.
    auto boxed = [&](std::string_view label, const std::string& amount) {
        s.buffer.add(B(17) + std::string(label) + RN(12, amount, rg));
    };
    s.buffer.add(B(17) + rule(23));
    boxed("HARGA JUAL:", footer_key_amount(job.grandtotal, rg, "grandtotal"));
    s.buffer.add(B(17) + rule(23));
    boxed("TUNAI     :", footer_amount(job.bayar_amount, rg));
    const Amount saved = amount_of(job.disc_rupiah, rg, key_name("disc_rupiah")) + s.total_hemat;
    if (saved > Amount()) boxed("ANDA HEMAT:", footer_amount(saved, rg));
    boxed("KEMBALI   :", footer_amount(job.kembali, rg));
    s.buffer.add(B(10) + rule(30));
    if (is_positive(job.tax_rupiah, rg)) {
        s.buffer.add(L(40, "+PPN :DPP = " + footer_key_amount(job.totaldpp, rg, "totaldpp") + " PPN (" +
                               footer_key_amount(job.tax_rupiah, rg, "tax_rupiah") + ")"));
        s.buffer.add(B(10) + rule(30));
    }
    s.buffer.add(job.footer);
}

}  // namespace

// Names are given to complete sets of functions. Widths differ between the templates, from 33 to
// 42 columns, so a function borrowed from another set would not match the rules around it.
void add_standard_receipts_family(TemplateTable& table) {
    table["STANDART (Template 2)"] = TemplateLayout{header2, item2, footer2};
    table["STANDART (Template 3)"] = TemplateLayout{header3, item3, footer3};
    table["STANDART (Template 5)"] = TemplateLayout{header5, item5, footer5};
    table["STANDART (Template 7)"] = TemplateLayout{header7, item7, footer7};
    table["STANDART (Template 8)"] = TemplateLayout{header8, item8, footer8};
}

}  // namespace nt
