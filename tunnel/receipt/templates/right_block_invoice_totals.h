#pragma once
#include <string>

#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// Totals pieces of the invoices that print the customer block on the right.

// "Disc (" + "disc_persen" normalised + "%) Rp.", the label of their Disc lines.
std::string disc_label(const PrintJob& job, const Regional& rg);
// B(47) + R(20, "PPN Rp.") + R(12, "tax_rupiah"): the PPN line when there is tax.
std::string ppn_line(const PrintJob& job, const Regional& rg);
// R(10, "Jumlah Rp.") + R(12, "grandtotal"): the right end of the amount-due line.
std::string jumlah_part(const PrintJob& job, const Regional& rg);

// How the gross-total footer closes below its amount due.
enum class GrossTotalsClose {
    signature_rule,   // a short signature rule beside the first footer text
    cash_and_change,  // cash paid and change, then the receiver/sender line
};

// The footer that prices the sale from its rows: rule, gross total (sum of
// qty x harga), words with the discount worked out as gross total minus
// "grandtotal", PPN when there is tax, the amount due, the closing lines and
// one empty line. No filler rows before it and no tail after it, so a till
// layout can print it as it stands.
void add_gross_totals(RenderState& s, const PrintJob& job, GrossTotalsClose close);

}  // namespace nt
