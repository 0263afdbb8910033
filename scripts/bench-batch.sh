#!/usr/bin/env bash
# Times the batch run end to end through the launcher on a 24-megapixel
# portrait (8-bit and 16-bit RGB TIFF made from the sample portrait), with
# neutral parameters and with "TAVRO Default", on one worker and on all.
# One line per run: wall and CPU seconds, peak resident memory (the larger
# of launcher and engine; the engine is the launcher's child) and the MD5 of
# the written image. With --launcher-only it first times the launcher's own
# read and write of the same TIFF (bench_LauncherFileBench, best of three, no
# engine and no window) and prints each neutral run's wall time as a multiple
# of it.
#
# Usage: scripts/bench-batch.sh [--size WxH] [--repeat N] [--keep] [--bits 8|16|both]
#                               [--default-only | --neutral-only] [--launcher-only]
# Environment: BRISEL_BUILD_DIR (default build/), BENCH_DIR (default a temp dir).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRISEL_BUILD_DIR:-$root/build}
. "$root/scripts/bench-common.sh"
width=6000 height=4000 repeat=1 keep=0 depths="8 16" neutral=1 default=1 launcherOnly=0
while [ $# -gt 0 ]; do
  case $1 in
    --size) width=${2%x*}; height=${2#*x}; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --bits) depths=${2/both/8 16}; shift 2 ;;
    --default-only) neutral=0; shift ;;
    --neutral-only) default=0; shift ;;
    --launcher-only) launcherOnly=1; shift ;;
    *) echo "usage: $0 [--size WxH] [--repeat N] [--keep] [--bits 8|16|both] [--default-only | --neutral-only] [--launcher-only]" >&2
       exit 4 ;;
  esac
done

tools=(brisel brisel-engine brisel-bench-image)
[ "$launcherOnly" = 0 ] || tools+=(bench_LauncherFileBench)
bench_need_tools bench-batch "${tools[@]}"
bench_need_gnu_time bench-batch
bench_sample_and_work

printf 'z\n{\n    n kSSm\n    v 0\n}\n' >"$work/neutral.info"
for bits in 8 16; do
  image=$work/portrait-${width}x${height}-$bits.tif
  [ -f "$image" ] || "$build/brisel-bench-image" "$sample" "$width" "$height" "$bits" "$image"
done

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "# $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg), image ${width}x${height}"
printf '%-7s %-14s %-7s %8s %8s %9s  %s\n' image params workers wall_s cpu_s peak_MB output_md5

# The launcher's read and write of IMAGE with BITS per sample, in seconds
# (best of the benchmark's iterations).
launcherSeconds() {
  local image=$1 bits=$2 json=$work/launcher.json
  if ! env "BRISEL_BENCH_TIFF$bits=$image" "$build/bench_LauncherFileBench" \
      --benchmark_filter="^BM_LauncherReadWrite/bits:$bits/" --benchmark_format=json >"$json" 2>"$work/launcher.txt"; then
    echo "bench-batch: bench_LauncherFileBench failed:" >&2
    cat "$work/launcher.txt" >&2
    exit 3
  fi
  python3 -c 'import json, sys; print("%.3f" % (json.load(open(sys.argv[1]))["benchmarks"][0]["best_ms"] / 1000))' "$json"
}

declare -A launcherWall
# run LABEL PARAMS-LABEL WORKERS -- launcher arguments...
run() {
  local image=$1 label=$2 workers=$3
  shift 3
  local out=$work/out.tif stats=$work/time.txt
  rm -f "$out"
  local env=()
  case $workers in all | -) ;; *) env=(TAVRO_OVERRIDE_THREADS="$workers") ;; esac
  if ! env "${env[@]}" /usr/bin/time -o "$stats" -f '%e %U %S %M' "$build/brisel" "$@" "$image" -o "$out" \
      >"$work/launcher.txt" 2>&1; then
    echo "bench-batch: the run failed:" >&2
    cat "$work/launcher.txt" >&2
    exit 3
  fi
  local sum=-
  [ -f "$out" ] && sum=$(md5sum "$out" | cut -d' ' -f1)
  read -r wall user sys rss <"$stats"
  local bits
  bits=$(basename "$image" .tif | sed 's/.*-//')
  local ratio=
  [ "$label" != neutral ] || [ -z "${launcherWall[$bits]:-}" ] ||
    ratio=$(printf '  (%.1fx the launcher'"'"'s read+write)' "$(echo "$wall / ${launcherWall[$bits]}" | bc -l)")
  printf '%-7s %-14s %-7s %8.2f %8.2f %9.0f  %s%s\n' "$bits-bit" "$label" \
    "$workers" "$wall" "$(echo "$user + $sys" | bc)" "$(echo "$rss / 1024" | bc)" "$sum" "$ratio"
}

for ((i = 0; i < repeat; ++i)); do
  for bits in $depths; do
    image=$work/portrait-${width}x${height}-$bits.tif
    if [ "$launcherOnly" = 1 ]; then
      launcherWall[$bits]=$(launcherSeconds "$image" "$bits")
      printf '%-7s %-14s %-7s %8.2f %8s %9s  %s\n' "$bits-bit" "launcher-only" - "${launcherWall[$bits]}" - - \
        "(read+write of the TIFF, no engine)"
    fi
    for workers in 1 all; do
      [ "$neutral" = 0 ] || run "$image" neutral "$workers" --batch -p "$work/neutral.info"
      [ "$default" = 0 ] || run "$image" "TAVRO Default" "$workers" --batch --preset "TAVRO Default"
    done
  done
done
