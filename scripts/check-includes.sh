#!/usr/bin/env bash
# Fails when a source file of a library folder includes a folder that the
# library may not use, when a library folder is missing from the table, or
# when CMakeLists.txt gives a library a dependency the table does not allow.
# The table is the README's layout order: a folder may include itself and the
# folders listed after it, nothing else of this tree. A library folder kept in
# rooms (subfolders by what they hold) is held to the rooms table the same
# way: a room includes itself and the rooms in its row, never a header left
# at the folder's top.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# folder: the folders it may use (bottom-up, as CMakeLists.txt declares them)
table='
core:
TVB: core
resources: core
cmm: core
storage: core cmm
processing: core cmm storage
GPGPU: core cmm storage
style: core resources cmm storage
gpu: core resources cmm storage style
gui: core resources cmm storage style gpu
view: core resources cmm storage processing style gpu gui
document: core resources cmm storage processing style gpu gui view
presets: core resources cmm storage processing style gpu gui
retouch: core resources cmm storage style gpu processing GPGPU gui view document presets
engine: core TVB resources cmm storage style gpu processing GPGPU gui view document presets retouch
master: core TVB resources cmm storage style gpu processing GPGPU gui view document presets retouch engine
'
# library/room: the rooms of the same library it may use (bottom-up, as the
# README's table of rooms lists them).
rooms='
retouch/kernels:
retouch/brushes: kernels
retouch/pipeline: kernels brushes
retouch/panel:
retouch/tools: kernels brushes panel
retouch/filter: kernels brushes pipeline panel tools
retouch/window: kernels brushes pipeline panel tools filter
'
# Top-level folders that are no library: they may use every library.
not_libraries=" tests bench fuzz tools cmake scripts samples "

declare -A allowed=()
while IFS=: read -r folder uses; do
  [ -n "$folder" ] || continue
  allowed[$folder]=" $uses "
done <<<"$table"

if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path ./.git -prune -o -type f -print | sed 's#^\./##')
fi
files=$(grep -E '\.(h|hpp|c|cpp)$' <<<"$files" | grep -v '^build' || true)

# The top-level folders of the tree: an include that starts with one of them
# reaches into this tree.
declare -A top=()
for f in $files; do
  case "$f" in */*) top[${f%%/*}]=1 ;; esac
done

failures=0
fail() {
  echo "check-includes: $*" >&2
  failures=$((failures + 1))
}

for t in "${!top[@]}"; do
  if [[ $not_libraries != *" $t "* && -z ${allowed[$t]+set} ]]; then
    fail "$t/ holds sources but has no row in the table of scripts/check-includes.sh"
  fi
done

# A library with rooms holds its sources in them (once it is moved into
# them: while none holds a source, the folder is still one room), and every
# subfolder that holds sources is one of them.
declare -A room_known=() has_rooms=()
while IFS=: read -r room _; do
  [ -n "$room" ] || continue
  room_known[$room]=1
  has_rooms[${room%%/*}]=0
done <<<"$rooms"
for f in $files; do
  lib=${f%%/*}
  [ -n "${has_rooms[$lib]+set}" ] || continue
  rest=${f#*/}
  if [[ $rest == */* ]]; then
    room=$lib/${rest%%/*}
    if [ -z "${room_known[$room]+set}" ]; then
      fail "$room/ holds sources but has no row in the rooms table of scripts/check-includes.sh"
      room_known[$room]=1
    fi
    has_rooms[$lib]=1
  fi
done
for f in $files; do
  lib=${f%%/*}
  rest=${f#*/}
  if [[ ${has_rooms[$lib]:-0} == 1 && $f == */* && $rest != */* ]]; then
    fail "$f is in none of the rooms of $lib/ (scripts/check-includes.sh lists them)"
  fi
done

# One pass over every source of a library folder.
violations=$(grep -E '^[^/]+/' <<<"$files" | xargs awk -v table="$table" -v rooms="$rooms" -v tops="${!top[*]}" '
  BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) {
      if (split(rows[i], kv, ":") < 2) continue
      allowed[kv[1]] = " " kv[2] " "
      gsub(/  +/, " ", allowed[kv[1]])
    }
    n = split(rooms, rows, "\n")
    for (i = 1; i <= n; i++) {
      if (split(rows[i], kv, ":") < 2) continue
      inRooms[kv[1]] = " " kv[2] " "
      gsub(/  +/, " ", inRooms[kv[1]])
      split(kv[1], lr, "/")
      roomed[lr[1]] = 1
    }
    m = split(tops, t, " ")
    for (i = 1; i <= m; i++) top[t[i]] = 1
  }
  FNR == 1 {
    parts = split(FILENAME, p, "/")
    folder = p[1]
    room = parts > 2 ? folder "/" p[2] : ""
  }
  !(folder in allowed) { nextfile }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    target = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", target)
    sub(/[">].*/, "", target)
    if (index(target, "/") == 0) next
    used = substr(target, 1, index(target, "/") - 1)
    if (used == folder && room != "" && (room in inRooms)) {
      rest = substr(target, length(used) + 2)
      if (index(rest, "/") == 0) {
        print FILENAME ":" FNR " includes " target ", which is in none of the rooms of " folder "/"
        next
      }
      usedRoom = substr(rest, 1, index(rest, "/") - 1)
      if (folder "/" usedRoom != room && index(inRooms[room], " " usedRoom " ") == 0) {
        list = inRooms[room]; sub(/ +$/, "", list); if (list ~ /^ *$/) list = " nothing"
        print FILENAME ":" FNR " includes " target ", but " room "/ may use only the rooms:" list
      }
      next
    }
    if (!(used in top) || used == folder) next
    if (index(allowed[folder], " " used " ") == 0) {
      list = allowed[folder]; sub(/ +$/, "", list); if (list ~ /^ *$/) list = " nothing"
      print FILENAME ":" FNR " includes " target ", but " folder "/ may use only:" list
    }
  }')
if [ -n "$violations" ]; then
  while IFS= read -r v; do fail "$v"; done <<<"$violations"
fi

# The libraries' link dependencies in CMakeLists.txt.
while read -r lib deps; do
  if [ -z "${allowed[$lib]+set}" ]; then
    fail "CMakeLists.txt declares library $lib, which has no row in the table"
    continue
  fi
  for d in $deps; do
    if [[ ${allowed[$lib]} != *" $d "* ]]; then
      fail "CMakeLists.txt links $lib to $d, but $lib/ may use only:${allowed[$lib]:- nothing}"
    fi
  done
done < <(sed -nE 's/^[[:space:]]*brisel_add_library\(([A-Za-z0-9_]+)( DEPS)?([^)]*)\).*/\1 \3/p' CMakeLists.txt)

if ((failures)); then
  echo "check-includes: $failures wrong-way use(s) found" >&2
  exit 1
fi
echo "check-includes: every library uses only the folders below it, every room only the rooms below it"
