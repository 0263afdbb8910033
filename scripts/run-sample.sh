#!/usr/bin/env bash
# Installs what is missing, builds, and retouches the sample portrait in a
# batch run: the launcher plays the host and drives brisel-engine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
mkdir -p "$root/out"
if [ -x "$root/build/brisel" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  "$root/build/brisel" --batch "$root/samples/portrait-512.png" -o "$root/out/portrait-512-retouched.png" "$@"
else
  echo "The launcher is not built yet; the build itself succeeded."
fi
