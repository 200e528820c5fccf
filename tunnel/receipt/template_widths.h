#pragma once
#include <optional>
#include <string_view>

namespace nt {

// How many columns a template's lines are laid out in: its paper's width.
// None for a name without a layout of its own ("BIG", the ink-printer
// names, unknown names), whose receipt has no width to speak of.
std::optional<int> template_width(std::string_view template_name);

}  // namespace nt
