#!/usr/bin/env bash
# with_openbox.sh PROGRAM [ARGS...]: runs PROGRAM on an X display of its own, an Xvfb managed by
# openbox, with QT_QPA_PLATFORM=xcb, and gives PROGRAM's exit status. Each run picks a free display
# (-displayfd), so that runs may go side by side; the server and the window manager always go with
# it. A test list (--gtest_list_tests) needs no display and runs PROGRAM at once.
set -u

for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then
    exec "$@"
  fi
done

here=$(cd "$(dirname "$0")" && pwd)
limit=${KV4720_WM_START_SECONDS:-60}  # a deadline for each step of the start, on loaded cores
work=$(mktemp -d "${TMPDIR:-/tmp}/kv4720-wm.XXXXXX") || exit 1
xvfb=""
wm=""
watch=""
program=""

stop() {
  # Our own children, by their ids: the program, then the window manager, then its server.
  for pid in $program $watch $wm $xvfb; do
    kill "$pid" 2>/dev/null
  done
  # A window manager left paused takes its TERM only once it runs again.
  [ -n "$wm" ] && kill -CONT "$wm" 2>/dev/null
  for pid in $program $watch $wm $xvfb; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "with_openbox: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && sed "s|^|$(basename "$log"): |" "$log" >&2
  done
  exit 1
}

# Polls `$@` every 20 ms until it succeeds or the deadline passes.
wait_for() {
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

mkfifo "$work/displayfd" || fail "no fifo in $work"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" \
  >"$work/xvfb.log" 2>&1 &
xvfb=$!
# The server writes its display number once it accepts connections.
display=""
read -r -t "$limit" display <"$work/displayfd"
[ -n "$display" ] || fail "Xvfb gave no display within ${limit} s"
export DISPLAY=":$display"

# The window manager with the settings and theme of these tests (its own data folder), never the
# user's.
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$here/openbox" XDG_DATA_DIRS=/usr/share \
  openbox --config-file "$here/openbox/rc.xml" >"$work/openbox.log" 2>&1 &
wm=$!

# The window manager manages once it names its check window on the root window.
managing() {
  kill -0 "$wm" 2>/dev/null || fail "openbox ended at start"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id # 0x'
}
wait_for managing || fail "openbox did not manage within ${limit} s"

export QT_QPA_PLATFORM=xcb
# The probes' own tests pause the window manager (SIGSTOP) to see that a check waits for it.
export KV4720_WM_PID=$wm
# No session bus: the desktop's services (accessibility, portals) stay out of the tests, and Qt
# keeps no bus connection of its own open at the end.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# In the background, so that a signal to this script reaches its handlers at once.
"$@" &
program=$!

# Should this script be killed outright, the program, the window manager, the server and the work
# folder go as well.
(
  while kill -0 $$ 2>/dev/null; do sleep 1; done
  kill "$program" "$wm" "$xvfb" 2>/dev/null
  kill -CONT "$wm" 2>/dev/null
  rm -rf "$work"
) &
watch=$!

wait "$program"
status=$?
program=""
exit "$status"
