#!/usr/bin/env bash
# Checks the libraries' includes, installs what is missing, builds, and runs
# every test (under a virtual X display with Mesa's software GL), then the
# ThreadSanitizer build's tests.
# BRISEL_SKIP_SLOW=1 leaves out the tests labelled "slow" (CI runs them all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Includes that run against the libraries' order fail the run at once.
"$root/scripts/check-includes.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
exclude=()
if [ "${BRISEL_SKIP_SLOW:-0}" = 1 ]; then exclude=(-LE slow); fi

cd "$root/build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 "${exclude[@]}"

# Every reader of outside input under libFuzzer for a bounded time (clang only).
"$root/scripts/fuzz.sh"

# Threaded code again under ThreadSanitizer.
BRISEL_BUILD_DIR="$root/build-tsan" "$root/scripts/build.sh" -DBRISEL_SANITIZE=thread -DBRISEL_BENCH=OFF
cd "$root/build-tsan"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -L tsan
