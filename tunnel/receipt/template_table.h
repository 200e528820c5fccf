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

// Each template family adds its names here; the families live in templates/,
// one file each, named for the templates it holds.
void add_standard_template1_family(TemplateTable& table);       // standard_template1.cpp
void add_standard_receipts_family(TemplateTable& table);        // standard_template2_3_5_7_8.cpp
void add_titled_receipts_family(TemplateTable& table);          // standard_template4_6_10_11.cpp
void add_bare_header_receipts_family(TemplateTable& table);     // standard_template12_13.cpp
void add_delivery_notes_family(TemplateTable& table);           // surat_jalan.cpp
void add_sized_receipts_family(TemplateTable& table);           // small_medium.cpp
void add_android_receipt_family(TemplateTable& table);          // nota_android.cpp
void add_custom_receipts_family(TemplateTable& table);          // custom_and_custom_nota.cpp
void add_right_block_invoices_family(TemplateTable& table);     // faktur2_3_4_5_8_10.cpp
void add_tax_invoice_family(TemplateTable& table);              // faktur7.cpp
void add_narrow_invoice_family(TemplateTable& table);           // faktur9.cpp
void add_brand_column_invoice_family(TemplateTable& table);     // faktur11.cpp
void add_cash_invoice_family(TemplateTable& table);             // faktur17.cpp
void add_unseparated_invoice_family(TemplateTable& table);      // faktur19.cpp
void add_unit_price_invoice_family(TemplateTable& table);       // faktur20.cpp
void add_shared_invoices_family(TemplateTable& table);          // faktur_6_21.cpp
void add_shared_invoice_variants_family(TemplateTable& table);  // faktur12_to_16_18.cpp
void add_form_printer_invoices_family(TemplateTable& table);    // cont_form_logo_and_half_a4.cpp

// All layouts by template name, built once.
const TemplateTable& template_table();
// The layout of a name; nullptr for a name without one ("BIG", unknown names).
const TemplateLayout* find_template(std::string_view name);

}  // namespace nt
