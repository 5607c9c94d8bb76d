#!/usr/bin/env bash
# Measures the real game from outside, under its own Xvfb: start to first
# frame (Intro off, Escape at the title; the first frame is the first change
# of the window caption, which each pass rebuilds after presenting), CPU of the process on the idle main
# screen and while Space is pressed again and again (10 s each), the caption's
# frame rate, and peak memory (VmHWM) 60 s after the start.
#
#   bash scripts/measure.sh RUNS BINARY [BINARY...]
#
# Each binary runs from the data folder beside it ($ZV_DATA, else
# build/data), RUNS times, the binaries taking turns so that other load on
# the machine falls on each alike. Extra environment for the game (such as
# SDL_RENDER_DRIVER=software) is passed through. Prints one line a run and
# the medians. START_ONLY=1 measures the start alone (a few seconds a run).
set -euo pipefail
runs=${1:?runs}
shift
data=${ZV_DATA:-$PWD/build/data}
unset DISPLAY
source "$(dirname "$0")/display.sh"
work=$(mktemp -d)
# Kept beside display.sh's own (which ends the Xvfb), not in its place.
prev=$(trap -p EXIT)
prev=${prev#trap -- \'}
prev=${prev%\' EXIT}
trap "rm -rf \"\$work\"; $prev" EXIT
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

one_run() {
  local bin=$1 app="$work/app.$RANDOM"
  mkdir -p "$app/Kel-Brask/Zorvane v2.5"
  printf '[Options]\r\nSoundMusik = 0\r\nSoundSFX = 0\r\nIntro = 0\r\nFunmodus = 0\r\nGrafik = 1\r\nLang = 0\r\nNickName = Tester\r\nHighScoreID = 1234\r\n' \
    >"$app/Kel-Brask/Zorvane v2.5/Settings.dat"
  local t0 t1 pid main="" loading
  t0=$(date +%s.%N)
  (cd "$data" && APPDATA="$app" XDG_RUNTIME_DIR="$app" SDL_AUDIODRIVER=dummy \
    exec setsid "$bin" >/dev/null 2>&1 </dev/null) &
  pid=$!
  # Escape held for a moment at a time while the title shows: the title
  # reads the key's state every 10 ms.
  for _ in $(seq 1 1000); do
    main=$(xdotool search --all --onlyvisible --pid "$pid" --name 'Framerate' 2>/dev/null | head -n1 || true)
    [ -n "$main" ] && break
    loading=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zorvane$' 2>/dev/null | head -n1 || true)
    # The main window opens with the same title before its first caption,
    # and Escape there ends the game: only the 400 x 200 loading window.
    if [ -n "$loading" ] && xdotool getwindowgeometry "$loading" 2>/dev/null | grep -q ' 400x200$'; then
      xdotool windowfocus "$loading" keydown Escape sleep 0.03 keyup Escape 2>/dev/null || true
    else
      sleep 0.005
    fi
  done
  if [ -z "$main" ]; then
    echo "$bin: no main window" >&2
    kill -KILL -- "-$pid" 2>/dev/null || true
    return 1
  fi
  # The window shows before the first pass draws; the caption is rebuilt
  # after each pass's present, so its first change marks the first frame.
  local shown
  shown=$(xdotool getwindowname "$main" 2>/dev/null || true)
  for _ in $(seq 1 2000); do
    [ "$(xdotool getwindowname "$main" 2>/dev/null || true)" != "$shown" ] && break
  done
  t1=$(date +%s.%N)
  if [ -n "${START_ONLY:-}" ]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v bin="$bin" -v t0="$t0" -v t1="$t1" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
      'BEGIN { printf "%s start %.2f s load %s\n", bin, t1 - t0, load }'
    return 0
  fi
  sleep 3
  local c0 c1 c2 caption threads
  c0=$(cpu_ticks "$pid")
  sleep 10
  c1=$(cpu_ticks "$pid")
  caption=$(xdotool getwindowname "$main")
  threads=$(ls "/proc/$pid/task" | wc -l)
  xdotool windowfocus "$main"
  local end=$(($(date +%s%N) + 10000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    xdotool key space
    sleep 0.2
  done
  c2=$(cpu_ticks "$pid")
  # Peak memory once a minute has passed since the start.
  local left
  left=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { l = 60 - (b - a); print (l > 0 ? l : 0) }')
  sleep "$left"
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill -TERM -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v bin="$bin" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v c2="$c2" -v hz="$hz" \
    -v hwm="$hwm" -v fr="${caption##*Framerate:}" -v th="$threads" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%s start %.2f s idle %.3f cores play %.3f cores peak %.1f MiB caption %s threads %s load %s\n",
             bin, t1 - t0, (c1 - c0) / hz / 10, (c2 - c1) / hz / 10, hwm / 1024, fr, th, load }'
}

out="$work/runs"
for r in $(seq 1 "$runs"); do
  for bin in "$@"; do one_run "$bin" | tee -a "$out"; done
done
echo "medians:"
for bin in "$@"; do
  grep -F "$bin " "$out" | awk -v bin="$bin" '
    { s[NR] = $3; i[NR] = $6; p[NR] = $9; m[NR] = $12 }
    function med(a, n,   k, j, t) {
      for (k = 1; k <= n; k++) for (j = k + 1; j <= n; j++) if (a[j] < a[k]) { t = a[k]; a[k] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END { if (NF < 12) printf "%s start %.2f s\n", bin, med(s, NR)
          else printf "%s start %.2f s idle %.3f cores play %.3f cores peak %.1f MiB\n",
               bin, med(s, NR), med(i, NR), med(p, NR), med(m, NR) }'
done
