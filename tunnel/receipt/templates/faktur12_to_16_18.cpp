// Continuous-form invoices "FAKTUR12" to "FAKTUR16" and "FAKTUR18": the
// shared invoice with their own header lines, columns and totals. Each
// layout writes what differs and takes the rest from the shared blocks.
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"

namespace nt {
namespace {

// Empties the buffer and starts the header with the store name and tax
// number, the title's place left empty.
void add_untitled_store_line(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    s.buffer.add(L(45, invoice_store_name(job)) + B(25));
}

// ---- "FAKTUR12": customer fields left-aligned on the right, code before the name ----

void header12(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    s.buffer.add(L(45, invoice_store_name(job)) + L(25, "FAKTUR PENJUALAN"));
    // The address on one line, its line breaks turned to "-", the title underlined.
    s.buffer.add(L(45, bersihkan_teks_1(job.store.alamat_toko, true)) + L(16, "================"));
    s.buffer.add("");
    s.buffer.add(L(45, invoice_date(job)) + L(34, job.kode_pelanggan));
    s.buffer.add(L(45, invoice_cashier(job)) + L(34, job.nama_pelanggan));
    s.buffer.add(L(45, "No. " + job.kode) + L(34, job.alamat_pelanggan));
    s.buffer.add(rule(79, '='));
    add_column_header(s, kContinuousForm, faktur_column_header(job));
}

// Whatever "jenis" is: only the column header and filler rows follow it.
void item12(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(40, it.kode_barang + " - " + it.nama_barang) + ":" +
                 L(10, " " + it.qty + " " + it.satuan) + ":" + RN(11, it.harga, s.rg) + ":" +
                 RN(10, it.subtotal_item, s.rg));
}

// The Disc line always prints; the form ends with the signature names.
void footer12(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows, faktur_filler_row(job));
    const TotalsFlags flags{true, tax_shown(job, s.rg)};
    add_totals_rule(s, kContinuousForm);
    s.buffer.add(B(28) + R(20, "QTY : " + format_general(s.total_qty, s.rg)) + R(19, "Subtotal.") +
                 RN(12, job.subtotal, s.rg));
    add_discount_and_tax(s, kContinuousForm, job, flags);
    s.buffer.add(words_total_line(s, kContinuousForm, job));
    add_payment_lines(s, kContinuousForm, job);
    add_signature(s, kContinuousForm, kFakturSignature);
}

// ---- "FAKTUR13": thirteen rows, date and customer on the right ------------------

constexpr int kFaktur13PageRows = 13;

void header13(RenderState& s, const PrintJob& job) {
    add_untitled_store_line(s, job);
    s.buffer.add(invoice_store_address(job));
    s.buffer.add(invoice_city(job));
    s.buffer.add(B(40) + L(39, "     Tanggal    : " + job.tanggal));
    s.buffer.add(B(40) + L(39, "     Customer   : " + job.nama_pelanggan));
    s.buffer.add(L(40, "Faktur : " + job.kode) + L(39, "     No. HP     : " + job.telp_pelanggan));
    s.buffer.add(rule(79, '='));
    // The column header stays put while the item lines follow "jenis".
    add_column_header(s, kContinuousForm,
                      "No.: Nama Barang                             :    QTY   :    HARGA  :    JUMLAH");
}

void item13(RenderState& s, const PrintJob& job, const PrintJobItem& it) {
    s.buffer.add(faktur_item_line(job, it, s.rg));
}

// No amount in words and no payment amounts; signatures of the customer and the shop.
void footer13(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kFaktur13PageRows, faktur_filler_row(job));
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_totals_rule(s, kContinuousForm);
    add_discount_and_tax(s, kContinuousForm, job, flags);
    s.buffer.add(L(57, job.footer_faktur) + R(10, "Total. ") +
                 RN(12, footer_key_amount(job.grandtotal, s.rg, "grandtotal"), s.rg));
    s.buffer.add(job.footer_faktur2);
    s.buffer.add("");
    s.buffer.add(B(79));
    s.buffer.add("Penerima,                                                           Hormat Kami");
}

// ---- "FAKTUR14": quantity in base units, price per unit ------------------------

void header14(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm,
                      "No.: Banyaknya    : Kode/Nama Produk                    :    HARGA  :    JUMLAH");
}

// The quantity sold and, for a unit other than the base unit, what it comes
// to in base units ("2 BOX/24 BOX"); both sides carry the same unit word.
std::string qty_konversi(const PrintJobItem& it, const Regional& rg) {
    const Amount k = row_amount_of(it, it.konversi, rg, "konversi");
    const Amount q = row_amount_of(it, it.qty, rg, "qty");
    const std::string converted = format_general(q * k, rg);
    if (k == Amount::from_int(1)) return converted + " " + it.satuan;
    return it.qty + " " + it.satuan + "/" + converted + " " + it.satuan;
}

