#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, one per input that comes from outside)
# with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# kept regression input of each, then fuzzes each target starting from its
# kept corpus (fuzz/corpus/<target>/), its regression inputs and seeds made
# from real files. A crash, leak, time-out or allocation above a target's
# cap fails the script, and the input that did it is copied to
# fuzz/regressions/<target>/ to be kept with the fix.
#
# The short run (the test step's): BRISEL_FUZZ_SECONDS in all (default 60),
# split evenly, the targets side by side, one core each (on two cores the
# ten targets take 30 s of the test command's time; the long run below is
# where the corpus grows).
# The long run: --minutes N gives each target N minutes; the targets run
# side by side, the cores (BRISEL_FUZZ_JOBS, default all) shared among them
# as workers. Afterwards what the run found is merged into fuzz/corpus/,
# minimised by libFuzzer's merge and kept within a few hundred files and a
# few megabytes per target, so that the short runs start where it ended.
# BRISEL_FUZZ_TARGETS limits either run to some targets (blank-separated).
# BRISEL_FUZZ_TIMEOUT sets the seconds one input may take (default 10): the
# clock is the wall's, so a run that shares a busy machine at low priority
# needs more.
# BRISEL_FUZZ_STATS names a file that gets one line per target: executions,
# cov: and ft: at the end, and the kept corpus before and after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${BRISEL_FUZZ_SECONDS:-60}
minutes=0
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=${2:?--minutes needs a number}; shift 2 ;;
    --minutes=*) minutes=${1#--minutes=}; shift ;;
    *) echo "fuzz.sh: unknown argument $1 (only --minutes N)" >&2; exit 2 ;;
  esac
done
case $minutes in
  ''|*[!0-9]*) echo "fuzz.sh: --minutes takes a whole number" >&2; exit 2 ;;
esac
all_targets="icc_profile info_params run_request preset_list preset_string image_file channel_request palette block_stream settings_ini"
targets=${BRISEL_FUZZ_TARGETS:-$all_targets}
cores=${BRISEL_FUZZ_JOBS:-$(nproc)}
timeout=${BRISEL_FUZZ_TIMEOUT:-10}
# What a target keeps in the tree: its smallest inputs first, up to these.
keep_files=${BRISEL_FUZZ_KEEP_FILES:-400}
keep_bytes=${BRISEL_FUZZ_KEEP_BYTES:-4194304}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; the fuzz run is skipped"
  exit 0
fi

. "$root/scripts/ccache-dir.sh"
export CCACHE_BASEDIR=$root
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# Undefined behaviour stops the run like a crash does.
[ "${BRISEL_FUZZ_PREBUILT:-0}" = 1 ] || CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRISEL_FUZZ=ON -DBRISEL_SANITIZE=address,undefined -DBRISEL_BENCH=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_C_FLAGS=-fno-sanitize-recover=undefined -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined >/dev/null
build_targets=()
for t in $targets; do build_targets+=("fuzz_$t"); done
# BRISEL_FUZZ_PREBUILT=1 takes the targets as built: a run of some targets
# beside a long run of others must not relink the binaries those are using.
if [ "${BRISEL_FUZZ_PREBUILT:-0}" != 1 ]; then
  cmake --build "$build" --target "${build_targets[@]}" -j "${BRISEL_BUILD_JOBS:-$(nproc)}"
fi

