/*
 * Prints, after the usual benchmark table, a line for each registered pair of benchmarks comparing
 * ours with its peer. Pairs are appended through add into a process-wide list before main runs;
 * main then runs every benchmark through a console reporter that also records each run's time in
 * seconds under its name. At Finalize, each pair whose two names both have times and no error gets
 * its two figures, the ratio ours over peer, and an ok or OVER mark against its budget when one is
 * set.
 */
#include "PeerRatio.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace PeerRatio {
namespace {

// A function-local static, so add can be called during static initialisation of other files,
// whatever their order.
std::vector<Pair>& pairs() {
    static std::vector<Pair> all;
    return all;
}

// Turns a run's time in its own unit into seconds; an unknown unit counts as seconds.
double secondsPerUnit(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        case benchmark::kSecond: return 1;
    }
    return 1;
}

// Chooses the largest unit in which the value is at least 1, e.g. 0.00042 s prints as 420.00 us.
std::string figure(double seconds) {
    char text[32];
    if (seconds >= 1) std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else if (seconds >= 1e-6) std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    return text;
}

// The console table as usual; every run's time kept by name for the pairs.
class Reporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // One failed run marks the name failed, and its pairs are skipped even if other
            // repetitions succeeded.
            if (run.error_occurred) {
                failed_[key(run)] = true;
                continue;
            }
            // A non-empty time type means the benchmark was registered with real time, so wall
            // time is used instead of CPU time.
            bool real = !run.run_name.time_type.empty();
            double seconds = (real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * secondsPerUnit(run.time_unit);
            // Of the aggregates only the median is kept; single runs are kept as a list of
            // repetitions.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[key(run)] = seconds;
            } else {
                times_[key(run)].push_back(seconds);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const Pair& p : pairs()) {
            double ours = 0, peer = 0;
            if (!seconds(p.ours, ours) || !seconds(p.peer, peer)) continue;
            if (!header) {
                std::printf("\nBeside their peers in this run (ours / peer):\n");
                header = true;
            }
            // A zero peer time gives a ratio of 0 instead of a division by zero.
            double ratio = peer > 0 ? ours / peer : 0;
            std::string budget;
            if (p.budget > 0) {
                char text[48];
                // The budget only labels the line, e.g. budget 1.3 against ratio 1.42 prints OVER;
                // the exit status does not change.
                std::snprintf(text, sizeof text, " | <= %.3g %s", p.budget, ratio <= p.budget ? "ok" : "OVER");
                budget = text;
            }
            std::printf("ratio | %s | %s %s | %s: %s %s | %.2f%s\n", p.label.c_str(), p.ours.c_str(),
                        figure(ours).c_str(), p.peerLabel.c_str(), p.peer.c_str(), figure(peer).c_str(), ratio,
                        budget.c_str());
        }
        std::fflush(stdout);
    }

private:
    // Function name alone, or with "/" and the arguments, e.g. BM_SmallRequestsInParallel/4; pair
    // names must match this form.
    static std::string key(const Run& run) {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    // The median of the repetitions (the library's own aggregate when it made one).
    bool seconds(const std::string& name, double& out) const {
        // A failure outweighs any times recorded under the same name.
        if (failed_.count(name)) return false;
        if (auto m = medians_.find(name); m != medians_.end()) {
            out = m->second;
            return true;
        }
        auto t = times_.find(name);
        if (t == times_.end() || t->second.empty()) return false;
        std::vector<double> v = t->second;
        std::sort(v.begin(), v.end());
        // An even count averages the middle two, e.g. 2, 3, 5, 8 seconds give 4.
        out = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        return true;
    }

    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
    std::map<std::string, bool> failed_;
};

}  // namespace

bool add(Pair pair) {
    pairs().push_back(std::move(pair));
    return true;
}

}  // namespace PeerRatio

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Without colour codes when the output is not a terminal.
    PeerRatio::Reporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
