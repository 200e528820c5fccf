#include <iostream>
#include <string>
#include <vector>

#include "tunnel/shell/render_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "render") {
        args.erase(args.begin());
        return nt::run_render_command(args, std::cout, std::cerr);
    }
    std::cerr << "usage: norvane_tunnel [--headless] | norvane_tunnel render [OPTIONS] FILE\n";
    return 2;
}
