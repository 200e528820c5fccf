/*
 * Builds the name-to-layout table on first use and answers lookups from it. One map passes through
 * every family's add function, and later calls get that same finished map.
 */
#include "tunnel/receipt/template_table.h"

namespace nt {

const TemplateTable& template_table() {
    // A function-local static is initialised once, and concurrent first callers wait for it. The
    // map is const from then on, so the pointers find_template returns stay valid.
    static const TemplateTable table = [] {
        TemplateTable t;
        add_standard_template1_family(t);
        add_standard_receipts_family(t);
        add_titled_receipts_family(t);
        add_bare_header_receipts_family(t);
        add_delivery_notes_family(t);
        add_sized_receipts_family(t);
        add_android_receipt_family(t);
        add_custom_receipts_family(t);
        add_right_block_invoices_family(t);
        add_tax_invoice_family(t);
        add_narrow_invoice_family(t);
        add_brand_column_invoice_family(t);
        add_cash_invoice_family(t);
        add_unseparated_invoice_family(t);
        add_unit_price_invoice_family(t);
        add_shared_invoices_family(t);
        add_shared_invoice_variants_family(t);
        add_form_printer_invoices_family(t);
        return t;
    }();
    return table;
}

const TemplateLayout* find_template(std::string_view name) {
    const TemplateTable& table = template_table();
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace nt
