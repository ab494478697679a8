// The application's entry: starts the platform and runs the application.
#include <cstdio>
#include <cstdlib>

#include "App/ApplicationRunner.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"

int main(int argc, char** argv) {
    auto options = RunnerOptions::parse(argc, argv);
    if (options.ok() && options->help) {
        std::puts(RunnerOptions::usage());
        return 0;
    }
    if (!options.ok()) {
        std::fprintf(stderr, "quenda: %s\n%s\n", options.error()->localizedDescription().c_str(), RunnerOptions::usage());
        return 2;
    }
    if (Status st = ApplicationEnvironment::configure(argc, argv); !st) {
        std::fprintf(stderr, "quenda: %s\n", st.error()->localizedDescription().c_str());
        return 1;
    }
    // A configuration file named on purpose must be usable: running on the invented
    // defaults instead would talk to the wrong hosts with the wrong keys.
    if (ApplicationEnvironment::explicitConfigurationFile()) {
        if (Status st = Configuration::reload(); !st) {
            std::fprintf(stderr, "quenda: the configuration file cannot be used: %s\n",
                         st.error()->localizedDescription().c_str());
            return 2;
        }
    }
    std::printf("quenda: %zu classes registered, home %s\n", ClassRegistry::allClassNames().size(),
                ApplicationEnvironment::homeDirectory().c_str());
    int status = ApplicationRunner(std::move(*options)).run();
    // The process ends as the platform ends an application: what must be kept was saved
    // when it was told it terminates, and the defaults are written now. The static objects
    // are not destroyed: threads of the network, the page parsers and messaging may still
    // be using them.
    NSUserDefaults::synchronizeAll();
    std::fflush(nullptr);
    std::_Exit(status);
}
