#!/usr/bin/env bash
# Peak memory of the engine with the product window open on a large image
# (default 6000x4000 RGB 8-bit, made from the sample portrait): the image
# shown, one slider change previewed, then Apply. The window is the product
# window under Xvfb, driven by the test engine's "apply" script
# (brisel-scripted-engine: the real engine entry with a script that moves a
# slider and applies). The peak is measured from outside: the resident
# high-water mark of the launcher and its children (GNU time's %M; the engine
# is the launcher's child and the larger of the two). One line per run, with
# the wall time and the MD5 of the written image.
#
# Usage: scripts/bench-window.sh [--size WxH] [--bits 8|16] [--repeat N] [--keep]
# Environment: BRISEL_BUILD_DIR (default build/), BENCH_DIR (default a temp dir).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_BUILD_DIR:-$root/build}
. "$root/scripts/bench-common.sh"
width=6000 height=4000 bits=8 repeat=1 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --size) width=${2%x*}; height=${2#*x}; shift 2 ;;
    --bits) bits=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--size WxH] [--bits 8|16] [--repeat N] [--keep]" >&2; exit 4 ;;
  esac
done

bench_need_tools bench-window brisel brisel-scripted-engine brisel-bench-image
for tool in /usr/bin/time xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench-window: $tool is needed" >&2
    exit 4
  fi
done
bench_sample_and_work
image=$work/portrait-${width}x${height}-$bits.tif
[ -f "$image" ] || "$build/brisel-bench-image" "$sample" "$width" "$height" "$bits" "$image" 2>/dev/null

echo "# $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg), image ${width}x${height} $bits-bit, $build"
printf '%-4s %8s %9s  %s\n' run wall_s peak_MiB output_md5
for ((i = 1; i <= repeat; ++i)); do
  out=$work/out.tif stats=$work/time.txt
  rm -f "$out" "$stats"
  if ! BRISEL_SCRIPT=apply xvfb-run -a -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb \
      /usr/bin/time -o "$stats" -f '%e %M' "$build/brisel" --engine "$build/brisel-scripted-engine" "$image" -o "$out" \
      >"$work/launcher.txt" 2>&1 || [ ! -f "$out" ]; then
    echo "bench-window: the window run failed:" >&2
    cat "$work/launcher.txt" >&2
    exit 3
  fi
  read -r wall rss <"$stats"
  printf '%-4s %8.2f %9d  %s\n' "$i" "$wall" "$((rss / 1024))" "$(md5sum "$out" | cut -d' ' -f1)"
done
