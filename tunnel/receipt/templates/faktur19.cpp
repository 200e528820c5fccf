// "FAKTUR19": the 72-column invoice whose item lines have no column
// separators, with the shipping cost added to the total.
#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

constexpr int kPageRows = 16;

void header(RenderState& s, const PrintJob& job) {
    // The splitter empties the buffer, so it runs before the first line.
    pecah_array_alamat_toko(job.store.alamat_toko, s.buffer, s.alamat_potong);
    // A cash sale has no due-date line; "jt" is read only for a printed date.
    const std::string due = !job.tunai && !job.tgljt.empty() ? due_date_text(job, s.rg, true) : "";
    s.buffer.add(L(37, job.store.nama_toko) + R(35, job.tanggal));
    s.buffer.add(L(72, s.alamat_potong[0]));
    s.buffer.add(L(37, job.store.nama_kota) + R(35, "Kepada Yth,"));
    s.buffer.add(L(37, "Kasir   : " + job.operator_) + R(35, job.nama_pelanggan));
    s.buffer.add(L(37, "No. Trx : " + job.kode) + R(35, job.alamat_pelanggan));
    if (!job.tunai) s.buffer.add(L(37, "TGL JT  : " + due));
    s.buffer.add(rule(72, '='));
    s.buffer.add("QTY  SAT | Kode/Nama Barang                      |   HARGA   |  SUBTOTAL");
    s.buffer.add(rule(72, '='));
}

void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(5, it.qty, s.rg) + L(6, it.satuan) + L(39, it.nama_barang) + RN(11, it.harga, s.rg) +
                 RN(11, it.subtotal_item, s.rg));
}

void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, "");
    s.buffer.add(rule(72));
    s.buffer.add("     Hormat kami              Penerima             jumlah :" +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add("                                                   Diskon :" +
                 RN(13, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    const Amount shipping = amount_of(job.ongkoskirim, rg, key_name("ongkoskirim"));
    s.buffer.add("                                              Biaya kirim :" + RN(13, footer_amount(shipping, rg), rg));
    const Amount total = amount_of(job.grandtotal, rg, key_name("grandtotal")) + shipping;
    s.buffer.add("                                                    Total :" + RN(13, footer_amount(total, rg), rg));
}

}  // namespace

void add_unseparated_invoice_family(TemplateTable& table) { table["FAKTUR19"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
