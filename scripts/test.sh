#!/usr/bin/env bash
# Checks the libraries' includes, installs what is missing, builds, and runs
# every test (under a virtual X display with Mesa's software GL), the fuzz
# pass, then the ThreadSanitizer build's tests. Prints how long each step
# took and how often ccache hit, per step and in a summary at the end.
# BRISEL_SKIP_SLOW=1 leaves out the tests labelled "slow" (CI runs them all);
# BRISEL_SKIP_INSTALL=1 leaves out the package check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/brisel-ccache}
mkdir -p "$CCACHE_DIR"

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
  local status=$?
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
trap print_summary EXIT

# Includes that run against the libraries' order fail the run at once.
step "include check" "$root/scripts/check-includes.sh"
if [ "${BRISEL_SKIP_INSTALL:-0}" != 1 ]; then
  step "install" "$root/scripts/install-deps.sh"
fi
step "build" "$root/scripts/build.sh"

export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
exclude=()
if [ "${BRISEL_SKIP_SLOW:-0}" = 1 ]; then exclude=(-LE slow); fi

run_tests() {
  cd "$root/build"
  local status=0
  # Start the search for a free display at a number of our own, so runs that
  # start at the same moment on one machine do not race for the same one.
  # A window test that loses a race for the shared display on a loaded
  # machine gets one more run; its first failure stays in the log.
  xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24 -noreset" \
    ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2 -E "$pointer_tests" "${exclude[@]}" ||
    status=$?
  # The tests that drive the display's real pointer, the tool pictures read
  # back from the screen, and the tests that ask the display which window lies
  # under a point run alone afterwards: a window another program's test shows
  # under the pointer takes its presses, one shown over a tool's window gets
  # into its picture, and one over the picked point hides the image from it.
  xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24 -noreset" \
    ctest --output-on-failure -j 1 --timeout 600 --repeat until-pass:2 -R "$pointer_tests" "${exclude[@]}" ||
    status=$?
  return $status
}
pointer_tests='^test_gui\.DockingPointer$|^test_view\.(InternalAssistant|Navigator|PenTool|PreviewRectTool|ZoomTool)$|^test_document\.WorkSpaceView$'

step "tests" run_tests

# Every reader of outside input under libFuzzer for a bounded time (clang only).
step "fuzz build and run" "$root/scripts/fuzz.sh"

# Threaded code again under ThreadSanitizer: only the suites labelled tsan
# and the libraries they link are built.
tsan_build() {
  BRISEL_BUILD_DIR="$root/build-tsan" BRISEL_BUILD_TARGETS="brisel_tsan_tests" \
    "$root/scripts/build.sh" -DBRISEL_SANITIZE=thread -DBRISEL_BENCH=OFF
}
step "TSan build" tsan_build

tsan_tests() {
  cd "$root/build-tsan"
  # No display here: the suites that need an application draw offscreen.
  QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j "$(nproc)" --timeout 600 -L tsan
}
step "TSan tests" tsan_tests
