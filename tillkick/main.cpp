#include <cstdio>

int main() {
    std::fputs("usage: TILLKICK PATH\n", stderr);
    return 1;
}
