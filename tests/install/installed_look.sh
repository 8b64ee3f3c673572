#!/usr/bin/env bash
# Installs the program to a temporary prefix and shows that its window
# looks the same on a system whose only fonts are DejaVu as on one with
# Liberation Sans: the installed program carries what its captions need.
# Stops only what it started.
set -euo pipefail
build=$1
dejavu_conf=$2
liberation_conf=$3

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
program=$work/prefix/bin/ferrolay
# A plain install carries no test program.
[ -z "$(find "$work/prefix" -name 'ferrolay-caption-check')" ] || { echo "a plain install carries the caption check" >&2; exit 1; }
licence=$(find "$work/prefix/share/doc" -name LiberationSans-LICENSE)
[ -n "$licence" ] && grep -q "SIL OPEN FONT LICENSE" "$licence" || { echo "the font's licence is not installed" >&2; exit 1; }

. "$(dirname "$0")/../window/xvfb.sh"
start_xvfb 1280x1024

main_window() {
    id=$(xwininfo -root -tree | awk '/"Ferrolay     / {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable"
}

# The same picture twice in a row, half a second apart: the window has
# painted and stays as it is.
steady_picture() {
    import -window "$id" -crop 380x330+0+0 +repage "$work/$name.png" 2>/dev/null || return 1
    local same=1
    [ -e "$work/$name.last.png" ] && same=$(compare -metric AE "$work/$name.png" "$work/$name.last.png" null: 2>&1 || true)
    mv "$work/$name.png" "$work/$name.last.png"
    [ "$same" = "0" ] || { sleep 0.5; return 1; }
    mv "$work/$name.last.png" "$work/$name.png"
}

# One start of the installed program on an empty store; a picture of the
# window above its status bar, whose clock moves.
shot() {
    local name=$1
    shift
    mkdir -p "$work/$name/config"
    env "$@" HOME="$work/$name" XDG_CONFIG_HOME="$work/$name/config" QT_QPA_PLATFORM=xcb "$program" &
    app_pid=$!
    id=""
    wait_for "the installed program showed no window" 60 main_window
    wait_for "the installed program's window did not settle" 60 steady_picture
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

shot usual FONTCONFIG_FILE="$liberation_conf"
shot dejavu FONTCONFIG_FILE="$dejavu_conf"
difference=$(compare -metric AE "$work/usual.png" "$work/dejavu.png" null: 2>&1 || true)
if [ "$difference" != "0" ]; then
    echo "with only DejaVu the window differs in $difference pixels" >&2
    exit 1
fi

# The caption checks, installed beside the program from the same library
# and run from the prefix, on the X server, with only DejaVu on the system.
cmake --install "$build" --prefix "$work/prefix" --component caption-check >/dev/null
check=$(find "$work/prefix" -type f -name ferrolay-caption-check)
[ -n "$check" ] || { echo "the caption check was not installed" >&2; exit 1; }
mkdir -p "$work/check/config"
(cd "$work/check" && env HOME="$work/check" XDG_CONFIG_HOME="$work/check/config" QT_QPA_PLATFORM=xcb \
    FONTCONFIG_FILE="$dejavu_conf" FERROLAY_CAPTION_CHECK_DEJAVU_ONLY=1 \
    "$check" --gtest_brief=1 \
    --gtest_filter='MainWindowLook.EveryCaption*:AboutBox.TheDescriptionFitsItsBox:CaptionFit.*') ||
    { echo "installed, with only DejaVu, the captions do not fit" >&2; exit 1; }
