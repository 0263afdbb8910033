#!/usr/bin/env bash
# Peak memory of the engine for long thin images beside a square one of about
# the same pixel count (316x316 against 100000x1, 1x100000 and 3x20000, RGB
# 8-bit, the sample portrait's pixels laid out in reading order so that the
# thin images hold skin too), "TAVRO Default", in the batch run and in the
# window. The peak is measured from outside: the resident high-water mark of
# the launcher and its children (GNU time's %M; the engine is the launcher's
# child and the larger of the two). The window is the product window under
# Xvfb, driven by the test engine's "apply" script (brisel-scripted-engine:
# the real engine entry with a script that moves a slider and applies).
# One line per run, with the peak as a multiple of the square's; the target
# is at most twice. --shapes names the shapes, the square first (for the
# widest: --shapes "1000x1000 1000000x1 1x1000000"); each line also gives the
# run's wall time in seconds.
#
# Usage: scripts/bench-thin.sh [--batch-only | --window-only] [--shapes "SQUARE SHAPE..."] [--keep]
# Environment: BRISEL_BUILD_DIR (default build/), BENCH_DIR (default a temp dir).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_BUILD_DIR:-$root/build}
. "$root/scripts/bench-common.sh"
batch=1 window=1 keep=0
shapes="316x316 100000x1 1x100000 3x20000"
while [ $# -gt 0 ]; do
  case $1 in
    --batch-only) window=0; shift ;;
    --window-only) batch=0; shift ;;
    --keep) keep=1; shift ;;
    --shapes) [ $# -ge 2 ] || { echo "bench-thin: --shapes needs a list" >&2; exit 4; }; shapes=$2; shift 2 ;;
    *) echo "usage: $0 [--batch-only | --window-only] [--shapes \"SQUARE SHAPE...\"] [--keep]" >&2; exit 4 ;;
  esac
done

tools=(brisel brisel-engine brisel-bench-image)
[ "$window" = 0 ] || tools+=(brisel-scripted-engine)
bench_need_tools bench-thin "${tools[@]}"
bench_need_gnu_time bench-thin
if [ "$window" = 1 ] && ! command -v xvfb-run >/dev/null; then
  echo "bench-thin: xvfb-run is needed for the window runs (or use --batch-only)" >&2
  exit 4
fi
bench_sample_and_work

for shape in $shapes; do
  case $shape in
    [1-9]*x[1-9]*) ;;
    *) echo "bench-thin: a shape is WIDTHxHEIGHT, not $shape" >&2; exit 4 ;;
  esac
  image=$work/walk-$shape.tif
  [ -f "$image" ] || "$build/brisel-bench-image" --walk "$sample" "${shape%x*}" "${shape#*x}" 8 "$image" 2>/dev/null
done

# peak MODE SHAPE: the peak resident MB and the wall seconds of one run.
peak() {
  local mode=$1 shape=$2 stats=$work/time.txt out=$work/out.tif
  rm -f "$out" "$stats"
  local ok=1
  if [ "$mode" = batch ]; then
    QT_QPA_PLATFORM=offscreen /usr/bin/time -o "$stats" -f '%M %e' "$build/brisel" --batch --preset 'TAVRO Default' \
      "$work/walk-$shape.tif" -o "$out" >"$work/launcher.txt" 2>&1 || ok=0
  else
    BRISEL_SCRIPT=apply xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb \
      /usr/bin/time -o "$stats" -f '%M %e' "$build/brisel" --engine "$build/brisel-scripted-engine" \
      "$work/walk-$shape.tif" -o "$out" >"$work/launcher.txt" 2>&1 || ok=0
  fi
  if [ "$ok" = 0 ] || [ ! -f "$out" ]; then
    echo "bench-thin: the $mode run of $shape failed:" >&2
    cat "$work/launcher.txt" >&2
    exit 3
  fi
  local kb seconds
  read -r kb seconds <"$stats"
  echo "$((kb / 1024)) $seconds"
}

echo "# $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg)"
printf '%-7s %-12s %9s %9s %9s\n' mode shape peak_MB x_square seconds
for mode in batch window; do
  { [ "$mode" = batch ] && [ "$batch" = 0 ]; } && continue
  { [ "$mode" = window ] && [ "$window" = 0 ]; } && continue
  square=
  for shape in $shapes; do
    result=$(peak "$mode" "$shape")
    read -r mb seconds <<<"$result"
    [ -n "$square" ] || square=$mb
    printf '%-7s %-12s %9d %9.2f %9s\n' "$mode" "$shape" "$mb" "$(echo "$mb / $square" | bc -l)" "$seconds"
  done
done
