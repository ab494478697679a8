// A figure means something only beside its peer measured in the same run: this
// machine's absolute times move by a factor of two from one run to the next. A
// benchmark program names its pairs, ours and the peer a user would pick instead
// (or the bare layer underneath), and links qd_bench_support, whose main() runs
// the benchmarks and then prints one line per pair:
//
//   ratio | JSON text to values | BM_ParseJSON 7.80 ms | RapidJSON document: BM_ParseJSON_RapidJSON 5.20 ms | 1.50 | <= 1.5 ok
//
// (ours over the peer; the budget column when the pair has one). `scripts/bench.sh
// --summary` collects these lines into one table. With repetitions each side is
// the median of its repetitions. A side measured in real time (UseRealTime) is
// compared in real time, otherwise in CPU time.
//
//   QD_PEER_RATIO("JSON text to values", "BM_ParseJSON", "RapidJSON document", "BM_ParseJSON_RapidJSON", 1.5);
//
// Names are the benchmark's function name with its arguments ("BM_Frame/4096").
#pragma once

#include <string>

namespace PeerRatio {

struct Pair {
    std::string label;      // the work both sides do
    std::string ours;       // our benchmark's name
    std::string peerLabel;  // who the peer is
    std::string peer;       // the peer benchmark's name
    double budget = 0;      // the highest ratio allowed (0: none)
};

bool add(Pair pair);

}  // namespace PeerRatio

#define QD_PEER_RATIO_CAT2(a, b) a##b
#define QD_PEER_RATIO_CAT(a, b) QD_PEER_RATIO_CAT2(a, b)
#define QD_PEER_RATIO(...) \
    static const bool QD_PEER_RATIO_CAT(qdPeerRatio_, __LINE__) = ::PeerRatio::add(::PeerRatio::Pair{__VA_ARGS__})
