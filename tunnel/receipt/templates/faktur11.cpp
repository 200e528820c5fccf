// "FAKTUR11": the 79-column invoice with a brand column and the customer
// address in three lines.
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

// Builds a 79-column invoice on the render state's line buffer and registers its three steps under
// one table key. The header puts the store and invoice details on the left and the customer on the
// right, each item adds one row, and the footer pads the item area to this row count before the
// totals and sign-off titles. Padding has to come first, or short invoices would print their
// totals higher up.
constexpr int kPageRows = 10;

void header(RenderState& s, const PrintJob& job) {
    // The splitter empties the buffer, so it runs before the first line.
    AddressSlots alamat;
    // A splitter error is thrown again under the job key, so the message names the field that
    // failed.
    try {
        pecah_array(job.alamat_pelanggan, s.buffer, alamat);
    } catch (const JobError&) {
        throw JobError(key_name("alamat_pelanggan") + " has more than 16 lines");
    }
    // The term is taken as sent: an empty "jt" is no number of days here.
    const std::string due = due_date_text(job, s.rg, false);
    s.buffer.add(L(44, job.store.nama_toko) + L(35, "Kepada Yth."));
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add(L(24, job.store.nama_kota) + L(20, "FAKTUR PENJUALAN") + L(35, job.nama_pelanggan));
    // Only the first three slots are printed; a fourth address line is split off but does not
    // appear.
    s.buffer.add(B(44) + L(35, alamat[0]));
    s.buffer.add(L(44, "NO. FAKTUR : " + job.kode) + L(35, alamat[1]));
    s.buffer.add(L(44, "TANGGAL    : " + job.tanggal) + L(35, alamat[2]));
    s.buffer.add(L(44, "PEMBAYARAN : " + job.cara_bayar) + L(35, job.telp_pelanggan));
    s.buffer.add(L(44, "OPERATOR   : " + job.operator_ + "   JTH TEMPO " + due) + L(35, job.kota_pelanggan));
    s.buffer.add(rule(79, '='));
    s.buffer.add("NAMA BARANG                    : MEREK      :  QTY  :     HARGA  :      JUMLAH ");
    s.buffer.add(rule(79, '='));
}

void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(L(31, it.nama_barang) + ": " + L(11, it.merek) + ": " + R(5, it.qty + it.satuan) + " :" +
                 RN(11, it.harga, s.rg) + " :" + RN(12, it.subtotal_item, s.rg) + " ");
}

void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, "");
    s.buffer.add(rule(79, '='));
    s.buffer.add("TERBILANG :                                            JUMLAH Rp :" +
                 RN(13, footer_key_amount(job.subtotal, rg, "subtotal"), rg));
    s.buffer.add(L(57, amount_in_words(job, rg)) + " DISKON :" +
                 RN(13, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    s.buffer.add("                                                    JUMLAH TOTAL :" +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add("");
    s.buffer.add("PELANGGAN              DIPERIKSA OLEH             JUMLAH COLI");
    for (int i = 0; i < 4; ++i) s.buffer.add("");
    s.buffer.add(job.footer);
}

}  // namespace

void add_brand_column_invoice_family(TemplateTable& table) { table["FAKTUR11"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
