/*
 * Spells whole numbers in Indonesian by recursion: the range of the number picks its highest unit,
 * and the same function spells the multiplier and the remainder around it. So 125 becomes "
 * seratus" plus the words of 25, " dua puluh lima". The second function turns these words into the
 * capitalised rupiah text and handles the error for negative numbers itself.
 */
#include "tunnel/receipt/terbilang.h"

#include "tunnel/receipt/job_error.h"

namespace nt {

std::string Terbilang(int64_t n) {
    static const char* const words[12] = {"",     "satu",  "dua",     "tiga",     "empat",   "lima",
                                          "enam", "tujuh", "delapan", "sembilan", "sepuluh", "sebelas"};
    if (n < 0) throw JobError("cannot spell a negative amount in words: " + std::to_string(n));
    if (n <= 11) return std::string(" ") + words[n];
    if (n <= 19) return Terbilang(n - 10) + " belas";
    if (n <= 99) return Terbilang(n / 10) + " puluh" + Terbilang(n % 10);
    if (n <= 199) return " seratus" + Terbilang(n - 100);
    if (n <= 999) return Terbilang(n / 100) + " ratus" + Terbilang(n % 100);
    if (n <= 1999) return " seribu" + Terbilang(n - 1000);
    if (n <= 999999) return Terbilang(n / 1000) + " ribu" + Terbilang(n % 1000);
    if (n <= 999999999) return Terbilang(n / 1000000) + " juta" + Terbilang(n % 1000000);
    constexpr int64_t kMiliar = 1'000'000'000;
    constexpr int64_t kTriliun = 1'000'000'000'000;
    if (n < kTriliun) return Terbilang(n / kMiliar) + " miliar" + Terbilang(n % kMiliar);
    // The largest 64-bit number leaves a multiplier of 9223372 here, which the "juta" branch can
    // spell.
    return Terbilang(n / kTriliun) + " triliun" + Terbilang(n % kTriliun);
}

std::string terbilang_2(int64_t n) {
    std::string words;
    try {
        words = Terbilang(n);
        // Drops the blank that Terbilang puts in front of the first word.
        if (!words.empty()) words.erase(0, 1);
    } catch (const JobError&) {
        words.clear();
    }
    for (size_t i = 0; i < words.size(); ++i) {
        if ((i == 0 || words[i - 1] == ' ') && words[i] >= 'a' && words[i] <= 'z')
            words[i] = static_cast<char>(words[i] - 'a' + 'A');
    }
    return words + " Rupiah";
}

}  // namespace nt
