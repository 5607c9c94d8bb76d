#!/usr/bin/env bash
# Prints the include graph between the source folders (shell/base counted as
# a folder of its own) and fails when a folder includes one on its own floor
# or above it. The floors, from the ground up, are the first column of
# cmake/floors.txt, the list the build makes its libraries from.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t FLOORS < <(awk '!/^#/ && NF { print $1 }' cmake/floors.txt)

floor_of() {
  local i
  for i in "${!FLOORS[@]}"; do
    [ "${FLOORS[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

# The folder a source path belongs to.
folder_of() {
  case "$1" in
    main.cpp) echo main ;;
    shell/base/*) echo shell/base ;;
    */*) echo "${1%%/*}" ;;
    *) echo "?" ;;
  esac
}

edges=$(
  for floor in "${FLOORS[@]}"; do
    if [ "$floor" = main ]; then echo main.cpp; else echo "$floor"; fi
  done | xargs -I{} find {} -type f \( -name '*.h' -o -name '*.cpp' \) | sort -u |
    while read -r file; do
      from=$(folder_of "$file")
      sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
        while read -r inc; do
          to=$(folder_of "$inc")
          [ "$to" = "?" ] || [ "$to" = "$from" ] || echo "$from $to"
        done
    done | sort | uniq -c
)

status=0
echo "Folder include graph (includes per arrow):"
while read -r count from to; do
  [ -n "$from" ] || continue
  f=$(floor_of "$from")
  t=$(floor_of "$to")
  mark=""
  if [ "$f" -lt 0 ] || [ "$t" -lt 0 ]; then
    mark="  <- folder without a floor"
    status=1
  elif [ "$t" -ge "$f" ]; then
    mark="  <- BACK ARROW"
    status=1
  fi
  printf '  %-10s -> %-10s %3d%s\n' "$from" "$to" "$count" "$mark"
done <<<"$edges"

if [ "$status" -ne 0 ]; then
  echo "The floors are, from the ground up: ${FLOORS[*]}" >&2
  echo "An include may only point down." >&2
fi
exit "$status"
