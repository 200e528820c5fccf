#pragma once
#include <array>
#include <string_view>

namespace nt {

// The templates the station offers, in the order of its template list.
inline constexpr std::array<std::string_view, 52> kTemplateNames = {
    "FAKTUR CONT FORM EPSON LX DENGAN LOGO",
    "STANDART (Template 1)",
    "SMALL",
    "STANDART (Template 2)",
    "STANDART (Template 3)",
    "STANDART (Template 4)",
    "STANDART (Template 5)",
    "STANDART (Template 6)",
    "STANDART (Template 7)",
    "STANDART (Template 8)",
    "STANDART (Template 9)",
    "STANDART (Template 10)",
    "STANDART (Template 11)",
    "STANDART (Template 12)",
    "STANDART (Template 13)",
    "MEDIUM",
    "BIG",
    "FAKTUR (INK PRINTER)",
    "FAKTUR (INK PRINTER A4)",
    "FAKTUR (CONT. FORM 1/2 A4)",
    "FAKTUR",
    "FAKTUR2",
    "FAKTUR3",
    "FAKTUR4",
    "FAKTUR5",
    "FAKTUR6",
    "FAKTUR6(TANPA PIUTANG BLM BAYAR)",
    "FAKTUR7",
    "FAKTUR8",
    "FAKTUR9",
    "FAKTUR10",
    "FAKTUR11",
    "FAKTUR12",
    "FAKTUR13",
    "FAKTUR14",
    "FAKTUR15",
    "FAKTUR16",
    "FAKTUR17",
    "FAKTUR18",
    "FAKTUR19",
    "FAKTUR20",
    "FAKTUR21",
    "SURAT JALAN",
    "SURAT JALAN2",
    "SURAT JALAN3",
    "SURAT JALAN4",
    "SURAT JALAN5",
    "PRINTER TINTA",
    "PRINTER TINTA2",
    "NOTA ANDROID",
    "CUSTOM NOTA",
    "CONT. FORM 1/2 A4",
};

// The template that logs the job to the image library instead of printing raw.
inline constexpr std::string_view kLogoTemplate = "FAKTUR CONT FORM EPSON LX DENGAN LOGO";

}  // namespace nt
