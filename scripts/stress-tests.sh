#!/usr/bin/env bash
# Runs the whole test suite again and again under extra load, to find tests that depend
# on how fast the machine is (a wait for an answer that does not wait for the client's
# outcome, a real-time bound too tight):
#
#   bash scripts/stress-tests.sh [PASSES]      (default 5)
#
# Builds the test build as scripts/test.sh does, then runs ctest PASSES times with twice
# the cores' jobs while a busy loop runs on every core, and prints every test that failed
# in any pass with the passes it failed in. Exits 1 when one did. STRESS_CTEST_ARGS adds
# ctest arguments (a subset: STRESS_CTEST_ARGS='-R test_roads'); QD_JOBS sets the cores
# counted (default: all). After the passes, still under the load, the damaged-answers road
# walks STRESS_DAMAGE_SEEDS seeds (default 30; 0 skips it; the suite's own run walks
# QD_DAMAGE_SEEDS, a few), split among STRESS_DAMAGE_SHARDS programs side by side (default
# 4), each seed's damages and end in $results/damage-K.log.
set -euo pipefail
source "$(dirname "$0")/env.sh"
passes=${1:-5}
[[ "$passes" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [PASSES]" >&2; exit 2; }
read -r -a extra <<<"${STRESS_CTEST_ARGS:-}"

bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_BUILD_TESTS=ON -DQD_SHARED_LIBS=ON >/dev/null
cmake --build build/test -j "$jobs"

results=build/test/stress
rm -rf "$results"
mkdir -p "$results"

# The load: one busy process per core, ended with this script (and after three hours at
# the latest, should the script itself be killed).
hogs=()
stop_hogs() {
    for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${hogs[@]}"; do wait "$pid" 2>/dev/null || true; done
    hogs=()
}
trap stop_hogs EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < jobs; i++)); do
    timeout "${STRESS_HOG_LIMIT:-3h}" yes >/dev/null &
    hogs+=($!)
done

failed_any=0
for ((pass = 1; pass <= passes; pass++)); do
    echo "pass $pass of $passes: ctest -j $((2 * jobs)) beside $jobs busy loops"
    if ctest --test-dir build/test -j "$((2 * jobs))" --timeout 900 --output-on-failure \
        --output-junit "$PWD/$results/pass-$pass.xml" "${extra[@]}" >"$results/pass-$pass.log" 2>&1; then
        echo "  no failure"
    else
        failed_any=1
        # The programs of this pass that failed (ctest's list of the last run) and the
        # tests in them that failed (GoogleTest's lines in the output), one per line.
        if [[ -s build/test/Testing/Temporary/LastTestsFailed.log ]]; then
            {
                cut -d: -f2- build/test/Testing/Temporary/LastTestsFailed.log
                grep -oE '^\[  FAILED  \] [A-Za-z_0-9/]+\.[A-Za-z_0-9/.]+' "$results/pass-$pass.log" | cut -c14- | sort -u || true
            } | sed "s/\$/ (pass $pass)/" | tee -a "$results/failed.txt" | sed 's/^/  failed: /'
        else
            echo "  ctest failed without a failed test; see $results/pass-$pass.log" | tee -a "$results/failed.txt"
        fi
    fi
done

damage_seeds=${STRESS_DAMAGE_SEEDS:-30}
shards=${STRESS_DAMAGE_SHARDS:-4}
[[ "$shards" =~ ^[1-9][0-9]*$ ]] || { echo "STRESS_DAMAGE_SHARDS must be a positive number" >&2; exit 2; }
if [[ "$damage_seeds" != 0 ]]; then
    echo "damaged answers: $damage_seeds seeds in $shards programs side by side, beside $jobs busy loops"
    # GoogleTest's sharding splits the walks among the programs; each has its own log.
    pids=()
    for ((shard = 0; shard < shards; shard++)); do
        QD_DAMAGE_SEEDS="$damage_seeds" GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
            ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt:print_suppressions=0" TZ=Asia/Shanghai \
            build/test/tests/Roads/test_roads --gtest_filter='Seeds/Damaged*' \
            --gtest_output="xml:$PWD/$results/damage-$shard.xml" >"$results/damage-$shard.log" 2>&1 &
        pids+=($!)
    done
    damage_failed=0
    for ((shard = 0; shard < shards; shard++)); do
        if ! wait "${pids[$shard]}"; then
            damage_failed=1
            grep -q '^\[  FAILED  \] Seeds/Damaged' "$results/damage-$shard.log" ||
                echo "test_roads (damaged answers, program $shard of $shards: the program died)" >>"$results/damage-died.txt"
        fi
    done
    if ((damage_failed)); then
        failed_any=1
        { grep -ohE '^\[  FAILED  \] Seeds/Damaged[A-Za-z_0-9/.]+' "$results"/damage-*.log | cut -c14- | sort -u || true
          cat "$results/damage-died.txt" 2>/dev/null || true; } |
            sed 's/$/ (damage)/' | tee -a "$results/failed.txt" | sed 's/^/  failed: /'
    else
        echo "  no failure"
    fi
    # Each seed's end, under the walk it belongs to.
    for ((shard = 0; shard < shards; shard++)); do
        awk '/^\[ RUN      \] Seeds\/Damaged/ { split($4, name, "/"); split(name[2], t, "."); walk = t[1] }
            /^\[ damage   \] seed/ { sub(/^\[ damage   \] /, ""); print "  " walk ", " $0 }' "$results/damage-$shard.log"
    done | sort
fi
stop_hogs

if ((failed_any)); then
    echo
    echo "Tests that failed (logs and JUnit reports in $results):"
    sort "$results/failed.txt" | awk '{ test = $1; sub(/^[^ ]+ /, ""); passes[test] = passes[test] " " $0 }
        END { for (t in passes) print "  " t ":" passes[t] }' | sort
    exit 1
fi
echo "No test failed in $passes passes."
