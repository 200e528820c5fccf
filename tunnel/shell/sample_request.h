#pragma once
#include <string>

namespace nt {

// A print request as the server would send it: one sale of one item, naming
// neither a template nor a printer, so the job's defaults apply.
std::string sample_print_request();

}  // namespace nt
