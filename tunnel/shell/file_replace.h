#pragma once
#include <string>
#include <string_view>

namespace nt {

// Replaces the file at path with text as a whole: written to a temporary
// file beside it, flushed to the disk, then renamed over it, so a power cut
// leaves the old file or the new one, never half of one. Throws
// std::runtime_error naming the file (as "<kind> <path>") and the cause.
void replace_file(const std::string& path, std::string_view text, const std::string& kind);

}  // namespace nt
