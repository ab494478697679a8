// The application's entry: starts the platform and runs the application.
#include <cstdio>
#include <cstring>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Storage/ApplicationEnvironment.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: quenda [--home DIR] [--resources DIR] [--config FILE] [--help]");
            return 0;
        }
    }
    if (Status st = ApplicationEnvironment::configure(argc, argv); !st) {
        std::fprintf(stderr, "quenda: %s\n", st.error()->localizedDescription().c_str());
        return 1;
    }
    std::printf("quenda: %zu classes registered, home %s\n", ClassRegistry::allClassNames().size(),
                ApplicationEnvironment::homeDirectory().c_str());
    return 0;
}
