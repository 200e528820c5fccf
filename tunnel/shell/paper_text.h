#pragma once
#include <string>
#include <string_view>

#include "tunnel/receipt/codepage.h"

namespace nt {

// A printer job as its paper shows it, for a person to read: the text in
// UTF-8 (decoded from the printer's code page), each line feed a new line,
// and every control byte or ESC/POS command by its name in angle brackets
// with its parameters in decimal: "<ESC @>", "<GS V 1>", "<ESC p 0 25 250>".
// A bit image is named with its size instead of its data.
std::string paper_text(std::string_view job, const CodePage& code_page);

}  // namespace nt
