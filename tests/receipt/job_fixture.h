#pragma once
// A complete print document for tests, and a render context with fixed
// regional settings and reading time, so expected receipts can be worked
// out by hand.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tunnel/receipt/render.h"

namespace nt::test {

inline nlohmann::json base_job(const std::string& template_name = "STANDART (Template 1)") {
    return {
        {"transaksi", "cetaknota"}, {"jenis_nota", template_name}, {"list_printer", "Kasir-1"},
        {"kode", "PJ-0001"}, {"nama_toko", "TOKO MAJU"}, {"alamat_toko", "Jl. Merdeka 1\\nBlok B"},
        {"nama_kota", "BANDUNG"}, {"tanggal", "2024-06-15"}, {"tgljt", ""}, {"nama_pelanggan", "BUDI"},
        {"alamat_pelanggan", "Jl. Mawar 2"}, {"nama_spg", "ANI"}, {"operator", "RINA"}, {"trx_vcr", "False"},
        {"footer", "TERIMA KASIH"}, {"member", "True"}, {"jt", "0"}, {"ket_npwp", ""}, {"npwp", ""},
        {"npwp2", ""}, {"npwp3", ""}, {"nonppkp", ""},
        {"item", {{"8991", "SABUN MANDI", "PCS", "2", "1500", "0", "0", "3000", "", "1000", "1", "", ""},
                  {"8992", "BERAS 5KG", "KRG", "1", "65000", "10", "6500", "58500", "", "60000", "1", "",
                   "DISKON PERSEN"}}},
        {"disc_persen", "0"}, {"disc_rupiah", "0"}, {"tax_rupiah", "0"}, {"subtotal", "61500"},
        {"grandtotal", "61500"}, {"bayar", "100000"}, {"totaldpp", "0"}, {"totalsetelahongkir", "61500"},
        {"mp_via1", "0"}, {"mp_via2", "0"}, {"dp", "0"}, {"totalpiutang", "0"}, {"totalsemua", "61500"},
        {"ongkoskirim", "0"}, {"card_rupiah", "0"}, {"jumlah_bayar_kontribusi", "0"}, {"kembali", "38500"},
        {"pembulatan", "0"}, {"multi_pay", "False"}, {"bayarkontribusianggota", "False"},
    };
}

// English separators, a fixed clock (10:30:05 on 15 June 2024), CP1252.
struct Context {
    CodePage code_page{"CP1252"};
    RenderContext ctx{Regional{}, &code_page, LocalTime{2024, 6, 15, 10, 30, 5}, {"Kasir-1", "Dapur"}};
};

inline std::vector<std::string> render_lines(const nlohmann::json& job) {
    Context c;
    auto out = render_job(job.dump(), c.ctx);
    return out ? out->lines : std::vector<std::string>{};
}

// Indonesian settings: decimal ",", grouping ".", dates with "-", Indonesian months.
inline Regional indonesian_regional() {
    Regional rg;
    rg.decimal_separator = ',';
    rg.thousands_separator = '.';
    rg.date_separator = '-';
    rg.month_names = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                      "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return rg;
}

inline std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Building expected receipts.
using Lines = std::vector<std::string>;
inline std::string rule_of(int n, char c = '-') { return std::string(static_cast<size_t>(n), c); }
inline Lines repeat(int n, const std::string& line) { return Lines(static_cast<size_t>(n), line); }
inline Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The lines of a job rendered with other regional settings.
inline Lines render_lines_in(const nlohmann::json& job, const Regional& rg) {
    Context c;
    c.ctx.regional = rg;
    auto out = render_job(job.dump(), c.ctx);
    return out ? out->lines : Lines{};
}

// The failure a job ends with (its message and the lines written before it);
// nothing when the job renders.
inline std::optional<JobFailure> job_failure(const nlohmann::json& job) {
    Context c;
    try {
        render_job(job.dump(), c.ctx);
    } catch (const JobFailure& e) {
        return e;
    }
    return std::nullopt;
}

// The message of the failure a job ends with, or "" when it renders.
inline std::string failure_of(const nlohmann::json& job) {
    const auto failure = job_failure(job);
    return failure ? failure->what() : "";
}

}  // namespace nt::test
