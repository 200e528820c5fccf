/*
 * Turns the job's text fields into what the invoice templates print, such as whole totals, amounts
 * in words and due dates, and fills up the item area. A due date passes from jt_days through
 * due_date to due_date_text, and a bad term ends that chain with a JobError naming the key. A
 * template that wants no header line printed in that case must therefore ask for the date before
 * it adds any.
 */
#include "tunnel/receipt/templates/invoice_terms.h"

#include "tunnel/receipt/job_error.h"
#include "tunnel/receipt/number_format.h"
#include "tunnel/receipt/template_terms.h"
#include "tunnel/receipt/terbilang.h"

namespace nt {

// Both tests look only at the job's rupiah amounts; a percentage alone does not make a line show.
bool discount_shown(const PrintJob& job, const Regional& rg) { return is_nonzero(job.disc_rupiah, rg); }
bool tax_shown(const PrintJob& job, const Regional& rg) { return is_nonzero(job.tax_rupiah, rg); }

int64_t whole_grand_total(const PrintJob& job, const Regional& rg) {
    return amount_of(job.grandtotal, rg, key_name("grandtotal")).round_to_whole();
}

std::string amount_in_words(const PrintJob& job, const Regional& rg) {
    return terbilang_2(whole_grand_total(job, rg));
}

// With normalise the text first goes through bersihkan_angka; the error quotes the original text
// either way. As it stands, " -007 " gives -7, while an empty text, a lone sign or "1 0" throws.
// More than ten digits, leading zeros not counted, become 9'999'999'999, so std::stoll cannot
// overflow.
int64_t jt_days(const PrintJob& job, const Regional& rg, bool normalise) {
    const std::string text = normalise ? bersihkan_angka(job.jt, rg) : job.jt;
    // A whole number: blanks around it, an optional sign, digits only.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    std::string_view digits = first == std::string::npos ? std::string_view() : std::string_view(text).substr(first, last - first + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        throw JobError(key_name("jt") + ": \"" + short_part(job.jt) + "\" is not a whole number of days");
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    // Ten digits and more are far beyond any date; keep them out of 64-bit reach.
    const int64_t days = digits.size() > 10 ? int64_t{9'999'999'999} : std::stoll(std::string(digits));
    return negative ? -days : days;
}

LocalTime due_date(const PrintJob& job, const Regional& rg, bool normalise) {
    // Days count from the printing time, not from the printed job.tanggal, and a negative term
    // gives an earlier date.
    const auto date = plus_days(job.waktu_cetak, jt_days(job, rg, normalise));
    if (!date)
        throw JobError(key_name("jt") + ": \"" + short_part(job.jt) + "\" days from the printing date is not a date");
    return *date;
}

std::string due_date_text(const PrintJob& job, const Regional& rg, bool normalise) {
    return format_datetime(due_date(job, rg, normalise), "dd/mm/yyyy", rg);
}

std::string key_amount(std::string_view text, std::string_view mask, const Regional& rg, std::string_view key) {
    return format_mask(amount_of(text, rg, key_name(key)), mask, rg);
}

// Starts at the rows already used: 3 of 10 adds seven, 10 or more adds none. s.jumlah_baris itself
// is not advanced, so a second call would add the same number again.
void add_filler_rows(RenderState& s, int page_rows, std::string_view filler_row) {
    for (int row = s.jumlah_baris; row < page_rows; ++row) s.buffer.add(filler_row);
}

}  // namespace nt
