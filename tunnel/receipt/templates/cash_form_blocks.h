#pragma once
// The blocks of the 40-column cash form, which the cash invoice and a
// delivery note print alike.
#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// The five lines that head the 40-column cash invoice "FAKTUR17"; the
// 40-column delivery note "SURAT JALAN4" prints the same lines, fixed cash
// title included, above its own column header.
void add_cash_invoice_header(RenderState& s, const PrintJob& job);
// The signatures both 40-column forms end with: "Dibuat Oleh," and
// "Penerima,", three empty lines, the brackets and "Customer".
void add_cash_form_signatures(RenderState& s);

}  // namespace nt
