#pragma once
#include <map>
#include <string>
#include <string_view>

#include "tunnel/receipt/print_job.h"
#include "tunnel/receipt/render_state.h"

namespace nt {

// The three renderers of one template; a missing one writes nothing.
struct TemplateLayout {
    void (*header)(RenderState&, const PrintJob&) = nullptr;
    void (*item)(RenderState&, const PrintJob&, const PrintJobItem&) = nullptr;
    void (*footer)(RenderState&, const PrintJob&) = nullptr;
};

using TemplateTable = std::map<std::string, TemplateLayout, std::less<>>;

// Each template family adds its names here.
void add_standard_template1_family(TemplateTable& table);
void add_standard_receipts_family(TemplateTable& table);
void add_titled_receipts_family(TemplateTable& table);
void add_bare_header_receipts_family(TemplateTable& table);
void add_delivery_notes_family(TemplateTable& table);
void add_sized_receipts_family(TemplateTable& table);
void add_android_receipt_family(TemplateTable& table);
void add_custom_receipts_family(TemplateTable& table);
void add_right_block_invoices_family(TemplateTable& table);
void add_single_layout_invoices_family(TemplateTable& table);
void add_shared_invoices_family(TemplateTable& table);
void add_shared_invoice_variants_family(TemplateTable& table);
void add_form_printer_invoices_family(TemplateTable& table);

// All layouts by template name, built once.
const TemplateTable& template_table();
// The layout of a name; nullptr for a name without one ("BIG", unknown names).
const TemplateLayout* find_template(std::string_view name);

}  // namespace nt
