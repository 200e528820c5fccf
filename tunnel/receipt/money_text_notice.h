#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tunnel/receipt/amount.h"
#include "tunnel/receipt/regional.h"

namespace nt {

// A money text whose grouping character stands somewhere other than between
// groups of three digits ("61500.00" where "." groups thousands): it is
// read as the normaliser says, which is probably not what the sender meant.
struct DoubtfulMoneyText {
    std::string field;  // as messages name it: job key "grandtotal"
    std::string text;   // the value as sent, quoted in part
    Amount reading;
};

// The grouping character of bersihkan_angka stands anywhere but between
// groups of three digits of a number's whole part.
bool grouping_out_of_place(std::string_view text, const Regional& rg);

// What the station says once for a sale with such texts: the first one's
// field, text and reading, the regional setting behind it, and the other
// fields. "" when there are none.
std::string doubtful_money_notice(std::string_view sale_code, const std::vector<DoubtfulMoneyText>& texts,
                                  const Regional& rg);

}  // namespace nt
