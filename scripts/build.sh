#!/usr/bin/env bash
# Configures and builds into build/ (or $BRISEL_BUILD_DIR) with Ninja and ccache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_BUILD_DIR:-$root/build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisel-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
# Relative paths let a fresh clone elsewhere (as CI makes) reuse the cache.
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
mkdir -p "$CCACHE_DIR"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
