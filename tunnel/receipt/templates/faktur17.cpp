// "FAKTUR17": the 40-column cash invoice for a roll printer.
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/cash_form_blocks.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

constexpr int kPageRows = 10;

void header(RenderState& s, const PrintJob& job) {
    add_cash_invoice_header(s, job);
    s.buffer.add(rule(40, '='));
    s.buffer.add("QTY    : Kode/Nama Produk    :    JUMLAH");
    s.buffer.add(rule(40, '='));
}

// The fields fill the 40 columns: 7 for quantity with unit, 2 for the colon and blank, 20 for the
// name, 1 for the second colon and 10 for the amount. A changed width has to be carried over to
// the titles in header and to the filler row in footer.
void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(L(7, it.qty + " " + it.satuan) + ": " + L(20, it.nama_barang) + ":" + RN(10, it.subtotal_item, s.rg));
}

void footer(RenderState& s, const PrintJob& job) {
    // Worked out once and used for both Rp. lines, so the two figures cannot differ. Each label is
    // 28 characters wide, which leaves 12 for the number.
    const std::string total = footer_key_amount(job.grandtotal, s.rg, "grandtotal");
    add_filler_rows(s, kPageRows, "       :                     :          ");
    s.buffer.add(rule(40));
    s.buffer.add("                  Jumlah Rp." + RN(12, total, s.rg));
    s.buffer.add("");
    // Nothing outstanding is ever shown on this form.
    s.buffer.add("       Piutang Blm Bayar Rp." + R(12, "0"));
    s.buffer.add("Total Seharusnya Dibayar Rp." + RN(12, total, s.rg));
    s.buffer.add("                 =======================");
    s.buffer.add("Terima Kasih                            ");
    s.buffer.add("");
    add_cash_form_signatures(s);
}

}  // namespace

void add_cash_invoice_family(TemplateTable& table) { table["FAKTUR17"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
