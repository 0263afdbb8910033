# Sourced by the bench-*.sh scripts once they have set $root, $build and
# $keep: the checks that what they run is there, and the sample portrait
# and working folder they share. NAME, where asked, is the calling script's,
# for its messages.
# shellcheck shell=bash disable=SC2154  # root, build and keep are the caller's

# bench_need_tools NAME TOOL...: exits 4 unless $build holds every TOOL.
bench_need_tools() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    if [ ! -x "$build/$tool" ]; then
      echo "$name: $build/$tool is missing; build with scripts/build.sh first" >&2
      exit 4
    fi
  done
}

# bench_need_gnu_time NAME: exits 4 without GNU time, which gives the peaks.
bench_need_gnu_time() {
  if [ ! -x /usr/bin/time ]; then
    echo "$1: /usr/bin/time (GNU time) is needed" >&2
    exit 4
  fi
}

# Sets $sample (the shared sample portrait, else the tree's) and $work
# ($BENCH_DIR, else a temporary folder that goes at exit unless $keep is 1).
bench_sample_and_work() {
  sample=$root/../shared/samples/portrait-512.png
  [ -f "$sample" ] || sample=$root/samples/portrait-512.png
  work=${BENCH_DIR:-$(mktemp -d)}
  mkdir -p "$work"
  [ "$keep" = 1 ] || [ -n "${BENCH_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
}
