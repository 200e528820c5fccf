#pragma once
// Pieces the invoice tests share, worked out by hand for the fixture sale of
// job_fixture.h: store "TOKO MAJU", two-line address "Jl. Merdeka 1" /
// "Blok B", city "BANDUNG", cash sale ("jt" "0") PJ-0001 of 15 June 2024 by
// cashier RINA to BUDI at "Jl. Mawar 2"; rows "2 PCS SABUN MANDI at 1,500 =
// 3,000" and "1 KRG BERAS 5KG at 65,000, discount 6,500 = 58,500"; grand
// total 61,500 (in words "Enam Puluh Satu Ribu Lima Ratus  Rupiah", 39
// characters), paid 100,000, change 38,500.
#include <algorithm>
#include <string>
#include <vector>

#include "job_fixture.h"

namespace nt::test {



inline const std::string kFixtureWords = "Enam Puluh Satu Ribu Lima Ratus  Rupiah";

// The seven shared header lines with `number_line` as line 6.
inline Lines shared_header(const std::string& number_line) {
    return {
        "TOKO MAJU" + sp(45) + sp(4) + "FAKTUR PENJUALAN CASH",  // L(54) + R(25) of a 21-letter title
        "Jl. Merdeka 1",
        "Blok B",
        "BANDUNG",
        "Tanggal : 2024-06-15" + sp(48) + "Kepada Yth,",
        "Kasir : RINA, SALES :" + sp(19) + sp(34) + "/BUDI",  // no customer code, no sales name
        number_line,
        rule_of(79, '='),
    };
}
inline Lines shared_header() { return shared_header("No. PJ-0001" + sp(13) + sp(44) + "Jl. Mawar 2"); }

// A copy of the first item row, `n` rows in all.
inline nlohmann::json with_rows(nlohmann::json job, int n) {
    const nlohmann::json row = job["item"][0];
    job["item"] = nlohmann::json::array();
    for (int i = 0; i < n; ++i) job["item"].push_back(row);
    return job;
}

// Lines from the first one equal to `first` to the end.
inline Lines from_line(const Lines& lines, const std::string& first) {
    auto it = std::find(lines.begin(), lines.end(), first);
    return Lines(it, lines.end());
}

}  // namespace nt::test
