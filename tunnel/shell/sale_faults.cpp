/*
 * Reads a sale's code out of a print document and builds the words that tie a fault to its sale;
 * with_sale leaves a message unchanged when neither the code nor the request's name is known.
 */
#include "tunnel/shell/sale_faults.h"

#include <nlohmann/json.hpp>

namespace nt {

std::optional<std::string> sale_code(std::string_view document) {
    // The false turns exceptions off: malformed text gives a discarded value, which is no object
    // and so ends as nullopt.
    const nlohmann::json json = nlohmann::json::parse(document, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto kode = json.find("kode");
    if (kode == json.end() || !kode->is_string() || kode->get_ref<const std::string&>().empty()) return std::nullopt;
    return kode->get<std::string>();
}

std::string sale_words(const std::string& kode, const std::string& request_id) {
    if (!kode.empty()) return "sale \"" + kode + "\"";
    if (!request_id.empty()) return "request \"" + request_id + "\"";
    return "";
}

std::string with_sale(const std::string& message, const std::string& kode, const std::string& request_id) {
    const std::string sale = sale_words(kode, request_id);
    return sale.empty() ? message : message + " (" + sale + ")";
}

std::string no_layout_message(const std::string& template_name) {
    return "the template \"" + template_name + "\" has no layout; its receipt holds no header, items or footer";
}

}  // namespace nt
