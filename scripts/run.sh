#!/usr/bin/env bash
# Installs what is missing, builds the application (Release) and runs it.
# Arguments are passed to the application.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_BUILD_TESTS=OFF >/dev/null
cmake --build build/app -j "$jobs" --target quenda
exec build/app/App/quenda "$@"
