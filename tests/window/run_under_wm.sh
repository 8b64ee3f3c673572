#!/usr/bin/env bash
# Runs the test program given on a private X server under openbox, so the
# window is framed as on a user's desktop. Stops only what it started.
set -euo pipefail
test_program=$1
shift

# FERROLAY_SCREEN gives another size, such as a laptop's 1280x720.
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb "${FERROLAY_SCREEN:-1600x1000}"

# openbox runs its --startup command once it has started, after claiming
# the screen and managing what was there.
openbox --sm-disable --startup "touch $work/wm-ready" >/dev/null 2>&1 &
wm_pid=$!
wait_for "openbox did not finish starting" 60 test -e "$work/wm-ready"

# And the manager says so on the root: _NET_SUPPORTING_WM_CHECK names a
# window of its own that carries the same property, naming itself.
manager_ready() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$id" ] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$id"
}
wait_for "openbox did not claim the screen" 60 manager_ready

unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
"$test_program" "$@"
