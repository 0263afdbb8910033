#!/usr/bin/env bash
# Fails when a C++ source of the tree drifts from .clang-format, naming each
# file and the first lines clang-format would change. The formatter is
# Debian's clang-format-14 (another version formats some constructs
# otherwise), one of the packages scripts/install-deps.sh installs; when it
# is missing the check says how to install it and fails.
# `scripts/check-format.sh --fix` rewrites the drifting files instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

formatter=${BRISEL_CLANG_FORMAT:-clang-format-14}
if ! command -v "$formatter" >/dev/null 2>&1; then
  echo "check-format: $formatter is not installed: run scripts/install-deps.sh, or sudo apt-get install clang-format-14" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./.git -prune -o -type f -print | sed 's#^\./##')
fi
mapfile -t sources < <(grep -E '\.(h|hpp|c|cc|cpp)$' <<<"$files" | grep -vE '^build' | while read -r f; do
  [ -f "$f" ] && echo "$f"
done)

if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${sources[@]}" | xargs -0 -n 64 -P "$(nproc)" "$formatter" -i --style=file
  exit 0
fi

drift=$(printf '%s\0' "${sources[@]}" | xargs -0 -n 64 -P "$(nproc)" "$formatter" --dry-run --style=file 2>&1 |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' || true)
if [ -n "$drift" ]; then
  echo "check-format: these files drift from .clang-format (scripts/check-format.sh --fix rewrites them):" >&2
  cut -d: -f1 <<<"$drift" | sort | uniq -c | sed 's/^ */  /' >&2
  head -n 20 <<<"$drift" >&2
  exit 1
fi
echo "check-format: ${#sources[@]} sources as .clang-format has them"
