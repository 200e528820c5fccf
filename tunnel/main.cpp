#include <cstdio>

int main(int, char**) {
    std::fputs("usage: norvane_tunnel [--headless] | norvane_tunnel render [OPTIONS] FILE\n", stderr);
    return 2;
}
