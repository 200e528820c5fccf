// Rendering cost of one template of each family, JSON text in, printer
// bytes out, against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/render.h"

namespace {

// One template of each family.
const char* const kFamilies[] = {
    "STANDART (Template 1)", "STANDART (Template 2)", "STANDART (Template 4)", "STANDART (Template 13)",
    "SMALL",                 "CUSTOM NOTA",           "NOTA ANDROID",          "FAKTUR",
    "FAKTUR14",              "FAKTUR8",               "FAKTUR7",               "CONT. FORM 1/2 A4",
    "SURAT JALAN5",
};

// The sample sale of examples/ in a template, its item rows repeated to `rows`.
std::string sale_with_rows(int rows, const std::string& template_name = "STANDART (Template 1)") {
    // NT_SOURCE_DIR is joined to the path at compile time, so the binary reads the sample from the
    // source tree. A file that cannot be opened leaves the stream without input, and parse throws.
    std::ifstream in(NT_SOURCE_DIR "/examples/sale.json");
    nlohmann::json job = nlohmann::json::parse(in);
    job["jenis_nota"] = template_name;
    const nlohmann::json sample = job["item"];
    job["item"] = nlohmann::json::array();
    // The sample's rows are taken in turn: with 3 of them and rows = 5 the job gets rows 0, 1, 2,
    // 0, 1. The sample must hold at least one row, since the index is taken modulo its size.
    for (int i = 0; i < rows; ++i) job["item"].push_back(sample[static_cast<size_t>(i) % sample.size()]);
    return job.dump();
}

void BM_Render(benchmark::State& state, const std::string& template_name) {
    const std::string json = sale_with_rows(static_cast<int>(state.range(0)), template_name);
    nt::CodePage cp;
    // The fixed time and station name make each run render the same receipt, so timings stay
    // comparable.
    const nt::RenderContext ctx{nt::Regional{}, &cp, nt::LocalTime{2024, 6, 15, 10, 30, 5}, {"Kasir-1"}};
    for (auto _ : state) {
        auto job = nt::render_job(json, ctx);
        std::string bytes = nt::printer_output(*job);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts the JSON read, not the printer bytes made, so the throughput can be set beside that
    // of BM_ParseJsonOnly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

void BM_ParseJsonOnly(benchmark::State& state) {
    const std::string json = sale_with_rows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(json);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

}  // namespace

BENCHMARK(BM_ParseJsonOnly)->Arg(1)->Arg(20)->Arg(200);

// Initialising this constant registers the benchmarks before main runs. Each of the 13 families
// gets three sizes under names such as BM_Render/SMALL/20, and the template name is passed as a
// std::string of its own.
const bool kRegistered = [] {
    for (const char* name : kFamilies)
        benchmark::RegisterBenchmark((std::string("BM_Render/") + name).c_str(), BM_Render, std::string(name))
            ->Arg(1)
            ->Arg(20)
            ->Arg(200);
    return true;
}();
