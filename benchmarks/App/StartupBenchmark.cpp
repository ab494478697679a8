// The application as a user starts it, headless: from starting the process to the
// first frame of the main screen drawn and written (the application delegate's whole
// start-up, then the runner's snapshot path: `quenda --snapshot FILE --snapshot-delay 0`),
// beside starting the same program only to print its usage (loading it and registering
// its classes, nothing more). Every start uses the same home folder, as a returning
// user's would. QD_BENCH_QUENDA names another build of the program to measure (an
// older one, for a baseline).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PeerRatio.h"

extern char** environ;

namespace {

const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("qd-bench-startup-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "home");
        return d;
    }();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        std::filesystem::remove_all(scratch(), ec);
    }
} cleanup;

// Runs the application with the arguments until it has printed a line starting with
// `until` (or, with none, until it ends); answers the seconds taken, or -1.
double timeApplication(std::vector<std::string> args, const std::string& until) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const char* other = std::getenv("QD_BENCH_QUENDA");
    const std::string program = other && *other ? other : QD_QUENDA_PATH;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string printed;
    bool seen = until.empty();
    char buffer[4096];
    double seconds = -1;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, size_t(n));
        if (!seen && (printed.rfind(until, 0) == 0 || printed.find("\n" + until) != std::string::npos)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seen = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (until.empty()) seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !seen) return -1;
    return seconds;
}

void measure(benchmark::State& state, const std::vector<std::string>& args, const std::string& until) {
    for (auto _ : state) {
        double seconds = timeApplication(args, until);
        if (seconds < 0) {
            state.SkipWithError("the application did not start as expected");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartToFirstFrame(benchmark::State& state) {
    auto home = (scratch() / "home").string();
    auto picture = (scratch() / "first-frame.png").string();
    measure(state, {"--home", home, "--snapshot", picture, "--snapshot-delay", "0"}, "quenda: wrote a picture");
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StartOnly(benchmark::State& state) { measure(state, {"--help"}, ""); }
BENCHMARK(BM_StartOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

QD_PEER_RATIO("start to the main screen's first frame", "BM_StartToFirstFrame", "start and exit (--help)", "BM_StartOnly", 2.0);

}  // namespace
