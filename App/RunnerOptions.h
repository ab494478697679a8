// The application's command line beyond the places ApplicationEnvironment reads
// (--home, --resources, --config):
//   --snapshot FILE          after start-up and --snapshot-delay seconds of run-loop
//                            time, write the display as PNG to FILE and exit
//   --snapshot-delay SECONDS 5 unless given (0 to 3600): long enough for the portal, which
//                            asks the network for its document 3.0 s after it is first shown,
//                            to show what the marketplace serves
// Both "--name value" and "--name=value" are accepted.
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"

struct RunnerOptions {
    static constexpr double kDefaultSnapshotDelay = 5;
    static constexpr double kMaxSnapshotDelay = 3600;

    std::optional<std::string> snapshotPath;
    double snapshotDelay = kDefaultSnapshotDelay;
    bool help = false;

    // An unknown option, a missing value or a delay that is not a number in range is an error.
    static Result<RunnerOptions> parse(int argc, const char* const* argv);
    static const char* usage();
};
