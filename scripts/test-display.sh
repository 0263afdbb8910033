#!/usr/bin/env bash
# Runs one test program on a virtual X display of its own.
#
# scripts/test.sh starts a pool of Xvfb servers, one per parallel test job,
# and names their lock files in BRISEL_DISPLAY_POOL (a directory holding one
# empty file per display, named by its number). This launcher takes the first
# display whose lock file it can lock, points DISPLAY at it and runs the
# program with the lock open: the lock is released when the program (and any
# child that kept the descriptor) exits. So no other test's window lies over
# this one's, takes its pointer presses, or gets into its screen captures.
#
# Without a pool (ctest run by hand, under xvfb-run or on a desktop) it runs
# the program as it is, on whatever DISPLAY says.
set -u
pool=${BRISEL_DISPLAY_POOL:-}
if [ -z "$pool" ] || [ ! -d "$pool" ]; then
  exec "$@"
fi

# Listing a program's tests needs no display of its own.
for a in "$@"; do
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done

shopt -s nullglob
locks=("$pool"/[0-9]*)
if [ ${#locks[@]} -eq 0 ]; then
  echo "test-display: no displays in $pool" >&2
  exit 1
fi
# Start the search at a place of this process's own, so that processes
# started together do not all queue on the first display's lock.
start=$(($$ % ${#locks[@]}))
while :; do
  for ((i = 0; i < ${#locks[@]}; ++i)); do
    lock=${locks[$(((start + i) % ${#locks[@]}))]}
    exec 9>>"$lock" || continue
    if flock -n 9; then
      export DISPLAY=":${lock##*/}"
      exec "$@"
    fi
    exec 9>&-
  done
  # More test processes than displays (ctest run with a larger -j than the
  # pool): wait for one to come free.
  sleep 0.05
done
