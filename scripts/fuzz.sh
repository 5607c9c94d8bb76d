#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs every
# one of them for the given seconds, all at once. Each starts from a fresh
# corpus: its hand-made seeds, its regression cases (inputs that once crashed)
# and the generated game data that fits it.
#   bash scripts/fuzz.sh [seconds per target] [generated data folder] [libFuzzer flags...]
# Needs a data folder made by a normal build (default build/data); further
# flags go to every target (e.g. -runs=1000000 to stop earlier). A crash
# leaves its input and log in the work folder named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
data=$(cd "${2:-build/data}" && pwd)
shift $(($# < 2 ? $# : 2))
bash scripts/deps.sh clang-14 libclang-rt-14-dev

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF -DZORVANE_DATA_FROM="$data" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets

# Scratch files of the targets go to memory when it is there: the settings and
# statistics targets write a file per run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zv_fuzz_run.XXXXXX")
# The targets' own scratch folders go inside it, so they go with it.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
export ZV_DATA_DIR="$data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Generated files that seed a target, beside its seeds in fuzz/seeds/.
data_seeds() {
  case $1 in
    binary_font) find "$data/Gfx/Font" -name '*.tf' ;;
    design) echo "$data/Gfx/Controls.xml" ;;
    picture) find "$data/Gfx" -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.bmp' \) -size -64k ;;
  esac
}

targets=(statistics settings binary_font xml_font design script picture highscore intro)
pids=()
# The roundtrips: what the game writes, it reads back the same.
targets+=(settings_roundtrip statistics_roundtrip)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus"
  cp fuzz/seeds/"$t"/* "$work/$t/corpus/"
  while read -r f; do [ -n "$f" ] && cp "$f" "$work/$t/corpus/"; done < <(data_seeds "$t")
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/$t/crash-" "$@" "$work/$t/corpus")
  [ -f "fuzz/$t.dict" ] && args+=(-dict="fuzz/$t.dict")
  [ -d "fuzz/regressions/$t" ] && args+=("fuzz/regressions/$t")
  build-fuzz/fuzz/fuzz_"$t" "${args[@]}" >"$work/$t/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$t/log")
  printf '%-12s %-7s %10s runs %8s/s\n' "$t" "$status" "${runs:-?}" "${speed:-?}"
  if [ "$status" = FAILED ]; then
    grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|ERROR: libFuzzer' "$work/$t/log" || true
    ls "$work/$t"/crash-* 2>/dev/null || true
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a crash; inputs and logs are in $work" >&2
  exit 1
fi
rm -rf "$work"
