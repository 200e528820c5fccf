#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace nt {

// `norvane_tunnel render [OPTIONS] FILE`: one job's printer bytes on `out`.
// Returns the exit status.
int run_render_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nt
