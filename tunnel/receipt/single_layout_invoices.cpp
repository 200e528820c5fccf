/*
 * Formats an invoice's due date from its payment term and registers the six single-layout invoices
 * by handing the same table to each of their add functions.
 */
#include "tunnel/receipt/single_layout_invoices.h"

#include "tunnel/receipt/invoice_terms.h"

namespace nt {

std::string due_date_text(const PrintJob& job, const Regional& rg, bool normalise) {
    return format_datetime(due_date(job, rg, normalise), "dd/mm/yyyy", rg);
}

void add_single_layout_invoices_family(TemplateTable& table) {
    add_tax_invoice(table);
    add_narrow_invoice(table);
    add_brand_column_invoice(table);
    add_cash_invoice(table);
    add_unseparated_invoice(table);
    add_unit_price_invoice(table);
}

}  // namespace nt
