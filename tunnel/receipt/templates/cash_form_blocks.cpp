/*
 * Writes the head and the signature block of the 40-column cash form. Both functions append to the
 * job's line buffer without clearing it, so their lines follow whatever the caller has already
 * written.
 */
#include "tunnel/receipt/templates/cash_form_blocks.h"

#include "tunnel/receipt/layout.h"

namespace nt {

void add_cash_invoice_header(RenderState& s, const PrintJob& job) {
    // The title is fixed: the form says cash whatever "jt" says.
    s.buffer.add(L(19, job.store.nama_toko) + L(21, "FAKTUR PENJUALAN CASH"));
    // render_job has already put this address through process_store_address.
    s.buffer.add(job.store.alamat_toko);
    s.buffer.add("Tanggal : " + job.tanggal + "         Kepada Yth,");
    s.buffer.add("Kasir : " + job.operator_ + ", SALES : " + L(21, job.nama_sales));
    s.buffer.add("No. " + job.kode);
}

void add_cash_form_signatures(RenderState& s) {
    s.buffer.add("Dibuat Oleh,                   Penerima,");
    for (int i = 0; i < 3; ++i) s.buffer.add("");
    s.buffer.add("(          )                   (       )");
    s.buffer.add("                                Customer");
}

}  // namespace nt
