#pragma once
#include <stdexcept>
#include <string>

namespace nt {

// A print job that cannot be rendered. The message names what was wrong
// (key, row, column) so a shop worker or an integrator can act on it.
class JobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace nt
