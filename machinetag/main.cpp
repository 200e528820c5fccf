#include <cstdio>

int main() {
    std::fputs("machinetag: not available yet\n", stderr);
    return 1;
}
