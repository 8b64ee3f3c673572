#!/usr/bin/env bash
# Runs the test program given on a private X server under openbox, so the
# window is framed as on a user's desktop. Stops only what it started.
set -euo pipefail
test_program=$1
shift

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

# FERROLAY_SCREEN gives another size, such as a laptop's 1280x720.
Xvfb "$display" -screen 0 "${FERROLAY_SCREEN:-1600x1000}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 1 100); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.05
done

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# The manager is ready once it has claimed the screen.
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }

unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
"$test_program" "$@"
