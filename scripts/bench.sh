#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them; arguments go to every benchmark.
#
#   bash scripts/bench.sh [benchmark arguments]            every benchmark's own table
#   bash scripts/bench.sh --summary [benchmark arguments]  one table: each figure beside
#       its peer's from the same run, as a ratio. Every benchmark runs with repetitions
#       (QD_BENCH_REPETITIONS, 5 unless set) interleaved at random, and each side is the
#       median of its repetitions; the full output lands in build/bench/summary/.
set -euo pipefail
source "$(dirname "$0")/env.sh"
summary=0
if [[ "${1:-}" == "--summary" ]]; then
  summary=1
  shift
fi
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQD_BUILD_TESTS=OFF -DQD_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j "$jobs"
# Benchmarks sit at any depth below benchmarks/, mirroring the source tree.
mapfile -t programs < <(find build/bench/benchmarks -type f -name 'bench_*' -perm -u+x | sort)
if ((!summary)); then
  for b in "${programs[@]}"; do "$b" "$@"; done
  exit 0
fi

out=build/bench/summary
rm -rf "$out"
mkdir -p "$out"
repetitions=${QD_BENCH_REPETITIONS:-5}
for b in "${programs[@]}"; do
  name=$(basename "$b")
  echo "running $name" >&2
  "$b" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
       --benchmark_report_aggregates_only=true "$@" >"$out/$name.txt" 2>&1 || echo "$name failed (see $out/$name.txt)" >&2
done
# Each program prints one line per pair:
#   ratio | work | ours: name figure | peer label: name figure | ratio [| <= budget ok/OVER]
echo
echo "Median of $repetitions interleaved repetitions; ratio = ours / peer (lower is better)."
echo
echo "| benchmark | ours | peer | ratio | budget |"
echo "| --- | --- | --- | --- | --- |"
cat "$out"/*.txt | awk -F' [|] ' '/^ratio \| / {
  budget = (NF >= 6) ? $6 : ""
  printf "| %s | %s | %s | %s | %s |\n", $2, $3, $4, $5, budget
}'
