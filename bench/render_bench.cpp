// Rendering cost of a till receipt, JSON text in, printer bytes out,
// against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/render.h"

namespace {

// The sample sale of examples/ with its item rows repeated to `rows`.
std::string sale_with_rows(int rows) {
    std::ifstream in(NT_SOURCE_DIR "/examples/sale.json");
    nlohmann::json job = nlohmann::json::parse(in);
    const nlohmann::json sample = job["item"];
    job["item"] = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) job["item"].push_back(sample[static_cast<size_t>(i) % sample.size()]);
    return job.dump();
}

void BM_Render(benchmark::State& state) {
    const std::string json = sale_with_rows(static_cast<int>(state.range(0)));
    nt::CodePage cp;
    const nt::RenderContext ctx{nt::Regional{}, &cp, nt::LocalTime{2024, 6, 15, 10, 30, 5}, {"Kasir-1"}};
    for (auto _ : state) {
        auto job = nt::render_job(json, ctx);
        std::string bytes = nt::printer_output(std::move(job->lines), job->template_name);
        benchmark::DoNotOptimize(bytes);
    }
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

BENCHMARK(BM_Render)->Arg(1)->Arg(20)->Arg(200);
BENCHMARK(BM_ParseJsonOnly)->Arg(1)->Arg(20)->Arg(200);
