#include "tunnel/receipt/templates/right_block_invoice_totals.h"

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/templates/invoice_terms.h"

namespace nt {

std::string disc_label(const PrintJob& job, const Regional& rg) {
    return "Disc (" + bersihkan_angka(job.disc_persen, rg) + "%) Rp.";
}

std::string ppn_line(const PrintJob& job, const Regional& rg) {
    return B(47) + R(20, "PPN Rp.") + RN(12, footer_key_amount(job.tax_rupiah, rg, "tax_rupiah"), rg);
}

std::string jumlah_part(const PrintJob& job, const Regional& rg) {
    return R(10, "Jumlah Rp.") + RN(12, footer_key_amount(job.grandtotal, rg, "grandtotal"), rg);
}

void add_gross_totals(RenderState& s, const PrintJob& job, GrossTotalsClose close) {
    const Regional& rg = s.rg;
    // The discount is what the rows' list prices leave above the amount due,
    // whatever "disc_rupiah" says; it may come out negative.
    const Amount discount = s.total_bruto - amount_of(job.grandtotal, rg, key_name("grandtotal"));
    s.buffer.add(rule(79));
    s.buffer.add(L(57, "Terbilang : ") + R(10, "Total Hrg.") + RN(12, footer_amount(s.total_bruto, rg), rg));
    s.buffer.add(L(47, amount_in_words(job, rg) + " rupiah") + R(20, disc_label(job, rg)) +
                 RN(12, footer_amount(discount, rg), rg));
    if (tax_shown(job, rg)) s.buffer.add(ppn_line(job, rg));
    s.buffer.add(B(57) + jumlah_part(job, rg));
    if (close == GrossTotalsClose::signature_rule) {
        s.buffer.add(L(57, job.footer_faktur) + R(22, "=========================="));
        s.buffer.add(L(57, job.footer_faktur2));
        s.buffer.add("");
    } else {
        s.buffer.add(L(57, job.footer_faktur) + R(10, "Tunai Rp.") + RN(12, footer_amount(job.bayar_amount, rg), rg));
        s.buffer.add(L(55, job.footer_faktur2) + R(12, "Kembali  Rp.") + RN(12, footer_amount(job.kembali, rg), rg));
        s.buffer.add(L(25, "Penerima,") + L(25, "Hormat Kami ") + R(29, "============================="));
    }
    s.buffer.add("");
}

}  // namespace nt
