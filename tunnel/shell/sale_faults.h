#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace nt {

// The sale's "kode" as the print document holds it; none when the document
// is not JSON or has no such text.
std::optional<std::string> sale_code(std::string_view document);

// Which sale a fault concerns, for the cashier: "sale \"K\"", else
// "request \"ID\"" (the request's own name), else "".
std::string sale_words(const std::string& kode, const std::string& request_id);

// A fault's message with the sale it concerns: "<message> (sale \"K\")".
std::string with_sale(const std::string& message, const std::string& kode, const std::string& request_id);

// What is said of a template name the station has no layout for: printed
// as the name says, an empty receipt.
std::string no_layout_message(const std::string& template_name);

}  // namespace nt
