// The application's entry: starts the platform and runs the application.
#include <cstdio>
#include <cstring>

#include "Platform/Runtime/NSObject.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: quenda [--help]");
            return 0;
        }
    }
    std::printf("quenda: %zu classes registered\n", ClassRegistry::allClassNames().size());
    return 0;
}
