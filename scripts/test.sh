#!/usr/bin/env bash
# Checks the libraries' includes, installs what is missing, builds, and runs
# every test (under a virtual X display with Mesa's software GL), the fuzz
# pass, then the ThreadSanitizer build's tests. Prints how long each step
# took and how often ccache hit, per step and in a summary at the end.
# BRISEL_SKIP_SLOW=1 leaves out the tests labelled "slow" (CI runs them all);
# BRISEL_SKIP_INSTALL=1 leaves out the package check; BRISEL_STEPS (a list of
# includes, install, build, tests, whole, fuzz, tsan-build, tsan-tests) runs
# only those steps; BRISEL_TEST_JOBS sets how many tests run at once (default:
# half again as many as there are processors), BRISEL_DISPLAY_BASE the first
# X display number tried for the tests' virtual displays, BRISEL_WHOLE_SEED
# the shuffle seed of the whole step (default: a new one each run).
# BRISEL_WHOLE_REPEAT=N runs the whole step N times, each with a new seed
# (the first one BRISEL_WHOLE_SEED when set), and stops at the first failing
# round, whose replay command it prints; a stress test for cases that fail
# only now and then.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ccache-dir.sh"

summary=()
run_start=$SECONDS

# Hits and misses of the cache so far, as "hits misses".
ccache_counts() {
  if ! command -v ccache >/dev/null 2>&1; then
    echo "0 0"
    return
  fi
  ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { h += $2 }
    $1 == "cache_miss" { m += $2 }
    END { print h + 0, m + 0 }'
}

# step <name> <command...>: runs the command, then prints and records its wall
# time and the cache's hits and misses meanwhile (the cache may be shared with
# other builds on the machine, whose compilations count too).
step() {
  local name=$1
  shift
  local t0=$SECONDS before after
  before=$(ccache_counts)
  echo "==> $name"
  local status=0
  "$@" || status=$?
  after=$(ccache_counts)
  local secs=$((SECONDS - t0))
  local line
  line=$(awk -v n="$name" -v s="$secs" -v b="$before" -v a="$after" 'BEGIN {
    split(b, x, " "); split(a, y, " ")
    h = y[1] - x[1]; m = y[2] - x[2]
    if (h + m > 0) c = sprintf("ccache %d hits, %d misses (%.0f%% hit)", h, m, 100 * h / (h + m))
    else c = "ccache not used"
    printf "%-24s %6d s   %s", n, s, c
  }')
  summary+=("$line")
  echo "<== $line"
  return $status
}

print_summary() {
  local status=${1:-$?}
  echo
  echo "==== step timings (wall seconds) ===="
  local l
  for l in "${summary[@]}"; do echo "$l"; done
  printf '%-24s %6d s\n' "total" $((SECONDS - run_start))
  if command -v ccache >/dev/null 2>&1; then
    echo "==== ccache ===="
    ccache --show-stats 2>/dev/null | sed -n '1,12p'
  fi
  return $status
}
# The tests' virtual displays: the servers' process ids and the directory of
# their lock files (see tests/support/launcher/TestDisplayLauncher.cpp).
xvfb_pids=()
display_pool=
ctest_pid=
waits_pid=
whole_pids=()

# running_job <pid>: whether the pid is one of this shell's background jobs
# that has not ended. The shell collects an ended job's status as soon as it
# can, and the system may then give its number to a new process (a test's
# engine, another run's server): a signal or `kill -0` sent to the number of a
# job that has ended may reach that process instead. A job that has ended but
# whose status is not yet collected keeps its number, so signalling a job
# this says runs is safe.
running_job() {
  local p
  for p in $(jobs -rp); do
    if [ "$p" = "$1" ]; then return 0; fi
  done
  return 1
}

# stop_job <pid>: ends one of this shell's background jobs and collects it.
stop_job() {
  if running_job "$1"; then kill "$1" 2>/dev/null || true; fi
  wait "$1" 2>/dev/null || true
}

