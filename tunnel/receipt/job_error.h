#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// A print job that cannot be rendered. The message names what was wrong
// (key, row, column) so a shop worker or an integrator can act on it.
class JobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How messages name a key of the print document: job key "kembali".
inline std::string key_name(std::string_view key) { return "job key \"" + std::string(key) + "\""; }

}  // namespace nt
