#include "tunnel/shell/render_command.h"

#include <ostream>

namespace nt {

int run_render_command(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "render: not available yet\n";
    return 2;
}

}  // namespace nt
