#pragma once
#include <string>

#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/regional.h"
#include "tunnel/receipt/template_table.h"

namespace nt {

// Invoices whose header, item line and footer are each their own, one
// file per layout.
void add_tax_invoice(TemplateTable& table);            // "FAKTUR7"
void add_narrow_invoice(TemplateTable& table);         // "FAKTUR9"
void add_brand_column_invoice(TemplateTable& table);   // "FAKTUR11"
void add_cash_invoice(TemplateTable& table);           // "FAKTUR17"
void add_unseparated_invoice(TemplateTable& table);    // "FAKTUR19"
void add_unit_price_invoice(TemplateTable& table);     // "FAKTUR20"

// The due date the payment term gives, "dd/mm/yyyy"; "jt" is read after
// bersihkan_angka when `normalise`, else as received.
std::string due_date_text(const PrintJob& job, const Regional& rg, bool normalise);

}  // namespace nt
