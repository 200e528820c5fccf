// Rendering cost of a till receipt, JSON text in, printer bytes out,
// against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/raw_job.h"
#include "tunnel/receipt/render.h"

namespace {

std::string sale_with_rows(int rows) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        items.push_back({"899100" + std::to_string(i), "BARANG NOMOR " + std::to_string(i), "PCS", "2", "1500", "10",
                         i % 2 ? "300" : "0", i % 2 ? "2700" : "3000", "", "1000", "1", "", "DISKON PERSEN"});
    nlohmann::json job = {
        {"transaksi", "cetaknota"}, {"jenis_nota", "STANDART (Template 1)"}, {"list_printer", "Kasir-1"},
        {"kode", "PJ-0001"}, {"nama_toko", "TOKO MAJU"}, {"alamat_toko", "Jl. Merdeka 1\\nBlok B"},
        {"nama_kota", "BANDUNG"}, {"tanggal", "2024-06-15"}, {"nama_pelanggan", "BUDI"},
        {"alamat_pelanggan", "Jl. Mawar 2"}, {"nama_spg", "ANI"}, {"operator", "RINA"}, {"footer", "TERIMA KASIH"},
        {"member", "True"}, {"jt", "0"}, {"ket_npwp", ""}, {"npwp", ""}, {"npwp2", ""}, {"npwp3", ""},
        {"nonppkp", ""}, {"item", items}, {"disc_persen", "0"}, {"disc_rupiah", "1000"}, {"tax_rupiah", "500"},
        {"subtotal", "61500"}, {"grandtotal", "61500"}, {"bayar", "100000"}, {"totaldpp", "0"},
        {"totalsetelahongkir", "61500"}, {"mp_via1", "0"}, {"mp_via2", "0"}, {"dp", "0"}, {"totalpiutang", "0"},
        {"totalsemua", "61500"}, {"ongkoskirim", "0"}, {"card_rupiah", "0"}, {"jumlah_bayar_kontribusi", "0"},
        {"kembali", "38500"}, {"pembulatan", "0"}, {"multi_pay", "False"}, {"bayarkontribusianggota", "False"},
    };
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
