# shellcheck shell=bash
# Sourced by the scripts that need an X display they do not show: start_virtual_display LOG starts
# Xvfb on the first free display number and exports DISPLAY (a screen of 1600 x 900 pixels, or the
# size given as a second argument, WIDTHxHEIGHT), and QT_FONT_DPI=96: the scale of 100 %, as a
# desktop tells Qt with Xft.dpi, where Qt would otherwise take one from the screen's size in
# millimetres, a little off 1. stop_virtual_display ends it.
xvfb_pid=

start_virtual_display() {
  local log=$1 size=${2:-1600x900} number=99 tries
  while :; do
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
      number=$((number + 1))
    done
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    tries=0
    until [ -e "/tmp/.X11-unix/X$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null || [ $tries -ge 100 ]; do
      tries=$((tries + 1))
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$number" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$number" QT_FONT_DPI=96
      return
    fi
    # Another Xvfb may have taken the number meanwhile: try the next one, a few times.
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    number=$((number + 1))
    if [ $number -ge 120 ]; then
      echo "Xvfb did not start:" >&2
      cat "$log" >&2
      return 1
    fi
  done
}

stop_virtual_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
