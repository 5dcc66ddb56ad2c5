// A small program that the signature tests sign and then run.
#include <cstdio>

int main() {
    std::puts("signed fixture runs");
    return 7;
}