# Seeds of one target into $build/fuzz-seeds/<target>: the committed ones and
# real files of the machine's packages where they are installed.
make_seeds() {
  local t=$1 dir=$build/fuzz-seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -d "$root/fuzz/seeds/$t" ]; then cp "$root/fuzz/seeds/$t"/* "$dir/"; fi
  case $t in
    icc_profile)
      # Working-space, press, camera and display profiles of the free
      # profile packages, the colour daemon's and the PostScript
      # interpreter's, and the profiler's reference set.
      local d f
      for d in /usr/share/color/icc /usr/share/color/argyll/ref; do
        [ -d "$d" ] || continue
        find "$d" -type f \( -iname '*.icc' -o -iname '*.icm' \) -print0 |
          while IFS= read -r -d '' f; do cp "$f" "$dir/$(echo "${f#/usr/share/color/}" | tr '/' '-')"; done
      done
      cp "$root/tests/master/data/portrait-512.icc" "$dir/" ;;
    preset_list)
      cp "$root/resources/presets/presets.brisel" "$dir/" ;;
    image_file)
      cp "$root/tests/master/data/"*.png "$dir/"
      # One small real file of each kind the installed packages ship (their
      # icons, documentation images): the description without the sizes
      # tells the kinds apart.
      local f
      command -v file >/dev/null 2>&1 || return 0
      find /usr/share -xdev -type f \( -iname '*.png' -o -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.tif' \
        -o -iname '*.tiff' \) -size -24k -print0 2>/dev/null | xargs -0 -r file -N -F '|' |
        sed -E 's/, [0-9]+ ?x ?[0-9]+//; s/, density [0-9x]+//; s/, segment length [0-9]+//; s/comment: "[^"]*"//' |
        sort -t'|' -k2,2 -u | cut -d'|' -f1 |
        while IFS= read -r f; do cp "$f" "$dir/real-$(basename "$(dirname "$f")")-$(basename "$f")"; done || true ;;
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
# what it may legitimately allocate, and the engine's reply to a run may
# carry texts as large as one message (64 MB).
cap() {
  case $1 in
    image_file|block_stream) echo "-malloc_limit_mb=160" ;;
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
    block_stream) echo "-max_len=32768" ;;
  esac
}

count=$(wc -w <<<"$targets")
if [ "$minutes" -gt 0 ]; then
  share=$(( minutes * 60 ))
  # The cores shared among the targets, one worker at least each.
  workers=$(( cores / count ))
  [ "$workers" -ge 1 ] || workers=1
  jobs=$count
else
  share=$(( seconds / count ))
  [ "$share" -ge 5 ] || share=5
  workers=1
  jobs=$cores
fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"

# "files bytes" of a folder.
corpus_size() {
  if [ -d "$1" ]; then
    echo "$(find "$1" -type f | wc -l) $(find "$1" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')"
  else
    echo "0 0"
  fi
}

# Merges the kept corpus, the seeds and what this run found into a new kept
# corpus: libFuzzer keeps the smallest inputs that together reach every
# feature; the largest of those go until the target's share fits.
keep_corpus() {
  local t=$1 exe=$build/fuzz_$t
  local kept=$root/fuzz/corpus/$t merged=$build/fuzz-merged/$t
  # A control file left by an earlier merge would make this one resume it,
  # over files that may be gone.
  rm -rf "$merged" "$build/fuzz-merged/$t.control"
  mkdir -p "$merged" "$kept"
  # shellcheck disable=SC2046
  if ! "$exe" -merge=1 -timeout="$timeout" -rss_limit_mb=2048 $(cap "$t") $(max_len "$t") \
    -merge_control_file="$build/fuzz-merged/$t.control" \
    "$merged" "$kept" "$build/fuzz-seeds/$t" "$build/fuzz-corpus/$t" >"$build/fuzz-logs/$t.merge.log" 2>&1; then
    echo "fuzz.sh: $t: the merge failed (fuzz-logs/$t.merge.log); the kept corpus stays as it was"
    return 0
  fi
  local files total
  while :; do
    read -r files total < <(corpus_size "$merged")
    if [ "$files" -le "$keep_files" ] && [ "$total" -le "$keep_bytes" ]; then break; fi
    rm -f "$(find "$merged" -type f -printf '%s %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-)"
  done
  rm -rf "$kept"
  mv "$merged" "$kept"
}

# fuzz_one <target>: its kept inputs, then fuzzing from its corpus. Returns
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
    if ! "$exe" -timeout=$(( timeout * 6 )) -rss_limit_mb=2048 $(cap "$t") "$regressions"/*; then
      echo "fuzz.sh: $t: a regression input fails again"
      return 1
    fi
  fi
  make_seeds "$t"
  local corpus=$build/fuzz-corpus/$t
  local artifacts=$build/fuzz-artifacts/$t
  local kept=$root/fuzz/corpus/$t
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  local starts=("$build/fuzz-seeds/$t")
  [ -d "$kept" ] && starts=("$kept" "${starts[@]}")
  [ -d "$regressions" ] && starts+=("$regressions")
  echo "fuzz.sh: $t: kept corpus $(corpus_size "$kept" | awk '{print $1 " files, " $2 " bytes"}'), $(ls "$build/fuzz-seeds/$t" | wc -l) seeds, ${share} s, $workers worker(s)"
  local parallel=()
  [ "$workers" -gt 1 ] && parallel=(-fork="$workers" -ignore_crashes=0)
  # New inputs go to the first folder, the run's own; the others are read.
  # shellcheck disable=SC2046
  if ! "$exe" "${parallel[@]}" -max_total_time="$share" -timeout="$timeout" -rss_limit_mb=2048 $(cap "$t") $(max_len "$t") \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${starts[@]}"; then
    mkdir -p "$regressions"
    local f
    for f in "$artifacts"/*; do
      # Slow inputs are only reported, not failures.
      [ -f "$f" ] && [[ $(basename "$f") != slow-unit-* ]] || continue
      cp "$f" "$regressions/"
      echo "fuzz.sh: $t: failing input kept as fuzz/regressions/$t/$(basename "$f")"
    done
    status=1
  fi
  if [ "$minutes" -gt 0 ]; then
    local before after
    before=$(corpus_size "$kept")
    keep_corpus "$t"
    after=$(corpus_size "$kept")
    echo "fuzz.sh: $t: kept corpus $before -> $after (files bytes)"
  fi
  return $status
}

# The last executions, cov: and ft: of a target's log, and its kept corpus.
stats_line() {
  local t=$1 log=$build/fuzz-logs/$1.log
  local execs cov ft
  # The count that leads libFuzzer's status lines is the run's executions.
  execs=$(grep -o '^#[0-9][0-9]*' "$log" | tail -n 1 | tr -d '#')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | awk '{print $2}')
  # Where the run began: the coverage of its starting inputs.
  local start
  start=$(grep -m 1 'INITED' "$log" | grep -o 'cov: [0-9]* ft: [0-9]*' || true)
  echo "$t executions=${execs:-?} cov=${cov:-?} ft=${ft:-?} start=(${start:-?}) $(grep -o 'kept corpus [0-9]* [0-9]* -> [0-9]* [0-9]*' "$log" || true)"
}

logs=$build/fuzz-logs
mkdir -p "$logs"
# Only this run's targets: another run of other targets may share the tree.
for t in $targets; do rm -f "$logs/$t".*; done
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
if [ -n "${BRISEL_FUZZ_STATS:-}" ]; then
  : >"$BRISEL_FUZZ_STATS"
  for t in "${names[@]}"; do stats_line "$t" >>"$BRISEL_FUZZ_STATS"; done
fi
exit $status
