#!/usr/bin/env bash
# Builds everything (normal and sanitizer builds) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The include graph between folders points only down.
bash scripts/floors.sh

jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ( cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300 )
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer build reuses the game data the first build generated.
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF \
  -DZORVANE_DATA_FROM="$PWD/build/data"
# The fuzz targets: a third build (clang), each run briefly so they keep working.
bash scripts/fuzz.sh 20 "$PWD/build/data"
