// "FAKTUR7": the 79-column tax invoice with the store's and the customer's
// tax numbers and the tax base.
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

constexpr int kPageRows = 10;

void header(RenderState& s, const PrintJob& job) {
    // The term is read only when the due date is printed; a bad one fails
    // the job before any header line.
    const std::string due = job.tgljt.empty() ? "" : "Tempo s/d : " + due_date_text(job, s.rg, true);
    s.buffer.add(L(48, job.store.nama_toko) + L(31, "No. Faktur: " + job.kode));
    s.buffer.add(job.store.alamat_toko + job.store.nama_kota);
    s.buffer.add(L(48, "NPWP  : " + job.npwp3) + L(31, "Tanggal   : " + job.tanggal));
    s.buffer.add(L(48, "NPPKP : " + job.nonppkp) + L(31, "Kasir     : " + job.operator_));
    s.buffer.add("Kepada Yth---------------------FAKTUR PENJUALAN--------------------------------");
    s.buffer.add(L(48, "Nama  : " + job.nama_pelanggan) + L(31, "NPWP      : " + job.npwp));
    s.buffer.add(L(48, "Alamat: " + job.alamat_pelanggan) + L(31, due));
    s.buffer.add(rule(79, '='));
    s.buffer.add("No.: Kode/Nama Produk              :   QTY   :   HARGA   : DISKON :      JUMLAH");
    s.buffer.add(rule(79, '='));
}

void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(30, it.nama_barang) + ":" + L(9, " " + it.qty + " " + it.satuan) +
                 ":" + RN(11, it.harga, s.rg) + ":" + RN(8, it.diskon_persen, s.rg) + ":" +
                 RN(12, it.subtotal_item, s.rg));
}

void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, B(3) + ": " + B(30) + ":" + B(9) + ":" + B(11) + ":" + B(8) + ":" + B(11));
    s.buffer.add(rule(79));
    s.buffer.add(L(57, "Terbilang : ") + "Subtotal : " + RN(11, footer_key_amount(job.subtotal, rg, "subtotal"), rg));
    s.buffer.add(L(57, amount_in_words(job, rg)) + "Diskon   : " +
                 RN(11, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    s.buffer.add(B(57) + "DPP      : " + RN(11, footer_key_amount(job.totaldpp, rg, "totaldpp"), rg));
    s.buffer.add(L(57, "Penerima,                  Hormat kami") + "PPN      : " +
                 RN(11, footer_key_amount(job.tax_rupiah, rg, "tax_rupiah"), rg));
    s.buffer.add(B(57) + "Total    : " + RN(11, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(job.footer_faktur);
    s.buffer.add(job.footer_faktur2);
    s.buffer.add("");
    // The form keeps its height as on the invoices that print Disc and PPN lines.
    if (!tax_shown(job, rg)) s.buffer.add("");
    if (!discount_shown(job, rg)) s.buffer.add("");
    s.buffer.add("");
}

}  // namespace

void add_tax_invoice_family(TemplateTable& table) { table["FAKTUR7"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
