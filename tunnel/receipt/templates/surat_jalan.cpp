// Delivery notes "SURAT JALAN" to "SURAT JALAN5": what goes to the customer
// with the goods, quantities and units without prices. The item area is
// padded to the form's rows so the footer lands on its place.
#include "tunnel/receipt/date_format.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/cash_form_blocks.h"
#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

// ---- "SURAT JALAN", 79 columns -----------------------------------------

void header_sj(RenderState& s, const PrintJob& job) {
    // The header starts from an empty buffer, so it has to run before the first item; run later it
    // would wipe the rows already added.
    s.buffer.clear();
    // Two fields share a line and their widths add up to the form: 63 + 16 = 79 here, then 68 +
    // 11, 40 + 39 and 18 + 61. Widening one means narrowing its neighbour by as much.
    s.buffer.add(L(63, job.store.nama_toko + job.npwp) + R(16, "SURAT JALAN"));
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add(job.store.nama_kota);
    s.buffer.add(L(68, "Tanggal : " + job.tanggal + job.tgljt) + R(11, "Kepada Yth,"));
    s.buffer.add(L(40, "Kasir : " + job.operator_ + ", SALES :" + job.nama_sales) + R(39, job.nama_pelanggan));
    s.buffer.add(L(18, "No. " + job.kode) + R(61, job.alamat_pelanggan));
    s.buffer.add(rule(79, '='));
    s.buffer.add("No.: Kode/Nama Produk                                           QTY :    SATUAN");
    s.buffer.add(rule(79, '='));
}

void item_sj(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(56, it.nama_barang) + ":" + RN(6, it.qty, s.rg) + ":" +
                 R(10, it.satuan));
}

void footer_sj(RenderState& s, const PrintJob& job) {
    // An empty item row with its colons where item_sj puts them: 3 + 2 + 56 + 1 + 6 + 1 + 10 = 79
    // columns. It has to follow the last item and precede the rule, or the padding would land
    // below the total.
    add_filler_rows(s, 10, B(3) + ": " + B(56) + ":" + B(6) + ":" + B(10));
    s.buffer.add(rule(79));
    // total_qty is read as it stands in the state, so every item must be counted before the footer
    // runs.
    s.buffer.add(L(49, job.footer_faktur) + R(17, "Total Qty.") + RN(12, footer_amount(s.total_qty, s.rg), s.rg));
    s.buffer.add(L(49, job.footer_faktur2));
    s.buffer.add("");
    add_signature(s, kContinuousForm, kFakturSignature);
    for (int i = 0; i < 4; ++i) s.buffer.add("");
    s.buffer.add("(          )       (         )       (        )       (       )       (       )");
    s.buffer.add("                     AM / GM         Bag. Gudang        Sopir          Customer");
    s.buffer.add("");
}

// ---- "SURAT JALAN2", 79 columns, quantity first ------------------------

void header_sj2(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    s.buffer.add(rata_tengah("SURAT JALAN", 79, " "));
    s.buffer.add("");
    s.buffer.add(L(52, job.store.nama_toko + job.npwp) + R(27, "Kepada yth,"));
    // The first two entries of alamat_baris are read here but not filled, so the address must
    // already be split when this header runs.
    s.buffer.add(L(52, s.alamat_baris[0]) + R(27, job.nama_pelanggan));
    // One column wider than the form: the customer address runs to column 80.
    s.buffer.add(L(52, s.alamat_baris[1]) + R(28, job.alamat_pelanggan));
    s.buffer.add(L(68, "Tanggal : " + job.tanggal + job.tgljt));
    s.buffer.add(L(40, "Kasir : " + job.operator_));
    s.buffer.add(L(18, "No. " + job.kode));
    s.buffer.add(rule(79, '='));
    s.buffer.add("         QTY : SATUAN     : KODE/NAMA PRODUK                                   ");
    s.buffer.add(rule(79, '='));
}

void item_sj2(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    // 12 + 3 + 10 + 3 + 51 = 79 columns, with the colons in columns 14 and 27. Product code and
    // name share the last 51.
    s.buffer.add(RN(12, it.qty, s.rg) + " : " + L(10, it.satuan) + " : " + L(51, it.kode_barang + "/" + it.nama_barang));
}

void footer_sj2(RenderState& s, const PrintJob&) {
    // The blanks around the colons are counted into the fields here: 13 blanks and a colon, 12
    // blanks and a colon reach columns 14 and 27 as in item_sj2. A change to one needs the same
    // change to the other.
    add_filler_rows(s, 10, B(13) + ":" + B(12) + ":" + B(52));
    s.buffer.add(rule(79));
    // The total shares the 12 columns of the quantity field with its label, which takes 6 of them.
    s.buffer.add(R(12, "Total " + format_general(s.total_qty, s.rg)) + R(67, "** Terima Kasih ** "));
    for (int i = 0; i < 3; ++i) s.buffer.add("");
    s.buffer.add(L(20, "Penerima,") + R(59, "Hormat Kami,"));
}

// ---- "SURAT JALAN3", 79 columns, on the invoice's header and totals ---

void header_sj3(RenderState& s, const PrintJob& job) {
    // The buffer is not cleared here; the column titles go below whatever the shared header leaves
    // in it.
    add_shared_invoice_header(s, job);
    add_column_header(s, kContinuousForm,
                      "No.: Kode/Nama Produk                          :   SATUAN  :   KET     :   QTY ");
}

void item_sj3(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(42, it.nama_barang) + ":" + L(11, it.satuan) + ":" +
                 L(11, it.keterangan_item) + ":" + RN(7, it.qty, s.rg));
}

