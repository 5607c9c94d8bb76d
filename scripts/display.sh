# Sourced by the test script: without a display (CI, a terminal), starts a
# virtual X server for the suite, so the tests that need a real display run
# instead of skipping. It is stopped when the calling script ends.
if [ -z "${DISPLAY:-}" ]; then
  _zv_xvfb_fd_file=$(mktemp)
  # -displayfd: the server picks a free display number itself, so parallel
  # runs on one machine cannot race for one.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$_zv_xvfb_fd_file" </dev/null \
    >/dev/null 2>&1 &
  _zv_xvfb_pid=$!
  trap 'kill "$_zv_xvfb_pid" 2>/dev/null; wait "$_zv_xvfb_pid" 2>/dev/null; rm -f "$_zv_xvfb_fd_file"' EXIT
  for _ in $(seq 1 100); do
    [ -s "$_zv_xvfb_fd_file" ] && break
    kill -0 "$_zv_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$_zv_xvfb_fd_file" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$_zv_xvfb_fd_file")"
  echo "Tests run on the virtual display $DISPLAY"
fi
# Without a session bus address libdbus tries to start a bus through the
# display (and leaks doing so, which fails the sanitizer build): so on our own
# display, and on one already set (a developer's Xvfb, a desktop without a
# bus) alike. A given address is kept.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"
