// Reading and rendering a request whose store address is 16 MB: the cost
// must grow with the request's size, not with its square. Two shapes: an
// address of written-out "\n" breaks only (the job fails at its seventeenth
// line, after every break was turned into a real one), and sixteen lines of
// a megabyte each (the job renders).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/render.h"

namespace {

constexpr size_t kAddressBytes = 16u << 20;

std::string request_with_address(const std::string& address) {
    nlohmann::json job = {
        {"transaksi", "cetaknota"}, {"jenis_nota", "STANDART (Template 1)"}, {"alamat_toko", address},
        {"nama_pelanggan", "BUDI"}, {"member", "False"}, {"jt", "0"}, {"ket_npwp", ""}, {"npwp", ""},
        {"npwp2", ""}, {"npwp3", ""}, {"nonppkp", ""},
        {"item", {{"8991", "SABUN MANDI", "PCS", "2", "1500", "0", "0", "3000", "", "1000", "1", "", ""}}},
        {"disc_persen", "0"}, {"disc_rupiah", "0"}, {"tax_rupiah", "0"}, {"subtotal", "3000"},
        {"grandtotal", "3000"}, {"bayar", "5000"}, {"totaldpp", "0"}, {"totalsetelahongkir", "3000"},
        {"mp_via1", "0"}, {"mp_via2", "0"}, {"dp", "0"}, {"totalpiutang", "0"}, {"totalsemua", "3000"},
        {"ongkoskirim", "0"}, {"card_rupiah", "0"}, {"jumlah_bayar_kontribusi", "0"}, {"kembali", "2000"},
        {"multi_pay", "False"}, {"bayarkontribusianggota", "False"},
    };
    return job.dump();
}

std::string escaped_breaks_only() {
    std::string address;
    address.reserve(kAddressBytes);
    while (address.size() < kAddressBytes) address += "ab\\n";
    return request_with_address(address);
}

std::string sixteen_long_lines() {
    std::string address;
    address.reserve(kAddressBytes);
    for (int line = 0; line < 16; ++line) {
        if (line) address += "\\n";
        address.append(kAddressBytes / 16 - 2, 'x');
    }
    return request_with_address(address);
}

void render_request(benchmark::State& state, const std::string& json) {
    nt::CodePage cp;
    const nt::RenderContext ctx{nt::Regional{}, &cp, nt::LocalTime{2024, 6, 15, 10, 30, 5}, {"Kasir-1"}};
    for (auto _ : state) {
        try {
            auto job = nt::render_job(json, ctx);
            benchmark::DoNotOptimize(job);
        } catch (const nt::JobFailure& failure) {
            benchmark::DoNotOptimize(failure.lines);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}

void BM_LargeAddress_EscapedBreaks(benchmark::State& state) { render_request(state, escaped_breaks_only()); }
void BM_LargeAddress_SixteenLongLines(benchmark::State& state) { render_request(state, sixteen_long_lines()); }

}  // namespace

BENCHMARK(BM_LargeAddress_EscapedBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeAddress_SixteenLongLines)->Unit(benchmark::kMillisecond);
