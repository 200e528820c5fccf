#pragma once
#include <string>
#include <vector>

namespace nt {

// Starts `program` with the argument vector `args` (args[0] included) and
// does not wait for it; no shell reads the arguments. A hidden program's
// standard input and output are /dev/null. The child is reaped when it
// ends, so none is left behind as a zombie. Returns false when it could
// not be started.
bool start_detached(const std::string& program, const std::vector<std::string>& args, bool hidden);

}  // namespace nt
