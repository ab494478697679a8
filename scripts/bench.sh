#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; arguments go to every benchmark.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j "$jobs"
# Benchmarks sit at any depth below benchmarks/, mirroring the source tree.
while IFS= read -r b; do "$b" "$@"; done < <(find build/bench/benchmarks -type f -name 'bench_*' -perm -u+x | sort)
