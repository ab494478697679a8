#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; arguments go to every benchmark.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j "$jobs"
for b in build/bench/benchmarks/*/bench_*; do [[ -x "$b" ]] && "$b" "$@"; done
