#pragma once
// The blocks the continuous-form invoices share: the store and customer
// header, the filler rows that pad the item area, and the totals with their
// signature lines and the tail that keeps the form's height. Each invoice
// family prints them whole or in part, on the full 79-column form or on the
// narrowed, marked half-page form. Beside them, the header of the invoices
// that print the customer block on the right.
#include <initializer_list>
#include <string>
#include <string_view>

#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {

// The form a block prints on: its width, and whether each line carries the
// "<small>" ... "</small>" markers (plain empty lines never do).
struct InvoiceForm {
    int width;
    bool marked;
    std::string line(std::string_view content) const;
};
inline constexpr InvoiceForm kContinuousForm{79, false};
inline constexpr InvoiceForm kHalfPageForm{69, true};

// Item lines the printed form holds between the column header and the totals.
inline constexpr int kInvoicePageRows = 10;

// ---- Header ----------------------------------------------------------------

// The store name without its leading blanks, with "npwp" right after it.
std::string invoice_store_name(const PrintJob& job);
// The store address as one buffer entry: leading blanks dropped; a one-line
// address gets a line end, which leaves an empty line under it.
std::string invoice_store_address(const PrintJob& job);
// The city on one line: leading blanks dropped, line breaks removed.
std::string invoice_city(const PrintJob& job);
// "Tanggal : " + "tanggal" + "tgljt" (the due date follows with no blank).
std::string invoice_date(const PrintJob& job);
// "Kasir : " + "operator" + ", SALES :" + "nama_sales".
std::string invoice_cashier(const PrintJob& job);
// Right of line 5: "kode_pelanggan" + "/" + "nama_pelanggan".
std::string invoice_customer(const PrintJob& job);
// Line 6 of the shared header: the invoice number and the customer address.
std::string invoice_number_line(const PrintJob& job, const InvoiceForm& form = kContinuousForm);

// Empties the buffer and writes the seven shared header lines: store and
// invoice title, address, city, date, cashier with `customer`,
// `number_line`, and the "=" rule.
void add_shared_invoice_header(RenderState& s, const PrintJob& job, const InvoiceForm& form,
                               std::string_view customer, const std::string& number_line);
inline void add_shared_invoice_header(RenderState& s, const PrintJob& job, const std::string& number_line) {
    add_shared_invoice_header(s, job, kContinuousForm, invoice_customer(job), number_line);
}
inline void add_shared_invoice_header(RenderState& s, const PrintJob& job) {
    add_shared_invoice_header(s, job, invoice_number_line(job));
}
// The column header line followed by the "=" rule.
void add_column_header(RenderState& s, const InvoiceForm& form, std::string_view columns);

// What the headers of the right-block invoices "FAKTUR2", "FAKTUR3",
// "FAKTUR4", "FAKTUR5" and "FAKTUR8" differ in.
struct RightBlockHeader {
    std::string store;              // left of the first line
    std::string_view title;         // right-aligned at the right edge of the first line
    int title_width;
    bool city;                      // the city on its own line under the address
    bool due_date;                  // "tgljt" right after the date
    bool sales;                     // ", Sales : " and "nama_sales" after the cashier
    std::string_view number_label;  // before the invoice number
};
// Their store, date, cashier and number lines on the 79-column form: the
// store and title, the address, the city when asked for, then the date, the
// cashier and the number, beside "Kepada Yth,", the customer's name and
// address right-aligned at the right edge. The buffer is not emptied.
void add_right_block_header(RenderState& s, const PrintJob& job, const RightBlockHeader& h);

// ---- The "FAKTUR" columns, chosen by "jenis" -------------------------------

// "jenis" is exactly "PENJUALAN CABANG": a sale to a branch, whose lines show
// the purchase price too.
bool is_branch_sale(const PrintJob& job);
std::string_view faktur_column_header(const PrintJob& job);
std::string faktur_item_line(const PrintJob& job, const PrintJobItem& it, const Regional& rg);
std::string faktur_filler_row(const PrintJob& job);

// ---- Totals, signature and tail -------------------------------------------

// Which of the Disc and PPN lines the totals print; the tail makes up for
// each one left out with an empty line.
struct TotalsFlags {
    bool discount;
    bool tax;
};
TotalsFlags totals_flags(const PrintJob& job, const Regional& rg);

// The "-" rule that opens the totals.
void add_totals_rule(RenderState& s, const InvoiceForm& form);
// The Disc line when flags.discount, then the PPN line when flags.tax.
void add_discount_and_tax(RenderState& s, const InvoiceForm& form, const PrintJob& job, TotalsFlags flags);
// The amount in words beside "Jumlah Rp." and the grand total.
std::string words_total_line(const RenderState& s, const InvoiceForm& form, const PrintJob& job);
// "footer_faktur" beside the amount paid, "footer_faktur2" beside the change.
void add_payment_lines(RenderState& s, const InvoiceForm& form, const PrintJob& job);
// The totals of "FAKTUR": rule, Disc, PPN, the words line, the payment lines.
void add_invoice_totals(RenderState& s, const InvoiceForm& form, const PrintJob& job, TotalsFlags flags);

// The signature rule over the right of the form, then the names line.
void add_signature(RenderState& s, const InvoiceForm& form, std::string_view names);
// The tail: an empty line for a PPN line left out, one for a Disc line left
// out, then `lines` (which end with the form's end mark).
void add_tail(RenderState& s, TotalsFlags flags, std::initializer_list<std::string> lines);
// How the forms without payment lines close: "footer_faktur" and
// "footer_faktur2", the signature names, an empty line and the tail.
void add_footer_texts_and_names(RenderState& s, const PrintJob& job, TotalsFlags flags, std::string_view names);
// The end mark of a form: a dot three columns before its right edge.
std::string form_end_mark(const InvoiceForm& form);

inline constexpr std::string_view kFakturSignature =
    "Dibuat Oleh,       Menyetujui,       Pemeriksa,       Pengirim,       Penerima,";
// The signature and tail of "FAKTUR": brackets for the five signatures, the
// roles under them, two empty lines and the end mark.
void add_faktur_signature_and_tail(RenderState& s, TotalsFlags flags);

}  // namespace nt