void item14(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    const std::string harga_satuan = format_mask(net_unit_price(it, s.rg), "###,###,###.###", s.rg);
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(13, qty_konversi(it, s.rg)) + ": " + L(36, it.nama_barang) + ":" +
                 RN(11, harga_satuan, s.rg) + ":" + RN(10, it.subtotal_item, s.rg));
}

void footer14(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows,
                    "   :              :                                     :           :          ");
    add_invoice_totals(s, kContinuousForm, job, totals_flags(job, s.rg));
    add_signature(s, kContinuousForm, kFakturSignature);
}

// ---- "FAKTUR15": a KET column, payment texts without amounts --------------------

void header15(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm,
                      "No.: Kode/Nama Produk               :   KET     :   QTY :    HARGA  :    JUMLAH");
}

void item15(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(31, it.nama_barang) + ":" + L(11, it.keterangan_item) + ":" +
                 LN(7, it.qty, s.rg) + ":" + RN(11, it.harga, s.rg) + ":" + RN(10, it.subtotal_item, s.rg));
}

void footer15(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows,
                    "   :                                :           :       :           :          ");
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_totals_rule(s, kContinuousForm);
    add_discount_and_tax(s, kContinuousForm, job, flags);
    s.buffer.add(words_total_line(s, kContinuousForm, job));
    add_footer_texts_and_names(s, job, flags, "              Penerima,         Gudang,        Hormat kami, ");
}

// ---- "FAKTUR16": purchase price beside the selling price -------------------------

void header16(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm,
                      "No.: Kode/Nama Produk             :HRG. BELI :    QTY   :    HARGA  :    JUMLAH");
}

void item16(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(29, it.nama_barang) + ":" + RN(10, it.harga_beli, s.rg) + ":" +
                 L(10, " " + it.qty + " " + it.satuan) + ":" + RN(11, it.harga, s.rg) + ":" +
                 RN(10, it.subtotal_item, s.rg));
}

void footer16(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows,
                    "   :                              :          :          :           :          ");
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_invoice_totals(s, kContinuousForm, job, flags);
    add_faktur_signature_and_tail(s, flags);
}

// ---- "FAKTUR18": quantity first, shipping in the totals --------------------------

void header18(RenderState& s, const PrintJob& job) {
    add_untitled_store_line(s, job);
    s.buffer.add(invoice_store_address(job));
    s.buffer.add(L(59, invoice_city(job)) + L(20, "Tanggal : " + job.tanggal));
    s.buffer.add("                                FAKTUR PENJUALAN");
    s.buffer.add(L(59, "Faktur : " + job.kode) + L(20, "Kepada Yth."));
    s.buffer.add(L(59, "Beli Via : " + job.cagen) + L(20, job.nama_pelanggan));
    s.buffer.add(L(59, "Kasir : " + job.operator_) + L(20, job.alamat_pelanggan));
    s.buffer.add(rule(79, '='));
    add_column_header(s, kContinuousForm,
                      "QTY :                    NAMA BARANG                    :  HARGA   :   TOTAL   ");
}

void item18(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(4, it.qty, s.rg) + ":" + L(51, it.nama_barang) + ":" + RN(10, it.harga, s.rg) + ":" +
                 RN(11, it.subtotal_item, s.rg));
}

// Subtotal, discount, shipping and total, then the signatures and the
// shipping service; no words, no payment lines, no end mark.
void footer18(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kInvoicePageRows,
                    "    :                                                   :          :           ");
    add_totals_rule(s, kContinuousForm);
    s.buffer.add(L(53, job.footer_faktur) + R(15, "Sub Total Rp.") +
                 RN(11, footer_key_amount(job.subtotal, rg, "subtotal"), rg));
    s.buffer.add(L(53, job.footer_faktur2) + R(15, "Diskon Rp.") +
                 RN(11, footer_key_amount(job.disc_rupiah, rg, "disc_rupiah"), rg));
    s.buffer.add(B(53) + R(15, "Biaya Kirim Rp.") + RN(11, footer_key_amount(job.ongkoskirim, rg, "ongkoskirim"), rg));
    s.buffer.add(B(53) + R(15, "Total Rp.") +
                 RN(11, footer_key_amount(job.totalsetelahongkir, rg, "totalsetelahongkir"), rg));
    s.buffer.add("         Customer           Hormat Kami              ==========================");
    s.buffer.add("                                                     Kirim Via : " + job.jasakirim);
    for (int i = 0; i < 5; ++i) s.buffer.add("");
}

}  // namespace

void add_shared_invoice_variants_family(TemplateTable& table) {
    table["FAKTUR12"] = TemplateLayout{header12, item12, footer12};
    table["FAKTUR13"] = TemplateLayout{header13, item13, footer13};
    table["FAKTUR14"] = TemplateLayout{header14, item14, footer14};
    table["FAKTUR15"] = TemplateLayout{header15, item15, footer15};
    table["FAKTUR16"] = TemplateLayout{header16, item16, footer16};
    table["FAKTUR18"] = TemplateLayout{header18, item18, footer18};
}

}  // namespace nt
