#pragma once

namespace nt {

// Standard input and output pass bytes untouched (Windows otherwise turns
// "\n" into "\r\n" on the way out, which would change a printer job).
void use_binary_standard_streams();

}  // namespace nt
