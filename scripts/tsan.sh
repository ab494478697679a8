#!/usr/bin/env bash
# Builds test binaries with ThreadSanitizer into build/tsan and runs them.
# Usage: scripts/tsan.sh [test target ...]   (default: test_platform_runloop)
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$root"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test_platform_runloop)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQD_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
for t in "${targets[@]}"; do
  bin=$(find build/tsan/tests -type f -name "$t" -perm -u+x | head -1)
  TZ=Asia/Shanghai TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$bin" --gtest_brief=1
done
