// "FAKTUR9": the 61-column invoice with the customer on the right.
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

constexpr int kPageRows = 10;

// The store's two lines go in at their own length; only the customer's lines are set against the
// right edge at column 61.
void header(RenderState& s, const PrintJob& job) {
    s.buffer.add(job.store.nama_toko);
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add(R(61, "Kepada Yth : " + job.nama_pelanggan));
    s.buffer.add(R(61, job.alamat_pelanggan));
    s.buffer.add(rule(61, '='));
    s.buffer.add("NO.:  QTY  : NAMA BARANG           :    HARGA  :       JUMLAH");
    s.buffer.add(rule(61, '='));
}

// Widths of 3, 7, 23, 11 and 13 with four colons make 61. The filler row in footer repeats them so
// that the colons run on below the last item; change both together.
void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    s.buffer.add(LN(3, it.nomor, s.rg) + ":" + LN(7, it.qty, s.rg) + ":" + L(23, it.nama_barang) + ":" +
                 RN(11, it.harga, s.rg) + ":" + RN(13, it.subtotal_item, s.rg));
}

void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    add_filler_rows(s, kPageRows, B(3) + ":" + B(7) + ":" + B(23) + ":" + B(11) + ":" + B(13));
    s.buffer.add(rule(61));
    // The grand total is text in the job and is read under its key name, while paid and change are
    // amounts already and go straight to formatting. All three labels are 48 characters wide, so
    // the numbers fill the last 13 columns, below JUMLAH.
    s.buffer.add("                                         Total.:" +
                 RN(13, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    // Paid and change as the job's amounts, as on the other invoices' cash lines.
    s.buffer.add("                                         Tunai.:" + RN(13, footer_amount(job.bayar_amount, rg), rg));
    s.buffer.add("                                       Kembali.:" + RN(13, footer_amount(job.kembali, rg), rg));
    s.buffer.add("");
    s.buffer.add("");
    s.buffer.add("        Penerima");
    for (int i = 0; i < 7; ++i) s.buffer.add("");
}

}  // namespace

void add_narrow_invoice_family(TemplateTable& table) { table["FAKTUR9"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
