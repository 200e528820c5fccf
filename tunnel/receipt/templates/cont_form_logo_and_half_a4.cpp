// Form-printer invoices: "FAKTUR CONT FORM EPSON LX DENGAN LOGO" (79
// columns; the image library prints the store, date and number beside the
// logo, so the text starts with the customer) and "CONT. FORM 1/2 A4" (the
// shared invoice narrowed to 69 columns for a half-page form, every line
// marked small).
#include "tunnel/receipt/template_names.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/continuous_form_invoice_blocks.h"

namespace nt {
namespace {

// ---- The logo invoice ------------------------------------------------------------

void header_logo(RenderState& s, const PrintJob& job) {
    s.buffer.clear();
    // "jt" as the sender wrote it: this form prints the term, it never reckons with it.
    s.buffer.add("Kepada : " + L(40, job.nama_pelanggan + " / " + job.telp_pelanggan) +
                 L(30, "Tempo     : " + job.jt + " Hari"));
    s.buffer.add("Alamat : " + L(40, job.alamat_pelanggan) + L(30, "Jth Tempo : " + job.tgljt));
    s.buffer.add("Sales  : " + L(40, job.kode_sales + " / " + job.nama_sales));
    s.buffer.add(rule(79, '='));
    add_column_header(s, kContinuousForm,
                      "No.: Kode/Nama Produk                 :    QTY   :    HARGA  : DISC :    JUMLAH");
}

// The row's discount percent with its sign, or nothing when there is none.
std::string discount_percent(const PrintJobItem& it) { return it.diskon_persen.empty() ? "" : it.diskon_persen + "%"; }

void item_logo(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(33, it.kode_barang + "/" + it.nama_barang) + ":" +
                 L(10, " " + it.qty + " " + it.satuan) + ":" + RN(11, it.harga, s.rg) + ":" + R(6, discount_percent(it)) +
                 ":" + RN(10, it.subtotal_item, s.rg));
}

void footer_logo(RenderState& s, const PrintJob& job) {
    add_filler_rows(s, kInvoicePageRows, B(3) + ": " + B(33) + ":" + B(10) + ":" + B(11) + ":" + B(6) + ":" + B(5));
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_invoice_totals(s, kContinuousForm, job, flags);
    add_signature(s, kContinuousForm, "  Disiapkan Oleh,               Diterima Oleh,                   Hormat Kami   ");
    // A shorter form: one empty line, not two, before the end mark.
    add_tail(s, flags,
             {"(                )            (               )               (               )", "", end_mark()});
}

// ---- "CONT. FORM 1/2 A4" -----------------------------------------------------------

void header_half_page(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job, kHalfPageForm, job.nama_pelanggan + "(" + job.telp_pelanggan + ")",
                              invoice_number_line(job, kHalfPageForm));
    add_column_header(s, kHalfPageForm, "Kode/Nama Produk                        : QTY :    HARGA  :    JUMLAH");
}

// No row number, unit or discount: the quantity alone in five columns.
void item_half_page(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(kHalfPageForm.line(L(40, it.kode_barang + "/" + it.nama_barang) + ":" + RN(5, it.qty, s.rg) + ":" +
                                    RN(11, it.harga, s.rg) + ":" + RN(10, it.subtotal_item, s.rg)));
}

void footer_half_page(RenderState& s, const PrintJob& job) {
    const InvoiceForm& form = kHalfPageForm;
    add_filler_rows(s, kInvoicePageRows, form.line(B(40) + ":" + B(5) + ":" + B(11) + ":" + B(5)));
    const TotalsFlags flags = totals_flags(job, s.rg);
    add_invoice_totals(s, form, job, flags);
    add_signature(s, form, "  Pelanggan,                                                         ");
    add_tail(s, flags,
             {form.line("(          )                                              (       )  "), form.line(B(69)), "", "",
              form_end_mark(form)});
}

}  // namespace

void add_form_printer_invoices_family(TemplateTable& table) {
    table[std::string(kLogoTemplate)] = TemplateLayout{header_logo, item_logo, footer_logo};
    table["CONT. FORM 1/2 A4"] = TemplateLayout{header_half_page, item_half_page, footer_half_page};
}

}  // namespace nt