void footer_sj3(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    // The row count is the invoice's shared constant, not a number of this layout, so changing it
    // moves this footer too.
    add_filler_rows(s, kInvoicePageRows, B(3) + ":" + B(43) + ":" + B(11) + ":" + B(11) + ":" + B(7));
    // Worked out once and handed to both the discount block and the footer texts, so the two go by
    // the same flags.
    const TotalsFlags flags = totals_flags(job, rg);
    add_totals_rule(s, kContinuousForm);
    add_discount_and_tax(s, kContinuousForm, job, flags);
    // The grand total in words beside the quantity total.
    s.buffer.add(L(57, amount_in_words(job, rg)) + R(10, "Total ") +
                 RN(12, format_mask(s.total_qty, "###,###,###.##", rg), rg));
    add_footer_texts_and_names(s, job, flags, "              Penerima,                        Hormat kami, ");
}

// ---- "SURAT JALAN4", 40 columns, under the cash invoice's header ---------

void header_sj4(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    // The cash invoice's lines as they stand, its "FAKTUR PENJUALAN CASH" title included.
    add_cash_invoice_header(s, job);
    s.buffer.add(rule(40, '='));
    s.buffer.add("No.: Kode/Nama Produk       :QTY :SATUAN");
    s.buffer.add(rule(40, '='));
}

void item_sj4(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    // 3 + 2 + 23 + 1 + 4 + 1 + 6 = 40 columns.
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(23, it.nama_barang) + ":" + LN(4, it.qty, s.rg) + ":" +
                 R(6, it.satuan));
}

void footer_sj4(RenderState& s, const PrintJob&) {
    // The blank after the number's colon is counted into the name here: 3 + 1 + 24 equals the 3 +
    // 2 + 23 of item_sj4, so the next colon stays in column 29.
    add_filler_rows(s, 10, B(3) + ":" + B(24) + ":" + B(4) + ":" + B(6));
    s.buffer.add(rule(40));
    s.buffer.add("                total QTY   " + RN(12, footer_amount(s.total_qty, s.rg), s.rg));
    s.buffer.add("");
    s.buffer.add("Terima Kasih                            ");
    s.buffer.add("");
    s.buffer.add("                 =======================");
    add_cash_form_signatures(s);
}

// ---- "SURAT JALAN5", 72 columns, 16 rows -------------------------------

// "tgljt" only says whether a due date is printed; the date itself is
// counted from the printing date by "jt".
std::string due_date_sj5(const PrintJob& job, const Regional& rg) {
    // Without a due date the JT field of the header is left blank but keeps its width.
    if (job.tgljt.empty()) return "";
    return format_datetime(due_date(job, rg, true), "dd/mm/yyyy", rg);
}

void header_sj5(RenderState& s, const PrintJob& job) {
    const std::string due = due_date_sj5(job, s.rg);
    // Splitting the address empties the buffer as well.
    pecah_array_alamat_toko(job.store.alamat_toko, s.buffer, s.alamat_potong);
    s.buffer.add(L(37, job.store.nama_toko) + R(35, "SURAT JALAN"));
    // Only the first piece is printed. The split above fills it, so it must stay ahead of this
    // line.
    s.buffer.add(L(72, s.alamat_potong[0]));
    s.buffer.add(L(37, job.store.nama_kota) + R(35, "Kepada Yth,"));
    s.buffer.add(B(37) + R(35, job.nama_pelanggan));
    s.buffer.add(L(37, "TGL   : " + job.tanggal) + R(35, job.alamat_pelanggan));
    // 8 + 15 + 6 + 10 + 33 = 72, labels included. A date such as 05/03/2024 fills its 10 columns
    // exactly.
    s.buffer.add("Kasir : " + L(15, job.operator_) + "JT  : " + L(10, due) + R(33, "No.TRX : " + job.kode));
    s.buffer.add(rule(72, '='));
    s.buffer.add("No.| Kode/Nama Produk                                  | QTY  |   SATUAN");
    s.buffer.add(rule(72, '='));
}

void item_sj5(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    // 5 + 51 + 7 + 9 = 72. The fields have no separators between them; the number's 5 columns
    // cover the title's "No.| ", so the name starts under its own title.
    s.buffer.add(LN(5, it.nomor, s.rg) + L(51, it.nama_barang) + LN(7, it.qty, s.rg) + R(9, it.satuan));
}

void footer_sj5(RenderState& s, const PrintJob&) {
    // The item rows have no separators to continue, so an empty line is enough as filler.
    add_filler_rows(s, 16, "");
    s.buffer.add(rule(72));
    s.buffer.add("     Penerima                     Hormat kami             Total Qty." +
                 RN(4, format_general(s.total_qty, s.rg), s.rg));
    for (int i = 0; i < 3; ++i) s.buffer.add(B(72));
}

}  // namespace

// Header and footer functions have the same signature, so swapping them in a TemplateLayout would
// still compile: keep the order header, item, footer. An entry already under one of these names is
// replaced.
void add_delivery_notes_family(TemplateTable& table) {
    table["SURAT JALAN"] = TemplateLayout{header_sj, item_sj, footer_sj};
    table["SURAT JALAN2"] = TemplateLayout{header_sj2, item_sj2, footer_sj2};
    table["SURAT JALAN3"] = TemplateLayout{header_sj3, item_sj3, footer_sj3};
    table["SURAT JALAN4"] = TemplateLayout{header_sj4, item_sj4, footer_sj4};
    table["SURAT JALAN5"] = TemplateLayout{header_sj5, item_sj5, footer_sj5};
}

}  // namespace nt
