#!/usr/bin/env bash
# Installs what is missing, builds the tests (Debug, Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them all.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_BUILD_TESTS=ON -DQD_SHARED_LIBS=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 900
