#!/usr/bin/env bash
# Installs what is missing, builds, and retouches the sample portrait in a
# batch run: the launcher (build/brisel) plays the host and drives
# build/brisel-engine over the master link, then says on one line what came
# back. The parameter text the engine returns is kept in out/ for the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
mkdir -p "$root/out"
if [ -x "$root/build/brisel" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  "$root/build/brisel" --batch "$root/samples/portrait-512.png" \
    -o "$root/out/portrait-512-retouched.png" -p "$root/out/portrait-512.info" "$@"
else
  echo "The launcher is not built yet; the build itself succeeded."
fi
