// "FAKTUR20": the 79-column invoice that prints each row's unit price as
// its line total divided by its quantity.
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {
namespace {

constexpr int kPageRows = 12;

// The address is only read here, so the first entry of s.alamat_baris must be in place before this
// runs. Each two-part line takes 56 columns on the left and 23 on the right, matching the 79 of
// the rules.
void header(RenderState& s, const PrintJob& job) {
    s.buffer.add(L(56, job.store.nama_toko) + L(23, "Tanggal    : " + job.tanggal));
    s.buffer.add(L(56, s.alamat_baris[0]) + L(23, "Kepada Yth,"));
    s.buffer.add(L(56, "No. Nota : " + job.kode) + L(23, job.nama_pelanggan));
    s.buffer.add(L(56, "Sales    : " + job.nama_sales) + L(23, job.alamat_pelanggan));
    s.buffer.add(rule(79, '='));
    s.buffer.add("No.: Nama Barang                            :QTY  :SAT   : HARGA  :      JUMLAH");
    s.buffer.add(rule(79, '='));
}

void item(RenderState& s, const PrintJob&, const PrintJobItem& it) {
    // A row of 4 units with a line total of 10000 gives 2500 here, whatever it.harga holds. The
    // mask turns the price into text first, so the 8 columns below must also hold its separators
    // and decimals.
    const std::string harga_satuan = format_mask(net_unit_price(it, s.rg), "#,###.##", s.rg);
    s.buffer.add(LN(3, it.nomor, s.rg) + ": " + L(39, it.nama_barang) + ":" + RN(5, it.qty, s.rg) + ":" +
                 L(5, it.satuan) + " :" + RN(8, harga_satuan, s.rg) + ":" + RN(12, it.subtotal_item, s.rg));
}

// With s.jumlah_baris at 9, three filler rows follow; at 12 or more there are none and the totals
// move down. The 12 blanks between the filler's second and third colons cover quantity, its colon,
// the unit and one blank (5 + 1 + 5 + 1).
void footer(RenderState& s, const PrintJob& job) {
    const Regional& rg = s.rg;
    // The form's empty row has no colon between quantity and unit.
    add_filler_rows(s, kPageRows, "   :                                        :            :        :            ");
    s.buffer.add(rule(79));
    s.buffer.add(L(50, job.footer_faktur) + "           Total." +
                 RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg));
    s.buffer.add(L(50, job.footer_faktur2) + B(29));
    s.buffer.add(B(79));
    s.buffer.add("Penerima,                                                           Hormat Kami");
    s.buffer.add(B(79));
    s.buffer.add(B(79));
    s.buffer.add("(       )                                                           (         )");
    for (int i = 0; i < 6; ++i) s.buffer.add("");
}

}  // namespace

void add_unit_price_invoice_family(TemplateTable& table) { table["FAKTUR20"] = TemplateLayout{header, item, footer}; }

}  // namespace nt
