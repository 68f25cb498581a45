# A virtual X server for the window suites, sourced after suite.sh:
# `start_x [WM]` starts Xvfb and, when WM is named (openbox), that window
# manager on it, and exports DISPLAY; `stop_x` ends both. A user's desktop
# has a window manager: it frames the window, moves focus and unmaps and maps
# on its own, which a bare server never does. The caller skips (77) when
# `start_x` fails.
xpid=
wmpid=
start_x() {
  Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp > "$dir/display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || return 1
  DISPLAY=:$(cat "$dir/display")
  export DISPLAY
  [ -z "${1:-}" ] && return 0
  "$1" --sm-disable > "$dir/wm.log" 2>&1 &
  wmpid=$!
  # Ready once it answers for the desktop, which a bare server cannot.
  for _ in $(seq 50); do xdotool get_desktop >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
stop_x() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  wmpid=
  xpid=
}
