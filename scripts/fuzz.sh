#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of
# seconds (default 60). Findings are written to build/fuzz/findings/.
set -euo pipefail
source "$(dirname "$0")/env.sh"
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang with libFuzzer (Debian package clang)" >&2
  exit 1
fi
cd "$root"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQD_BUILD_TESTS=OFF -DQD_BUILD_FUZZERS=ON >/dev/null
cmake --build build/fuzz -j "$jobs"
mkdir -p build/fuzz/findings
# Fuzz targets sit at any depth below fuzz/, mirroring the source tree. Every target
# runs; the script fails at the end when one of them found something.
failed=()
while IFS= read -r t; do
  name=$(basename "$t")
  mkdir -p "build/fuzz/corpus/$name"
  "$t" -max_total_time="$seconds" -artifact_prefix=build/fuzz/findings/"$name"- "build/fuzz/corpus/$name" \
    || failed+=("$name")
done < <(find build/fuzz/fuzz -type f -name 'fuzz_*' -perm -u+x | sort)
if ((${#failed[@]})); then
  echo "fuzz findings in: ${failed[*]} (see build/fuzz/findings/)" >&2
  exit 1
fi
