#!/usr/bin/env bash
# What the README's test command costs from a clean clone with a cold compiler cache:
# wall and CPU time of configure + build + test, the build folder's size, and the
# rebuild after touching one platform header and after touching one library file.
#
#   QD_JOBS=2 taskset -c 0,1 bash scripts/build-cost.sh [REVISION]
#
# QD_JOBS and taskset are the caller's; REVISION defaults to HEAD. The clone and its
# cache live in a temporary folder that is removed afterwards (KEEP=1 keeps it).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
work=$(mktemp -d "${TMPDIR:-/tmp}/quenda-build-cost.XXXXXX")
[[ "${KEEP:-0}" == 1 ]] || trap 'rm -rf "$work"' EXIT

git clone -q --no-local "$here" "$work/clone"
git -C "$work/clone" checkout -q "$rev"
cd "$work/clone"

# A cache of its own, empty: nothing comes from earlier builds.
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"

measure() {  # measure LABEL COMMAND...: prints wall, user and system seconds of the command
    local label=$1
    shift
    local out="$work/time.$RANDOM"
    /usr/bin/time -f "%e %U %S" -o "$out" "$@" >"$work/log.$label" 2>&1 || {
        echo "$label failed; its log:" >&2
        tail -n 40 "$work/log.$label" >&2
        exit 1
    }
    read -r wall user sys <"$out"
    printf '%-28s wall %7.0f s   CPU %7.0f s (user %.0f, system %.0f)\n' "$label" "$wall" \
        "$(echo "$user + $sys" | bc)" "$user" "$sys"
}

echo "revision $(git rev-parse --short HEAD), jobs ${QD_JOBS:-$(nproc)}, CPUs allowed: $(nproc)"
measure "configure+build+test" bash scripts/test.sh
echo "build folder                 $(du -sh build/test | cut -f1)"

# Incremental rebuilds of the test build (tests not run).
source scripts/env.sh
header=Platform/UIKit/UIView.h
library_file=$(git ls-files 'Libraries/QDXScreens/*.cpp' | sed -n 1p)  # sed reads all: no broken pipe
echo "// touched by build-cost" >> "$header"
measure "rebuild after $(basename "$header")" cmake --build build/test -j "$jobs"
echo "// touched by build-cost" >> "$library_file"
measure "rebuild after $(basename "$library_file")" cmake --build build/test -j "$jobs"