stop_displays() {
  local p
  for p in $ctest_pid $waits_pid "${whole_pids[@]}"; do stop_job "$p"; done
  ctest_pid=
  waits_pid=
  whole_pids=()
  # Xvfb misses a SIGTERM that lands just before it goes to sleep, and then
  # sleeps until its next timer, ten minutes on: the request is repeated
  # until the servers have ended, and those left after ten seconds are killed.
  local left tries=0
  while :; do
    left=()
    for p in "${xvfb_pids[@]}"; do if running_job "$p"; then left+=("$p"); fi; done
    if [ ${#left[@]} -eq 0 ]; then break; fi
    if [ $tries -ge 50 ]; then
      kill -KILL "${left[@]}" 2>/dev/null || true
      break
    fi
    kill "${left[@]}" 2>/dev/null || true
    sleep 0.2
    tries=$((tries + 1))
  done
  for p in "${xvfb_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  xvfb_pids=()
  if [ -n "$display_pool" ]; then rm -rf "$display_pool"; fi
  display_pool=
  display_next=
}

on_exit() {
  local status=$?
  stop_displays
  print_summary "$status"
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# start_displays <count>: starts Xvfb servers until the pool has that many
# and makes one lock file per display in $display_pool. Numbers are tried
# upwards from a start of this run's own; a number another server holds
# (another run on this machine) makes that Xvfb exit at once, and the next
# number is tried.
display_ready=0
display_next=
start_displays() {
  local count=$1
  local n=${display_next:-${BRISEL_DISPLAY_BASE:-$((100 + $$ % 800))}}
  local last=$((n + count + 200))
  if [ -z "$display_pool" ]; then
    display_pool=$(mktemp -d "${TMPDIR:-/tmp}/brisel-displays.XXXXXX")
    mkdir "$display_pool/locks"
  fi
  # A server started with SIGUSR1 ignored signals its parent once it accepts
  # clients.
  trap 'display_ready=1' USR1
  while [ ${#xvfb_pids[@]} -lt "$count" ]; do
    if [ "$n" -gt "$last" ]; then
      echo "no free X display number up to $last" >&2
      trap - USR1
      return 1
    fi
    display_ready=0
    (
      trap '' USR1
      exec Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp >"$display_pool/xvfb.$n.log" 2>&1
    ) &
    local pid=$! waited=0
    while [ "$display_ready" = 0 ] && running_job "$pid" && [ $waited -lt 400 ]; do
      sleep 0.05
      waited=$((waited + 1))
    done
    if [ "$display_ready" = 1 ] && running_job "$pid"; then
      xvfb_pids+=("$pid")
      : >"$display_pool/locks/$n"
    else
      stop_job "$pid"
    fi
    n=$((n + 1))
  done
  display_next=$n
  trap - USR1
}

# wanted <step>: whether BRISEL_STEPS (unset: every step) names the step.
wanted() {
  [ -z "${BRISEL_STEPS:-}" ] || [[ " ${BRISEL_STEPS//,/ } " == *" $1 "* ]]
}

# Includes that run against the libraries' order, or a source that drifts
# from .clang-format, fail the run at once; the format check waits for the
# install, which brings its formatter.
if wanted includes; then step "include check" "$root/scripts/check-includes.sh"; fi
if [ "${BRISEL_SKIP_INSTALL:-0}" != 1 ] && wanted install; then
  step "install" "$root/scripts/install-deps.sh"
fi
if wanted includes; then step "format check" "$root/scripts/check-format.sh"; fi
if wanted build; then step "build" "$root/scripts/build.sh"; fi

export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
run_tests() {
  cd "$root/build"
  # Half again as many tests as cores: a test spends part of its time
  # waiting on the engine it started, the X server or a timer, and with one
  # test per core the cores stood idle a fifth of the time (on 2 cores, 191
  # s against 159 s for the whole pass).
  local cores
  cores=$(nproc)
  local jobs=${BRISEL_TEST_JOBS:-$(((3 * cores + 1) / 2))}
  # Every test process runs on a virtual display of its own (the tests'
  # launcher takes one from the pool), so no other test's window lies over its
  # windows, takes the pointer it drives or gets into its screen captures.
  # Listing the tests (before any runs) uses the first display.
  start_displays "$jobs" || return 1
  local first
  first=$(ls "$display_pool/locks" | sort -n | head -n 1)
  export DISPLAY=":$first"
  # The cases labelled "waits" spend their time waiting out the link's time
  # limits: they run all at once in a pass of their own beside the others
  # (with displays of their own), instead of holding one of the cores' slots
  # for a minute and a half. Without the slow tests, neither pass runs them.
  local waiting=0 exclude=(-LE waits)
  if [ "${BRISEL_SKIP_SLOW:-0}" = 1 ]; then
    exclude=(-LE slow)
  else
    waiting=$(ctest -N -L waits | sed -n 's/^Total Tests: //p')
    waiting=${waiting:-0}
    start_displays $((jobs + waiting)) || return 1
  fi
  export BRISEL_DISPLAY_POOL="$display_pool/locks"
  local status=0
  # Every test runs once: a case that fails only now and then is a fault to
  # find, and a rerun that passed would hide it.
  mkdir -p "$root/build/Testing"
  if [ "$waiting" -gt 0 ]; then
    ctest --output-on-failure -j "$waiting" --timeout 600 -L waits \
      >"$root/build/Testing/waits.log" 2>&1 &
    waits_pid=$!
  fi
  # In the background, so that an interrupt ends the run at once (the exit
  # trap stops it and the displays) instead of after the last test.
  ctest --output-on-failure -j "$jobs" --timeout 600 "${exclude[@]}" &
  ctest_pid=$!
  wait "$ctest_pid" || status=$?
  ctest_pid=
  if [ -n "$waits_pid" ]; then
    wait "$waits_pid" || status=$?
    waits_pid=
    echo "---- the cases that wait out time limits, run beside the others:"
    cat "$root/build/Testing/waits.log"
  fi
  stop_displays
  return $status
}

if wanted tests; then step "tests" run_tests; fi

# The test programs' paths, each once, as ctest runs them, without those
# labelled slow (programs not built skipped). The slow programs' exhaustive
# cases and the waits run once, in the tests step: run again here, they
# took about a tenth of this step's time on two cores.
test_programs() {
  local filter=(-LE slow)
  # The commands' items are the launcher, the program and its filter. The
  # programs lie in the build folder; only their names are taken from the
  # listing, which writes a path's non-ASCII letters as JSON escapes.
  ctest -N "${filter[@]}" --show-only=json-v1 |
    grep -oE '"/[^"]*/test_[A-Za-z0-9_]+"' | sed -E 's|.*/||; s|"$||' |
    sort -u |
    while read -r n; do if [ -x "$PWD/$n" ]; then echo "$PWD/$n"; fi; done
}

# How many of the whole step's programs still run, into whole_count (not
# printed: the job table is this shell's, not a command substitution's).
whole_count=0
whole_running() {
  local q running
  running=" $(jobs -rp | tr '\n' ' ') "
  whole_count=0
  for q in "${whole_pids[@]}"; do
    if [[ "$running" == *" $q "* ]]; then whole_count=$((whole_count + 1)); fi
  done
}

# Every test program once more, whole and in one process, its cases in an
# order shuffled with one seed for the run: a case that passes only in its
# suite's own process, or only after another case, fails here. The programs
# run side by side, each on a display of the pool; a failure is replayed with
# the printed command.
run_whole() {
  cd "$root/build"
  local cores jobs seed
  cores=$(nproc)
  jobs=${BRISEL_TEST_JOBS:-$(((3 * cores + 1) / 2))}
  # GoogleTest takes seeds from 1 to 99999 (0 picks one from the clock).
  seed=${BRISEL_WHOLE_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
  # Listing the programs' tests (ctest does it first) runs on the first display.
  start_displays "$jobs" || return 1
  local first
  first=$(ls "$display_pool/locks" | sort -n | head -n 1)
  export DISPLAY=":$first"
  # The programs that took longest last time start first, so that none of
  # them is left to run alone at the end: their times in the last whole step,
  # else the sum of their suites' times in ctest's record of the tests step.
  local times="$root/build/Testing/whole-times" programs=()
  local costs="$root/build/Testing/Temporary/CTestCostData.txt"
  touch "$times" 2>/dev/null || true
  mapfile -t programs < <(test_programs | awk -v t="$times" -v c="$costs" '
    BEGIN {
      while ((getline l < t) > 0) { split(l, f, " "); secs[f[1]] = f[2] }
      while ((getline l < c) > 0) {
        if (split(l, f, " ") != 3) continue
        p = f[1]; sub("[.].*", "", p); cost[p] += f[3]
      }
    }
    { n = $0; sub(".*/", "", n); print (n in secs ? secs[n] : (n in cost ? cost[n] : 0)), $0 }' |
    sort -k1,1nr | cut -d" " -f2-)
  if [ ${#programs[@]} -eq 0 ]; then
    echo "no test programs built"
    return 1
  fi
  export BRISEL_DISPLAY_POOL="$display_pool/locks"
  export BRISEL_BUILD_DIR="$root/build" BRISEL_SOURCE_DIR="$root"
  # The logs of this run's round, in a folder of this run's own (another run
  # of the whole step in the same tree must neither clear them nor mix its
  # failures in); Testing/whole points at the latest.
  local logs="$root/build/Testing/whole.$$" latest="$root/build/Testing/whole"
  rm -rf "$logs"
  mkdir -p "$logs"
  if [ -d "$latest" ] && [ ! -L "$latest" ]; then rm -rf "$latest"; fi
  ln -sfn "whole.$$" "$latest"
  # Those of runs that have ended go (a probe only: no signal is sent).
  local old
  for old in "$root/build/Testing"/whole.*; do
    if [ -d "$old" ] && [ "$old" != "$logs" ] && ! kill -0 "${old##*.}" 2>/dev/null; then rm -rf "$old"; fi
  done
  echo "shuffle seed $seed for ${#programs[@]} programs, $jobs at a time"
  local p name
  for p in "${programs[@]}"; do
    # The displays' servers are this shell's jobs too: count the programs.
    whole_running
    while [ "$whole_count" -ge "$jobs" ]; do
      sleep 0.2
      whole_running
    done
    name=$(basename "$p")
    (
      t0=$SECONDS
      rc=0
      timeout -k 10 1800 "$root/build/brisel-test-display" "$p" --gtest_shuffle \
        --gtest_random_seed="$seed" --gtest_brief=1 >"$logs/$name.log" 2>&1 || rc=$?
      echo "$name $((SECONDS - t0))" >>"$logs/times"
      if [ $rc = 0 ]; then
        printf 'passed %-28s %5d s\n' "$name" $((SECONDS - t0))
      else
        printf 'FAILED %-28s %5d s (status %d)\n' "$name" $((SECONDS - t0)) "$rc"
        echo "$name" >>"$logs/failed"
      fi
    ) &
    whole_pids+=($!)
  done
  for p in "${whole_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  whole_pids=()
  stop_displays
  if [ -s "$logs/times" ]; then cp "$logs/times" "$times"; fi
  if [ ! -s "$logs/failed" ]; then return 0; fi
  while read -r name; do
    echo "---- $name (log: $logs/$name.log):"
    tail -n 200 "$logs/$name.log"
    echo "replay: (cd \"$root/build\" && xvfb-run -a -s '-screen 0 1280x1024x24' ./$name --gtest_shuffle --gtest_random_seed=$seed)"
  done <"$logs/failed"
  return 1
}
# The whole step BRISEL_WHOLE_REPEAT times, a new seed each round, up to the
# first round that fails.
run_whole_repeated() {
  local rounds=${BRISEL_WHOLE_REPEAT:-1} round t0 status
  if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "BRISEL_WHOLE_REPEAT must be a positive number, not '$rounds'" >&2
    return 2
  fi
  local first=${BRISEL_WHOLE_SEED:-} seeds=()
  for ((round = 1; round <= rounds; ++round)); do
    local seed=$(((RANDOM * 32768 + RANDOM) % 99999 + 1))
    if [ "$round" = 1 ] && [ -n "$first" ]; then seed=$first; fi
    if [ "$rounds" -gt 1 ]; then echo "---- whole step, round $round of $rounds"; fi
    t0=$SECONDS
    status=0
    BRISEL_WHOLE_SEED=$seed run_whole || status=$?
    seeds+=("$seed:$((SECONDS - t0))s")
    if [ "$rounds" -gt 1 ]; then
      echo "---- round $round of $rounds, seed $seed: $([ $status = 0 ] && echo passed || echo FAILED) in $((SECONDS - t0)) s"
    fi
    if [ $status != 0 ]; then
      if [ "$rounds" -gt 1 ]; then
        echo "whole step failed in round $round of $rounds (seeds and times so far: ${seeds[*]})"
        echo "replay the round: BRISEL_STEPS=whole BRISEL_WHOLE_SEED=$seed \"$root/scripts/test.sh\""
      fi
      return $status
    fi
  done
  if [ "$rounds" -gt 1 ]; then echo "whole step passed $rounds rounds in a row (seeds and times: ${seeds[*]})"; fi
}
if wanted whole; then step "whole programs, shuffled" run_whole_repeated; fi

# Every reader of outside input under libFuzzer for a bounded time (clang only).
if wanted fuzz; then step "fuzz build and run" "$root/scripts/fuzz.sh"; fi

# Threaded code again under ThreadSanitizer: only the suites labelled tsan
# and the libraries they link are built.
tsan_build() {
  # The pixel family units, which this build compiles without instrumentation,
  # come from the plain build when there is one (brought up to date first).
  local lend=""
  if [ -f "$root/build/build.ninja" ] && cmake --build "$root/build" --target processing >/dev/null; then
    lend="$root/build"
  fi
  BRISEL_BUILD_DIR="$root/build-tsan" BRISEL_BUILD_TARGETS="brisel_tsan_tests" \
    "$root/scripts/build.sh" -DBRISEL_SANITIZE=thread -DBRISEL_BENCH=OFF -DBRISEL_PIXEL_OBJECTS_FROM="$lend"
}
if wanted tsan-build; then step "TSan build" tsan_build; fi

tsan_tests() {
  cd "$root/build-tsan"
  # No display here: the suites that need an application draw offscreen.
  QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j "$(nproc)" --timeout 600 -L tsan
}
if wanted tsan-tests; then step "TSan tests" tsan_tests; fi
