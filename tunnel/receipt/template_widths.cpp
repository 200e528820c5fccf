/*
 * Looks up the column count of a template by its name in a fixed table built at compile time.
 */
#include "tunnel/receipt/template_widths.h"

#include <array>
#include <utility>

namespace nt {
namespace {

// Each family's width as its layout fills it ("CUSTOM NOTA" runs to 84,
// "CONT. FORM 1/2 A4" is 69 inside its markers).
constexpr std::array<std::pair<std::string_view, int>, 48> kWidths = {{
    {"FAKTUR CONT FORM EPSON LX DENGAN LOGO", 79},
    {"STANDART", 32},
    {"STANDART (Template 1)", 32},
    {"STANDART (Template 2)", 33},
    {"STANDART (Template 3)", 40},
    {"STANDART (Template 4)", 42},
    {"STANDART (Template 5)", 42},
    {"STANDART (Template 6)", 39},
    {"STANDART (Template 7)", 40},
    {"STANDART (Template 8)", 40},
    {"STANDART (Template 9)", 40},
    {"STANDART (Template 10)", 51},
    {"STANDART (Template 11)", 48},
    {"STANDART (Template 12)", 39},
    {"STANDART (Template 13)", 42},
    {"SMALL", 28},
    {"MEDIUM", 41},
    {"FAKTUR", 79},
    {"FAKTUR2", 79},
    {"FAKTUR3", 79},
    {"FAKTUR4", 79},
    {"FAKTUR5", 79},
    {"FAKTUR6", 79},
    {"FAKTUR6(TANPA PIUTANG BLM BAYAR)", 79},
    {"FAKTUR7", 79},
    {"FAKTUR8", 79},
    {"FAKTUR9", 61},
    {"FAKTUR10", 79},
    {"FAKTUR11", 79},
    {"FAKTUR12", 79},
    {"FAKTUR13", 79},
    {"FAKTUR14", 79},
    {"FAKTUR15", 79},
    {"FAKTUR16", 79},
    {"FAKTUR17", 40},
    {"FAKTUR18", 79},
    {"FAKTUR19", 72},
    {"FAKTUR20", 79},
    {"FAKTUR21", 79},
    {"SURAT JALAN", 79},
    {"SURAT JALAN2", 79},
    {"SURAT JALAN3", 79},
    {"SURAT JALAN4", 40},
    {"SURAT JALAN5", 72},
    {"NOTA ANDROID", 79},
    {"CUSTOM NOTA", 84},
    {"CUSTOM", 94},
    {"CONT. FORM 1/2 A4", 69},
}};

}  // namespace

// The match is exact, case and spaces included, so "STANDART" and "STANDART (Template 1)" need
// their own entries although both give 32.
std::optional<int> template_width(std::string_view template_name) {
    // The array length must equal the number of entries. Too many do not compile, but too few
    // leave pairs with an empty name and width 0, and an empty template_name would then match one
    // and return 0 instead of no width.
    for (const auto& [name, width] : kWidths)
        if (name == template_name) return width;
    return std::nullopt;
}

}  // namespace nt
