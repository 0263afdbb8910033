#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, one per input that comes from outside)
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# kept regression input of each, then fuzzes each for its share of the time
# on seeds made from the project's real inputs. A crash, leak, time-out or
# allocation above a target's cap fails the script, and the input that did
# it is copied to fuzz/regressions/<target>/ to be kept with the fix.
# BRISEL_FUZZ_SECONDS sets the total time, split evenly (default 90).
# BRISEL_FUZZ_TARGETS limits the run to some targets (names, blank-separated).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${BRISEL_FUZZ_SECONDS:-90}
all_targets="icc_profile info_params run_request preset_list preset_string image_file channel_request palette"
targets=${BRISEL_FUZZ_TARGETS:-$all_targets}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; the fuzz run is skipped"
  exit 0
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisel-ccache}
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
mkdir -p "$CCACHE_DIR"
# Undefined behaviour stops the run like a crash does.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRISEL_FUZZ=ON -DBRISEL_SANITIZE=address,undefined -DBRISEL_BENCH=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_C_FLAGS=-fno-sanitize-recover=undefined -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined >/dev/null
build_targets=()
for t in $targets; do build_targets+=("fuzz_$t"); done
cmake --build "$build" --target "${build_targets[@]}" -j "$(nproc)"

# Seeds of one target into $build/fuzz-seeds/<target>.
make_seeds() {
  local t=$1 dir=$build/fuzz-seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -d "$root/fuzz/seeds/$t" ]; then cp "$root/fuzz/seeds/$t"/* "$dir/"; fi
  case $t in
    icc_profile)
      find /usr/share/color/icc -type f \( -iname '*.icc' -o -iname '*.icm' \) -exec cp {} "$dir/" \;
      cp "$root/tests/master/data/portrait-512.icc" "$dir/" ;;
    preset_list)
      cp "$root/resources/presets/presets.brisel" "$dir/" ;;
    image_file)
      cp "$root/tests/master/data/"*.png "$dir/" ;;
    palette)
      local f
      for f in "$root"/style/resources/palettes/*/*.palette; do
        cp "$f" "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"
      done ;;
  esac
}

# The cap on one allocation per target: an ICC profile is at most a few
# hundred kilobytes, a parameter text, a preset file or string some tens;
# the image reader's own cap on pixels (1 Mpixel in the fuzz target) bounds
# what it may legitimately allocate.
cap() {
  case $1 in
    image_file) echo "-malloc_limit_mb=160" ;;
    *) echo "-malloc_limit_mb=64" ;;
  esac
}

# The longest input the fuzzer makes (a kept input runs whole, whatever its
# length); a channel request is five bytes of image and twenty of request.
max_len() {
  case $1 in
    icc_profile) echo "-max_len=524288" ;;
    info_params|run_request) echo "-max_len=65536" ;;
    preset_list) echo "-max_len=131072" ;;
    preset_string) echo "-max_len=16384" ;;
    image_file) echo "-max_len=262144" ;;
    channel_request) echo "-max_len=64" ;;
    palette) echo "-max_len=65536" ;;
  esac
}

count=$(wc -w <<<"$targets")
share=$(( seconds / count ))
[ "$share" -ge 5 ] || share=5
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# fuzz_one <target>: its kept inputs, then fuzzing on its seeds. Returns
# non-zero when an input fails.
fuzz_one() {
  local t=$1 status=0
  local exe=$build/fuzz_$t
  local regressions=$root/fuzz/regressions/$t
  # Every input that once failed runs again, as it is; some are large (deep
  # nesting, many pixels), hence the longer time-out.
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "fuzz.sh: $t: $(ls "$regressions" | wc -l) regression inputs"
    # shellcheck disable=SC2046
    if ! "$exe" -timeout=60 -rss_limit_mb=2048 $(cap "$t") "$regressions"/*; then
      echo "fuzz.sh: $t: a regression input fails again"
      return 1
    fi
  fi
  make_seeds "$t"
  local corpus=$build/fuzz-corpus/$t
  local artifacts=$build/fuzz-artifacts/$t
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz.sh: $t: $(ls "$build/fuzz-seeds/$t" | wc -l) seeds, ${share} s"
  # shellcheck disable=SC2046
  if ! "$exe" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 $(cap "$t") $(max_len "$t") -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" "$build/fuzz-seeds/$t"; then
    mkdir -p "$regressions"
    local f
    for f in "$artifacts"/*; do
      [ -f "$f" ] || continue
      cp "$f" "$regressions/"
      echo "fuzz.sh: $t: failing input kept as fuzz/regressions/$t/$(basename "$f")"
    done
    status=1
  fi
  return $status
}

# Each fuzzer runs on one core: as many run at once as there are cores, each
# for its own share of the time. Their logs are printed whole, in order.
jobs=${BRISEL_FUZZ_JOBS:-$(nproc)}
logs=$build/fuzz-logs
rm -rf "$logs"
mkdir -p "$logs"
pids=()
names=()
status=0
for t in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    sleep 0.2
  done
  fuzz_one "$t" >"$logs/$t.log" 2>&1 &
  pids+=("$!")
  names+=("$t")
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; fi
  cat "$logs/${names[$i]}.log"
done
exit $status
