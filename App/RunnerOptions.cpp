/*
 * Reads the command line from left to right into RunnerOptions and stops at the first error with a
 * message for the usage text. --home, --resources and --config must have a value here, but this
 * function stores none of them; ApplicationEnvironment reads those.
 */
#include "App/RunnerOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr const char* kOptionsErrorDomain = "QuendaOptionsErrorDomain";

std::shared_ptr<NSError> failure(const std::string& message) { return NSError::make(kOptionsErrorDomain, 1, message); }

}  // namespace

const char* RunnerOptions::usage() {
    return "usage: quenda [--home DIR] [--resources DIR] [--config FILE] [--snapshot FILE.png]\n"
           "              [--snapshot-delay SECONDS] [--help]\n"
           "With a display the application runs in a window (Ctrl+Left / Ctrl+Right turn the device);\n"
           "without one, or with --snapshot, it writes a picture of its window and exits.";
}

Result<RunnerOptions> RunnerOptions::parse(int argc, const char* const* argv) {
    RunnerOptions options;
    for (int i = 1; i < argc; ++i) {
        // A null entry counts as an empty argument, which is then rejected as unknown.
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only a "--" argument splits, and it splits at the first equals sign, so
        // "--snapshot=a=b.png" names the file "a=b.png". A single-dash "-x=1" keeps its equals
        // sign and is rejected as unknown.
        if (auto eq = arg.find('='); arg.substr(0, 2) == "--" && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        bool known = name == "--home" || name == "--resources" || name == "--config" || name == "--snapshot" ||
                     name == "--snapshot-delay";
        if (!known) return failure("unknown option " + std::string(arg));
        if (!inlineValue) {
            // A separate value is the next argument, consumed through ++i even if it starts with
            // dashes, so "--snapshot --help" names a file "--help".
            if (i + 1 >= argc || !argv[i + 1]) return failure(std::string(name) + " needs a value");
            value = argv[++i];
        }
        if (name == "--snapshot") {
            if (value.empty()) return failure("--snapshot needs a file name");
            options.snapshotPath = std::string(value);
        } else if (name == "--snapshot-delay") {
            double seconds = -1;
            // from_chars must consume the whole value, so "5s" fails. "2.5" gives 2.5 seconds,
            // while "inf" fails the finite test and "-1" or "3601" fail the range test.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0 ||
                seconds > kMaxSnapshotDelay)
                return failure("--snapshot-delay takes seconds from 0 to 3600, not " + std::string(value));
            options.snapshotDelay = seconds;
        }
    }
    return options;
}
