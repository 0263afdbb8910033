#!/usr/bin/env bash
# Runs every built-in preset in a batch run on the sample portrait with two
# builds and reports each preset whose output differs (MD5 of the written
# TIFF). For changes meant to keep every output byte for byte.
#
# Usage: scripts/compare-presets.sh BUILD_A BUILD_B [IMAGE]
# Environment: TAVRO_OVERRIDE_THREADS_A / _B (worker counts, default all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_A BUILD_B [IMAGE]" >&2
  exit 4
fi
a=$1 b=$2
image=${3:-$root/samples/portrait-512.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mapfile -t presets < <("$a/brisel" --help | sed -n '/^Built-in presets:/,$p' | tail -n +2 | sed 's/^  //' | grep -v '^$')
# md5 BUILD THREADS PRESET
md5() {
  local env=()
  [ -z "$2" ] || env=(TAVRO_OVERRIDE_THREADS="$2")
  rm -f "$work/out.tif"
  env "${env[@]}" "$1/brisel" --batch --preset "$3" "$image" -o "$work/out.tif" >"$work/log.txt" 2>&1 || {
    echo "failed"
    return
  }
  md5sum "$work/out.tif" | cut -d' ' -f1
}
differ=0
for p in "${presets[@]}"; do
  ma=$(md5 "$a" "${TAVRO_OVERRIDE_THREADS_A:-}" "$p")
  mb=$(md5 "$b" "${TAVRO_OVERRIDE_THREADS_B:-}" "$p")
  if [ "$ma" != "$mb" ] || [ "$ma" = failed ]; then
    echo "differs: $p ($ma / $mb)"
    differ=$((differ + 1))
  fi
done
echo "${#presets[@]} presets, $differ differ"
[ "$differ" = 0 ]
