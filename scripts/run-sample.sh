#!/usr/bin/env bash
# Installs what is missing, builds, and retouches the sample portrait in a
# batch run with the default built-in preset: the launcher (build/brisel)
# plays the host and drives build/brisel-engine over the master link, then
# says on one line what came back. The result is out/portrait-512-retouched.png;
# the parameter text the engine returns is kept in out/ for the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
mkdir -p "$root/out"
out="$root/out/portrait-512-retouched.png"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
"$root/build/brisel" --batch "$root/samples/portrait-512.png" --preset "TAVRO Default" \
  -o "$out" -p "$root/out/portrait-512.info" "$@" || status=$?
if [ "$status" = 0 ]; then
  echo "The retouched portrait is $out"
fi
exit "$status"
