#include "tunnel/receipt/money_text_notice.h"

#include "tunnel/receipt/number_format.h"

namespace nt {

bool grouping_out_of_place(std::string_view text, const Regional& rg) {
    const char grouping = rg.decimal_separator == ',' ? '.' : ',';
    int run = 0;              // digits since the number's start or its last grouping character
    bool grouped = false;     // a grouping character stands in the number
    bool in_decimals = false;
    for (char c : text) {
        if (c == '@') break;  // the normaliser reads no further
        if (c >= '0' && c <= '9') {
            ++run;
            continue;
        }
        if (c == grouping) {
            if (in_decimals || run == 0 || run > 3 || (grouped && run != 3)) return true;
            grouped = true;
            run = 0;
            continue;
        }
        if (grouped && run != 3) return true;  // the last group is not three digits
        if (c == rg.decimal_separator) in_decimals = true;
        grouped = false;
        run = 0;
    }
    return grouped && run != 3;
}

std::string doubtful_money_notice(std::string_view sale_code, const std::vector<DoubtfulMoneyText>& texts,
                                  const Regional& rg) {
    if (texts.empty()) return "";
    const DoubtfulMoneyText& first = texts.front();
    const char grouping = rg.decimal_separator == ',' ? '.' : ',';
    std::string out = sale_code.empty() ? std::string("a sale without \"kode\"")
                                        : "sale \"" + std::string(sale_code) + "\"";
    out += ": " + first.field + " \"" + first.text + "\" is read as " + format_mask(first.reading, "#,##0.##", rg) +
           ", because the decimal separator of the regional settings is \"" + std::string(1, rg.decimal_separator) +
           "\" and so \"" + std::string(1, grouping) +
           "\" groups thousands (setting \"decimal-separator\"); check the amounts on the receipt";
    for (size_t i = 1; i < texts.size(); ++i) out += (i == 1 ? "; the same for " : ", ") + texts[i].field;
    return out;
}

}  // namespace nt
