/*
 * Turns one JSON print document into receipt lines. The head fields are read first and pick the
 * template; its header, item and footer renderers then append to the buffer in one shared
 * RenderState, with the tail fields read just before the footer. The order matters, because a
 * JobError at any of these stages is rethrown as a JobFailure carrying the lines written so far.
 */
#include "tunnel/receipt/render.h"

#include "tunnel/receipt/job_reader.h"
#include "tunnel/receipt/layout.h"
#include "tunnel/receipt/render_state.h"
#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_terms.h"

namespace nt {
namespace {

// A quantity of zero cannot give a net unit price; every template's item
// renderer works that price out first, so the row fails before any line.
void check_net_unit_price(const PrintJobItem& item, const Regional& rg) { (void)net_unit_price(item, rg); }

// "[json.exception.parse_error.101] parse error at line 2, column 1: syntax
// error ..." as "at line 2, column 1: syntax error ...".
std::string json_error_words(std::string_view what) {
    // A syntax error goes on with "parse error " after the tag, which is cut next; an out_of_range
    // message loses just its tag and keeps its own wording.
    if (what.starts_with("[json.exception.")) {
        const size_t end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    if (what.starts_with("parse error ")) what.remove_prefix(std::string_view("parse error ").size());
    return std::string(what);
}

}  // namespace

std::optional<RenderedJob> render_job(std::string_view json_text, const RenderContext& ctx) {
    // A missing code page is the caller's mistake, not the document's, so it is raised outside the
    // try and never becomes a JobFailure.
    if (!ctx.code_page) throw std::logic_error("render_job needs a code page");
    const Regional& rg = ctx.regional;
    RenderState state{rg, {}, {}, {}, 0, {}, {}, {}};
    PrintJob job;
    std::string selected_template;
    std::vector<DoubtfulMoneyText> doubtful;
    try {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(json_text);
        } catch (const nlohmann::json::exception& e) {
            // Syntax errors and numbers too large for a double (out_of_range)
            // alike, in words without the library's "[json.exception...]" tag.
            throw JobError("the print document is not valid JSON: " + json_error_words(e.what()));
        }
        if (!doc.is_object()) throw JobError("the print document is not a JSON object");
        const JobReader reader(doc, rg, *ctx.code_page);
        if (!read_job_head(reader, job, ctx.installed_printers)) return std::nullopt;
        // Set only once the head has been read, so a failure in parsing or in the head reports an
        // empty template name.
        selected_template = job.jenis_nota;
        job.waktu_cetak = ctx.reading_time;
        // Must come before the split, which fills the slots that LogoFields takes its two address
        // lines from.
        job.store.alamat_toko = process_store_address(job.store.alamat_toko);
        pecah_array_dengan_counter(job.store.alamat_toko, 0, state.buffer, state.alamat_baris);

        const TemplateLayout* layout = find_template(job.jenis_nota);
        if (layout && layout->header) layout->header(state, job);

        int row_number = 0;
        for (const auto& row : reader.items()) {
            ++row_number;
            const PrintJobItem item = reader.read_row(row, row_number);
            state.total_bruto += item.qty_value * item.harga_value;
            ++state.jumlah_baris;
            state.total_qty += item.qty_value;
            // Runs even for a template with no item renderer, so a zero qty or an unreadable
            // subtotal fails the job whichever template is chosen.
            check_net_unit_price(item, rg);
            if (layout && layout->item) layout->item(state, job, item);
        }

        read_job_tail(reader, job);
        if (layout && layout->footer) layout->footer(state, job);
        doubtful = reader.doubtful_money_texts();
    } catch (const JobError& e) {
        throw JobFailure(e.what(), selected_template, state.buffer.lines());
    }

    RenderedJob out;
    out.template_name = job.jenis_nota;
    out.printer = job.list_printer;
    out.lines = state.buffer.lines();
    out.logo = LogoFields{job.store.nama_toko, state.alamat_baris[0], state.alamat_baris[1],
                          job.store.nama_kota, job.tanggal,         job.kode};
    // The job's texts are in the printer's code page, so kode goes back to UTF-8 for the notice.
    if (!doubtful.empty()) out.notices.push_back(doubtful_money_notice(ctx.code_page->to_utf8(job.kode), doubtful, rg));
    return out;
}

}  // namespace nt
