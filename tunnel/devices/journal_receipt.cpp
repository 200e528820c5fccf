/*
 * Maps receipt states to their stored words and back through one table, so both directions agree,
 * and tells which states are still in care.
 */
#include "tunnel/devices/journal_receipt.h"

#include <array>
#include <utility>

namespace nt {
namespace {

constexpr std::array<std::pair<ReceiptState, std::string_view>, 6> kWords{{
    {ReceiptState::Kept, "kept"},
    {ReceiptState::AtSpooler, "at-spooler"},
    {ReceiptState::Printed, "printed"},
    {ReceiptState::GivenUp, "given-up"},
    {ReceiptState::Failed, "failed"},
    {ReceiptState::Unconfirmed, "unconfirmed"},
}};

}  // namespace

std::string_view state_word(ReceiptState state) {
    for (const auto& [s, word] : kWords)
        if (s == state) return word;
    // Reached only by a value missing from kWords; "unknown" is itself no entry, so
    // state_from_word gives nullopt for it.
    return "unknown";
}

std::optional<ReceiptState> state_from_word(std::string_view word) {
    for (const auto& [s, w] : kWords)
        if (w == word) return s;
    return std::nullopt;
}

bool in_care(ReceiptState state) { return state == ReceiptState::Kept || state == ReceiptState::AtSpooler; }

}  // namespace nt
