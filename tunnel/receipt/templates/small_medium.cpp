// Till receipts "SMALL" (28 columns) and "MEDIUM" (41 columns). They look
// like "STANDART (Template 1)" but each has its own widths, conditional
// lines and footer terms, so they are written out rather than sized from it.
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

// Builds two till receipts as lines appended to s.buffer, with one header, item and footer
// function per size; the table entries added at the end tie the three together. The item functions
// report each row's saving through add_row_saving, and the SMALL footer reads the running sum back
// from s.total_hemat, so the items have to run before the footer. The quantity total is also read
// from the shared state and is not counted here. Field widths are literals that add up to the
// paper width, so widening one field means narrowing a neighbour.
void five_empty_lines(RenderState& s) {
    for (int i = 0; i < 5; ++i) s.buffer.add("");
}

// ---- "SMALL", 28 columns -------------------------------------------------

void header_small(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    // The fixed text counts towards the width too: 5 for "NO : ", then 13 and 10, which makes 28.
    s.buffer.add("NO : " + L(13, job.kode) + R(10, job.tanggal));
    if (!job.tgljt.empty()) s.buffer.add(job.tgljt);
    // The name alone decides. With an empty name the address is dropped as well, even if the job
    // carries one.
    if (!job.nama_pelanggan.empty()) {
        s.buffer.add(L(28, "Cust. " + job.nama_pelanggan));
        s.buffer.add(L(28, job.alamat_pelanggan));
    }
    if (!job.novisa.empty()) {
        s.buffer.add(L(28, "Card Id  : " + job.novisa));
        s.buffer.add(L(28, "Card Name: " + job.pelangganvisa));
    }
    if (!job.nama_sales.empty()) s.buffer.add(L(28, "Sales    : " + job.nama_sales));
    if (!job.keterangan.empty()) s.buffer.add(L(28, job.keterangan));
    s.buffer.add(rule(28));
}

void item_small(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(L(28, it.nama_barang));
    if (!it.keterangan_item.empty()) s.buffer.add(L(28, it.keterangan_item));
    s.buffer.add(" **" + LN(4, it.qty, s.rg) + B(1) + RN(9, it.harga, s.rg) + B(2) + RN(9, line_amount(it, s.rg), s.rg));
    // No discount line here, but the saving still counts towards "Anda Hemat".
    add_row_saving(s, it);
}

void footer_small(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(28));
    // The flag decides; the amount is only looked at for a contributing member.
    if (job.bayarkontribusianggota && is_positive(job.jumlah_bayar_kontribusi, rg))
        s.buffer.add(B(4) + R(13, "Kontribusi : ") +
                     RN(11, footer_key_amount(job.jumlah_bayar_kontribusi, rg, "jumlah_bayar_kontribusi"), rg));
    const Amount saved = amount_of(job.disc_rupiah, rg, key_name("disc_rupiah")) + s.total_hemat;
    if (saved > Amount()) s.buffer.add(B(4) + R(13, "Anda Hemat : ") + RN(11, footer_amount(saved, rg), rg));
    if (is_nonzero(job.card_rupiah, rg))
        s.buffer.add(B(4) + B(3) + R(10, "Card.   : ") +
                     RN(11, key_amount(job.card_rupiah, "#,###,##", rg, "card_rupiah"), rg));
    if (job.pembulatan > Amount())
        s.buffer.add(B(4) + B(3) + R(10, "Pemb.   : ") + RN(11, format_general(job.pembulatan, rg), rg));
    s.buffer.add("QTY:" + RN(3, format_general(s.total_qty, rg), rg) + R(10, "Total   : ") +
                 RN(11, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(R(7, job.operator_) + R(10, "Bayar   : ") + RN(11, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(R(8, time_of_day(job, rg)) + R(9, "Kmbl   : ") + RN(11, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(28));
    s.buffer.add(job.footer);
    five_empty_lines(s);
}

// ---- "MEDIUM", 41 columns ------------------------------------------------

void header_medium(RenderState& s, const PrintJob& job) {
    cetaknamatokomem1(s.buffer, job.store);
    // The blank at the end of the time mask keeps the time apart from the date that is joined to
    // it.
    s.buffer.add("NO : " + L(17, job.kode) + R(19, format_datetime(job.waktu_cetak, "hh:mm:ss ", s.rg) + job.tanggal));
    if (!job.tgljt.empty()) s.buffer.add(job.tgljt);
    if (!job.nama_pelanggan.empty()) {
        s.buffer.add(L(41, "Cust. " + job.nama_pelanggan));
        s.buffer.add(L(41, job.alamat_pelanggan));
    }
    if (job.member) s.buffer.add("Point saat ini : " + job.jumlah_point_member);
    s.buffer.add(rule(41));
}

void item_medium(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(L(21, it.qty + it.satuan + " x " + it.nama_barang) + RN(10, it.harga, s.rg) +
                 RN(10, it.subtotal_item, s.rg));
    // The layout's own "-" comes before the discount text, which may carry one already.
    if (add_row_saving(s, it))
        s.buffer.add("  **" + L(5, "DISC.") + B(1) + B(14) + B(3) + discount_field(14, job, it, s.rg, "-"));
}

std::string medium_label(std::string_view label, const std::string& amount, const Regional& rg) {
    return B(7) + B(3) + R(20, label) + RN(11, amount, rg);
}

void footer_medium(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(41));
    // Only the transaction discount opens this block; tax alone does not, and there is no PPN line.
    if (is_nonzero(job.disc_rupiah, rg)) {
        s.buffer.add(medium_label("Subtotal: ", footer_key_amount(job.subtotal, rg, "subtotal"), rg));
        s.buffer.add(medium_label("Disc.   : ", footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    }
    if (is_nonzero(job.card_rupiah, rg))
        s.buffer.add(medium_label("Card.   : ", footer_key_amount(job.card_rupiah, rg, "card_rupiah"), rg));
    if (job.pembulatan > Amount()) s.buffer.add(medium_label("Pemb.   : ", format_general(job.pembulatan, rg), rg));
    s.buffer.add("ITEM : " + RN(3, format_general(s.total_qty, rg), rg) + R(20, "Total   : ") +
                 RN(11, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(L(10, job.operator_) + R(20, "Bayar   : ") + RN(11, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(B(10) + R(20, "Kembali : ") + RN(11, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(41));
    s.buffer.add(job.footer);
    five_empty_lines(s);
}

}  // namespace

void add_sized_receipts_family(TemplateTable& table) {
    // The three functions of an entry share one paper width, so they have to be exchanged
    // together.
    table["SMALL"] = TemplateLayout{header_small, item_small, footer_small};
    table["MEDIUM"] = TemplateLayout{header_medium, item_medium, footer_medium};
}

}  // namespace nt
