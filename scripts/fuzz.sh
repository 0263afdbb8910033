#!/usr/bin/env bash
# Builds the ICC profile reader's libFuzzer target with clang and
# AddressSanitizer, then fuzzes it for a bounded time on a seed corpus made
# from the ICC profiles the system packages install. Any crash, leak, time-out
# or allocation above the cap fails the script.
# BRISEL_FUZZ_SECONDS sets the time (default 60).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${BRISEL_FUZZ_SECONDS:-60}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; the fuzz run is skipped"
  exit 0
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisel-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
mkdir -p "$CCACHE_DIR"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRISEL_FUZZ=ON -DBRISEL_SANITIZE=address -DBRISEL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target fuzz_icc_profile -j "$(nproc)"

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
find /usr/share/color/icc -type f \( -iname '*.icc' -o -iname '*.icm' \) -exec cp {} "$seeds/" \;
echo "fuzz.sh: $(ls "$seeds" | wc -l) seed profiles, ${seconds} s"

# The largest real profile is about 430 KB; the cap on one allocation is far
# above anything a profile of that size may legitimately need.
cd "$build"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
  "$build/fuzz_icc_profile" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -malloc_limit_mb=64 -max_len=524288 -print_final_stats=1 "$corpus" "$seeds"
