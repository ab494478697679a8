#!/usr/bin/env bash
# Builds test programs with ThreadSanitizer into build/tsan and runs each of them three
# times with its tests shuffled (a new order each time); any report fails the run.
# Usage: scripts/tsan.sh [test target ...]
#   default: the run loop, messaging core, network, object store and messenger tests.
# Heavy (a build of its own): run it after changing threaded code, not in CI.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$root"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test_platform_runloop test_xq_inetcore test_platform_network
                                    test_platform_objectstore test_xq_messenger)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQD_BUILD_TESTS=ON \
  -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  bin=$(find build/tsan/tests -type f -name "$t" -perm -u+x | head -1)
  [ -n "$bin" ] || { echo "tsan.sh: $t was not built" >&2; exit 1; }
  echo "== $t"
  # Run from the test build's folder of the program, as CTest does.
  (cd "$(dirname "$bin")" &&
    TZ=Asia/Shanghai TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
      "./$t" --gtest_brief=1 --gtest_shuffle --gtest_repeat=3)
done
echo "tsan.sh: ${#targets[@]} test programs clean"
