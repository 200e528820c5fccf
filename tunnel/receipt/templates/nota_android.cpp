// Till receipt "NOTA ANDROID": a 79-column sale printed like an invoice,
// with a numbered item table and the gross-total footer of the cash
// invoices (words, cash paid and change), but no filler rows and no tail:
// the paper is a roll, not a form.
#include "tunnel/receipt/date_format.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"
#include "tunnel/receipt/templates/right_block_invoice_totals.h"

namespace nt {
namespace {

// "tgljt" only says whether a due date is printed; the date itself is
// counted from the printing date by "jt", which is read only then.
std::string due_text(const PrintJob& job, const Regional& rg) {
    if (job.tgljt.empty()) return "";
    return "Tempo s/d : " + format_datetime(due_date(job, rg, true), "dd/mm/yyyy", rg);
}

void header(RenderState& s, const PrintJob& job) {
    s.buffer.add(L(48, job.store.nama_toko) + R(31, "No. Faktur: " + job.kode));
    // The city follows the address's last line with nothing between them.
    s.buffer.add(job.store.alamat_toko + job.store.nama_kota);
    s.buffer.add(L(79, "Tanggal   : " + job.tanggal));
    s.buffer.add(L(79, "Kasir     : " + job.operator_));
    s.buffer.add("Kepada Yth---------------------FAKTUR PENJUALAN--------------------------------");
    // A "jt" that is not a whole number fails the job here; the lines above stay.
    s.buffer.add(L(48, "Nama  : " + job.nama_pelanggan) + R(31, due_text(job, s.rg)));
    s.buffer.add(L(79, "Alamat: " + job.alamat_pelanggan));
    s.buffer.add(rule(79, '='));
    s.buffer.add("No.: Kode/Nama Produk              :   QTY   :   HARGA   : DISKON :      JUMLAH");
    s.buffer.add(rule(79, '='));
}

void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(30, it.nama_barang) + ":" + L(9, " " + it.qty + " " + it.satuan) +
                 ":" + RN(11, it.harga, s.rg) + ":" + RN(8, it.diskon_rupiah, s.rg) + ":" +
                 RN(12, it.subtotal_item, s.rg));
    add_row_saving(s, it);
}

void footer(RenderState& s, const PrintJob& job) { add_gross_totals(s, job, GrossTotalsClose::cash_and_change); }

}  // namespace

void add_android_receipt_family(TemplateTable& table) {
    table["NOTA ANDROID"] = TemplateLayout{header, item, footer};
}

}  // namespace nt
