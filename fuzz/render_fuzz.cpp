// A print document rendered through every template name, with English and
// Indonesian regional settings. The first byte picks the template and the
// settings; the rest is the document. A document that is a JSON object gets
// the picked template name; any other text goes in as it is.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/receipt/job_fixture.h"
#include "tunnel/receipt/render.h"
#include "tunnel/receipt/template_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const nt::CodePage code_page("CP1252");
    const uint8_t pick = data[0];
    std::string document(reinterpret_cast<const char*>(data + 1), size - 1);
    nlohmann::json job = nlohmann::json::parse(document, nullptr, false);
    if (job.is_object()) {
        job["jenis_nota"] = std::string(nt::kTemplateNames[(pick >> 1) % nt::kTemplateNames.size()]);
        document = job.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    nt::RenderContext context{(pick & 1) ? nt::test::indonesian_regional() : nt::Regional{}, &code_page,
                              nt::LocalTime{2024, 6, 15, 10, 30, 5}, {"KASIR", "GUDANG"}};
    try {
        nt::render_job(document, context);
    } catch (const nt::JobError&) {
        // a job that cannot be printed is told to the user; that is no finding
    }
    return 0;
}
