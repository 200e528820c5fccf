#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"

#include "tunnel/receipt/template_terms.h"

namespace nt {

// Has to be applied last, to a fully laid out line: the tags add 15 characters that must not count
// towards the form's width.
std::string InvoiceForm::line(std::string_view content) const {
    if (!marked) return std::string(content);
    return "<small>" + std::string(content) + "</small>";
}

// ---- Header ----------------------------------------------------------------

std::string invoice_store_name(const PrintJob& job) { return bersihkan_teks_1(job.store.nama_toko, false) + job.npwp; }

std::string invoice_store_address(const PrintJob& job) { return bersihkan_teks(job.store.alamat_toko, false, true); }

std::string invoice_city(const PrintJob& job) { return bersihkan_teks_1(job.store.nama_kota, true); }

std::string invoice_date(const PrintJob& job) { return "Tanggal : " + job.tanggal + job.tgljt; }

std::string invoice_cashier(const PrintJob& job) { return "Kasir : " + job.operator_ + ", SALES :" + job.nama_sales; }

std::string invoice_customer(const PrintJob& job) { return job.kode_pelanggan + "/" + job.nama_pelanggan; }

std::string invoice_number_line(const PrintJob& job, const InvoiceForm& form) {
    // The two widths add up to the form's width: at 69 columns the number gets 24 and the address
    // 45.
    return L(24, "No. " + job.kode) + R(form.width - 24, job.alamat_pelanggan);
}

void add_shared_invoice_header(RenderState& s, const PrintJob& job, const InvoiceForm& form,
                               std::string_view customer, const std::string& number_line) {
    // In each two-part line the right part has a fixed width and the left takes the rest, so a
    // narrower form costs only the left one. At 69 columns the store name gets 44, the date 58 and
    // the cashier 30.
    const int w = form.width;
    // Drops anything already in the buffer, so this must run before the other blocks of the job.
    s.buffer.clear();
    s.buffer.add(form.line(L(w - 25, invoice_store_name(job)) + R(25, job.judul_faktur)));
    s.buffer.add(form.line(invoice_store_address(job)));
    s.buffer.add(form.line(invoice_city(job)));
    // The literal's trailing blank falls outside the field: "Kepada Yth," ends the line.
    s.buffer.add(form.line(L(w - 11, invoice_date(job)) + R(11, "Kepada Yth, ")));
    s.buffer.add(form.line(L(w - 39, invoice_cashier(job)) + R(39, customer)));
    s.buffer.add(form.line(number_line));
    s.buffer.add(form.line(rule(w, '=')));
}

void add_column_header(RenderState& s, const InvoiceForm& form, std::string_view columns) {
    s.buffer.add(form.line(columns));
    s.buffer.add(form.line(rule(form.width, '=')));
}

// Fixed at 79 columns and never marked small. Leaving out the city removes a whole line, giving
// five lines instead of six, while leaving out the due date or the sales name only shortens the
// text of its line.
void add_right_block_header(RenderState& s, const PrintJob& job, const RightBlockHeader& h) {
    s.buffer.add(L(79 - h.title_width, h.store) + R(h.title_width, h.title));
    s.buffer.add(job.store.alamat_toko);
    if (h.city) s.buffer.add(job.store.nama_kota);
    s.buffer.add(L(68, "Tanggal : " + job.tanggal + (h.due_date ? job.tgljt : "")) + R(11, "Kepada Yth,"));
    s.buffer.add(L(40, "Kasir   : " + job.operator_ + (h.sales ? ", Sales : " + job.nama_sales : "")) +
                 R(39, job.nama_pelanggan));
    s.buffer.add(L(28, std::string(h.number_label) + job.kode) + R(51, job.alamat_pelanggan));
}

// ---- The "FAKTUR" columns --------------------------------------------------

bool is_branch_sale(const PrintJob& job) { return job.jenis == "PENJUALAN CABANG"; }

// The header, item line and filler row choose their columns by the same is_branch_sale test and
// must change together, or the colons no longer line up.
std::string_view faktur_column_header(const PrintJob& job) {
    return is_branch_sale(job)
               ? "No.: Kode/Nama Produk             :HARGA BELI:    QTY   :    HARGA  :    JUMLAH"
               : "No.: Kode/Nama Produk                        :    QTY   :    HARGA  :    JUMLAH";
}

std::string faktur_item_line(const PrintJob& job, const PrintJobItem& it, const Regional& rg) {
    const std::string quantity = L(10, " " + it.qty + " " + it.satuan);
    const std::string amounts = ":" + RN(11, it.harga, rg) + ":" + RN(10, it.subtotal_item, rg);
    if (is_branch_sale(job))
        return LN(3, it.nomor, rg) + ": " + L(29, it.kode_barang + "/" + it.nama_barang) + ":" +
               RN(10, it.harga_beli, rg) + ":" + quantity + amounts;
    return LN(3, it.nomor, rg) + ": " + L(40, it.nama_barang) + ":" + quantity + amounts;
}

std::string faktur_filler_row(const PrintJob& job) {
    // The empty form of the item line; its last field stops short.
    if (is_branch_sale(job)) return B(3) + ": " + B(29) + ":" + B(10) + ":" + B(10) + ":" + B(11) + ":" + B(5);
    return B(3) + ": " + B(40) + ":" + B(10) + ":" + B(11) + ":" + B(5);
}

// ---- Totals, signature and tail -------------------------------------------

TotalsFlags totals_flags(const PrintJob& job, const Regional& rg) {
    // The same pair must reach add_discount_and_tax and add_tail, which count on each other's
    // lines.
    return {discount_shown(job, rg), tax_shown(job, rg)};
}

void add_totals_rule(RenderState& s, const InvoiceForm& form) { s.buffer.add(form.line(rule(form.width, '-'))); }

void add_discount_and_tax(RenderState& s, const InvoiceForm& form, const PrintJob& job, TotalsFlags flags) {
    const Regional& rg = s.rg;
    const int indent = form.width - 32;
    if (flags.discount)
        s.buffer.add(form.line(B(indent) + R(20, "Disc (" + bersihkan_angka(job.disc_persen, rg) + "%) Rp.") +
                               RN(12, key_amount(job.disc_rupiah, "###,###,###.##", rg, "disc_rupiah"), rg)));
    if (flags.tax)
        s.buffer.add(form.line(B(indent) + R(20, "PPN Rp.") +
                               RN(12, key_amount(job.tax_rupiah, "###,###,###.##", rg, "tax_rupiah"), rg)));
}

std::string words_total_line(const RenderState& s, const InvoiceForm& form, const PrintJob& job) {
    return form.line(L(form.width - 22, amount_in_words(job, s.rg)) + R(10, "Jumlah Rp.") +
                     RN(12, footer_key_amount(job.grandtotal, s.rg, "grandtotal"), s.rg));
}

void add_payment_lines(RenderState& s, const InvoiceForm& form, const PrintJob& job) {
    const int text = form.width - 24;
    s.buffer.add(form.line(L(text, job.footer_faktur) + R(12, "Tunai  Rp.") +
                           RN(12, footer_amount(job.bayar_amount, s.rg), s.rg)));
    s.buffer.add(form.line(L(text, job.footer_faktur2) + R(12, "Kembali  Rp.") +
                           RN(12, footer_amount(job.kembali, s.rg), s.rg)));
}

// Writes four to six lines, depending on the flags; add_tail evens out the difference.
void add_invoice_totals(RenderState& s, const InvoiceForm& form, const PrintJob& job, TotalsFlags flags) {
    add_totals_rule(s, form);
    add_discount_and_tax(s, form, job, flags);
    s.buffer.add(words_total_line(s, form, job));
    add_payment_lines(s, form, job);
}

void add_signature(RenderState& s, const InvoiceForm& form, std::string_view names) {
    s.buffer.add(form.line(R(form.width, rule(28, '='))));
    // The names are not padded here, so the caller passes them already spaced for its form.
    s.buffer.add(form.line(names));
}

// Each discount or tax line missing from the totals is replaced by an empty line, so the footer's
// length stays the same. With tax but no discount, the totals hold one such line and one empty
// line is added here; with neither, two are added.
void add_tail(RenderState& s, TotalsFlags flags, std::initializer_list<std::string> lines) {
    if (!flags.tax) s.buffer.add("");
    if (!flags.discount) s.buffer.add("");
    for (const std::string& line : lines) s.buffer.add(line);
}

// For footers that print the two footer texts on lines of their own, not beside the payment
// amounts as add_payment_lines does.
void add_footer_texts_and_names(RenderState& s, const PrintJob& job, TotalsFlags flags, std::string_view names) {
    s.buffer.add(L(55, job.footer_faktur));
    s.buffer.add(L(55, job.footer_faktur2));
    s.buffer.add(names);
    s.buffer.add("");
    add_tail(s, flags, {"", "", "", "", end_mark()});
}

// Goes through form.line so that on a marked form the end mark carries the same tags as the other
// lines.
std::string form_end_mark(const InvoiceForm& form) { return form.line(B(form.width - 3) + "."); }

// Takes no form because it always uses kContinuousForm; the flags must be those the totals were
// printed with.
void add_faktur_signature_and_tail(RenderState& s, TotalsFlags flags) {
    add_signature(s, kContinuousForm, kFakturSignature);
    add_tail(s, flags,
             {"(          )       (         )       (        )       (       )       (       )",
              "                     AM / GM         Bag. Gudang        Sopir          Customer", "", "",
              end_mark()});
}

}  // namespace nt
