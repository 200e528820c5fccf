// Till receipts "STANDART (Template 12)" and "(Template 13)": they write the
// store lines themselves instead of using the store header (so "npwp2" is
// never printed) and end without the footer text.
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"

namespace nt {
namespace {


// ---- "STANDART (Template 12)", 39 columns ------------------------------

void header12(RenderState& s, const PrintJob& job) {
    s.buffer.add(job.store.nama_toko);
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add(job.store.nama_kota);
    // The buyer lines have no condition, so a sale without a customer still prints both labels
    // with nothing after them.
    s.buffer.add("KEPADA : " + job.nama_pelanggan);
    s.buffer.add("ALAMAT : " + job.alamat_pelanggan);
    s.buffer.add(job.operator_);
    s.buffer.add(L(16, job.kode) + L(14, job.tanggal) + time_of_day(job, s.rg));
    s.buffer.add(rule(39));
}

void item12(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(RN(5, it.qty, s.rg) + B(1) + L(3, it.satuan) + B(1) + L(16, it.nama_barang) + B(1) +
                 RN(12, line_amount(it, s.rg), s.rg));
    add_row_saving(s, it);
}

void footer12(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    s.buffer.add(rule(39));
    s.buffer.add(B(19) + "Total :" + RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(LN(8, format_general(s.total_qty, rg), rg) + "Qty        Bayar :" +
                 RN(13, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add(LN(8, format_whole(s.jumlah_baris), rg) + "Item     Kembali :" +
                 RN(13, footer_amount(job.kembali, rg), rg));
    s.buffer.add(rule(39));
}

// ---- "STANDART (Template 13)", 42 columns ------------------------------

// The item area always takes the room of this many rows.
constexpr int kItemAreaRows = 8;

void header13(RenderState& s, const PrintJob& job) {
    // Has to come first: it fills s.alamat_baris, which is read below, and it is handed the buffer
    // as well, so no line should be added before it.
    pecah_array_dengan_counter(job.store.alamat_toko, 0, s.buffer, s.alamat_baris);
    s.buffer.add(job.store.nama_toko);
    s.buffer.add(s.alamat_baris[0]);
    // A second address line that reads as nothing (empty, blanks, "0") is left out.
    if (is_nonzero(s.alamat_baris[1], s.rg)) s.buffer.add(s.alamat_baris[1]);
    s.buffer.add("PEMBELI: " + job.nama_pelanggan);
    s.buffer.add("KASIR  : " + job.operator_);
    s.buffer.add("TGL    : " + L(10, job.tanggal) + "     No." + job.kode);
    s.buffer.add(rule(42, '='));
}

void item13(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(RN(3, it.qty, s.rg) + B(1) + L(3, it.satuan) + B(1) + L(15, it.nama_barang) + RN(9, it.harga, s.rg) +
                 RN(10, it.subtotal_item, s.rg));
    s.buffer.add("");
    add_row_saving(s, it);
}

void footer13(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    for (int row = s.jumlah_baris; row < kItemAreaRows; ++row) {
        s.buffer.add("");
        s.buffer.add("");
    }
    s.buffer.add("");
    s.buffer.add(rule(42));
    s.buffer.add("        Total Qty      Total :" + RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add("                      Kurang :" +
                 RN(12, footer_key_amount(job.totalpiutang, rg, "totalpiutang"), rg));
    s.buffer.add("                                ----------");
    s.buffer.add("               Total Seluruh :" + RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add("                       Bayar :" + RN(12, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add("                     Kembali :" + RN(12, footer_amount(job.kembali, rg), rg));
}

}  // namespace

// The item and footer functions of Template 13 agree on two lines per row, so neither can be
// combined with the functions of Template 12.
void add_bare_header_receipts_family(TemplateTable& table) {
    table["STANDART (Template 12)"] = TemplateLayout{header12, item12, footer12};
    table["STANDART (Template 13)"] = TemplateLayout{header13, item13, footer13};
}

}  // namespace nt
