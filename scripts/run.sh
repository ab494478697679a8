#!/usr/bin/env bash
# Installs what is missing, builds the application (Release) and runs it. Arguments
# are passed to the application.
#
# Unless a configuration is named (--config FILE or QUENDA_CONFIG), the local
# marketplace (Tools/LocalMarketplace) is built and started first, its configuration
# (every host pointed at it) is handed to the application, and it is stopped when the
# application ends. Its state lives in build/app/local-marketplace
# (QUENDA_MARKET_DATA overrides); QUENDA_MARKET_RESET=1 empties it first.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$root/scripts/install-deps.sh"
cd "$root"
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_BUILD_TESTS=OFF >/dev/null

named_config=${QUENDA_CONFIG:-}
for arg in "$@"; do
  case "$arg" in
    --config|--config=*) named_config=yes ;;
  esac
done
if [ -n "$named_config" ]; then
  cmake --build build/app -j "$jobs" --target quenda
  exec build/app/App/quenda "$@"
fi

cmake --build build/app -j "$jobs" --target quenda quenda-local-marketplace
# One time zone for the application and the marketplace, so that a trade made now shows
# the status bar's time: the caller's TZ, else the machine's zone.
if [ -z "${TZ:-}" ]; then
  zone=$(readlink /etc/localtime 2>/dev/null | sed -n 's|.*/zoneinfo/||p')
  export TZ="${zone:-UTC}"
fi
data=${QUENDA_MARKET_DATA:-$root/build/app/local-marketplace}
config="$data/configuration.json"
mkdir -p "$data"
rm -f "$config"
market_args=(--data "$data" --config-out "$config")
if [ "${QUENDA_MARKET_RESET:-}" = 1 ]; then market_args+=(--reset); fi
build/app/Tools/LocalMarketplace/quenda-local-marketplace "${market_args[@]}" &
market=$!
stop_market() {
  kill "$market" 2>/dev/null || true
  wait "$market" 2>/dev/null || true
}
trap stop_market EXIT

# The configuration is written once every server listens.
for _ in $(seq 1 300); do
  [ -s "$config" ] && break
  if ! kill -0 "$market" 2>/dev/null; then
    echo "run.sh: the local marketplace did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$config" ]; then
  echo "run.sh: the local marketplace wrote no configuration" >&2
  exit 1
fi

status=0
build/app/App/quenda --config "$config" "$@" || status=$?
exit "$status"
