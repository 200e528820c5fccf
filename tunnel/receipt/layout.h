#pragma once
#include <string>
#include <string_view>

#include "tunnel/receipt/regional.h"

namespace nt {

// Field makers. Widths count single-byte characters: one per printer column.

// First n characters of s, padded with blanks to exactly n; n <= 0 gives "".
std::string rata_kiri(int n, std::string_view s);
// As rata_kiri, but each missing column gets one copy of fill.
std::string rata_kiri_isi(int n, std::string_view fill, std::string_view s);
// Moves the trailing blanks of s to its front.
std::string rata_kanan(std::string_view s);
// s centred in n columns; an odd surplus goes to the right.
std::string rata_tengah(std::string_view s, int n, std::string_view fill);

// The line-formula notation the templates are written in.
inline std::string L(int n, std::string_view x) { return rata_kiri(n, x); }
inline std::string R(int n, std::string_view x) { return rata_kanan(rata_kiri(n, x)); }
inline std::string B(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

// Fields whose whole content is one number (an amount, a quantity, a row
// number), so that no amount loses a digit: a number wider than its field
// drops its thousands separators when that makes it fit, else it stands
// whole and the line grows by what overflows. A field that joins a number
// with a label or a unit is a text: L and R cut it.
std::string number_field(int n, std::string_view number, const Regional& rg, bool right_aligned);
inline std::string RN(int n, std::string_view number, const Regional& rg) { return number_field(n, number, rg, true); }
inline std::string LN(int n, std::string_view number, const Regional& rg) { return number_field(n, number, rg, false); }

// Text cleaners.
std::string bersihkan_teks(std::string_view s, bool hapus_baris, bool akhiri_baris);
inline std::string bersihkan_teks_1(std::string_view s, bool hapus_baris) {
    return bersihkan_teks(s, hapus_baris, false);
}

// Amount text to plain digits for reading: "" or up to five blanks give
// "0"; the grouping character (the one that is not the decimal separator)
// is dropped; an "@" and all after it are dropped.
std::string bersihkan_angka(std::string_view s, const Regional& rg);

}  // namespace nt
