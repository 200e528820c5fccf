// Till receipts for stores with their own paper: "CUSTOM NOTA" fills in a
// pre-printed form, placing each field by blanks, and "CUSTOM" prints under
// the customer header of buatheadercustom. Neither has a store header.
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

// ---- "CUSTOM NOTA", 83 to 84 columns -------------------------------------

// The form's item area holds this many rows; fewer rows are padded so the
// totals land in their printed boxes.
constexpr int kFormRows = 10;

void header_custom_nota(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    pecah_array(job.store.alamat_toko, s.buffer, s.alamat_baris);
    s.buffer.add(B(71) + job.kode);
    s.buffer.add("");
    s.buffer.add("");
    s.buffer.add(B(67) + job.store.nama_toko);
    s.buffer.add(B(67) + s.alamat_baris[0]);
    s.buffer.add(B(67) + s.alamat_baris[1]);
    // Sale date and due date ("jt" days on) share the date box.
    s.buffer.add(B(27) +
                 L(40, format_datetime(job.waktu_cetak, "dd-mm-yyyy", rg) + " " +
                           format_datetime(due_date(job, rg, true), "dd-mm-yyyy", rg)) +
                 job.store.nama_kota);
    for (int i = 0; i < 3; ++i) s.buffer.add("");
}

void item_custom_nota(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(B(6) + LN(6, it.qty, s.rg) + L(6, it.satuan) + L(34, it.nama_barang) + RN(11, it.harga, s.rg) +
                 RN(7, it.diskon_persen, s.rg) + RN(13, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void footer_custom_nota(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kFormRows, "");
    s.buffer.add("");
    s.buffer.add(RN(22, footer_key_amount(job.subtotal, rg, "subtotal"), rg) +
                 RN(22, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg) +
                 RN(20, footer_key_amount(job.tax_rupiah, rg, "tax_rupiah"), rg));
    s.buffer.add("");
    s.buffer.add(RN(84, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add("");
    s.buffer.add("");
    s.buffer.add(R(83, format_datetime(job.waktu_cetak, "dd mmmm yyyy", rg)));
}

// ---- "CUSTOM", 94 columns ------------------------------------------------

void header_custom(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    buatheadercustom(s.buffer, job.nama_pelanggan, job.telp_pelanggan, "", "");
}

void item_custom(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + B(1) + L(15, "xxx") + B(1) + L(40, it.nama_barang) + B(1) +
                 L(10, " " + it.qty + " " + it.satuan) + B(1) + RN(11, it.harga, s.rg) + B(1) +
                 RN(10, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

}  // namespace

void add_custom_receipts_family(TemplateTable& table) {
    table["CUSTOM NOTA"] = TemplateLayout{header_custom_nota, item_custom_nota, footer_custom_nota};
    // No footer: the form ends with the last row.
    table["CUSTOM"] = TemplateLayout{header_custom, item_custom, nullptr};
}

}  // namespace nt
