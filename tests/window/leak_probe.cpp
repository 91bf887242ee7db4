// Leaks one allocation in our own code: the sanitizer build must report it even
// with the suppressions of the test command in force.
#include <cstdio>

namespace {
char* volatile Sink = nullptr;
}

int main()
{
    Sink = new char[64];
    Sink = nullptr;
    std::puts("leaked 64 bytes");
    return 0;
}
