# Sourced by the scripts that need a private X server.

# Waits for a condition against a deadline rather than a number of tries:
# on a loaded machine the server and the program take as long as they take.
wait_for() {
    local what=$1 seconds=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "$what within $seconds s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# start_xvfb SIZE starts Xvfb, lets it choose a free display (-displayfd: no race between
# scripts run side by side) and returns once it accepts connections, which
# is when it reports the display; a loaded machine may take its time.
# Sets DISPLAY and xvfb_pid; the caller kills xvfb_pid.
start_xvfb() {
    local size=$1 fifo number attempt deaf=""
    # A display number the server could claim may still answer to another
    # server elsewhere on the machine; then it is left for the next one.
    for attempt in 1 2 3; do
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
        xvfb_pid=$!
        number=""
        # Ends at the number, or at once if the server dies first (end of file).
        read -r -t 60 number <"$fifo" || true
        rm -f "$fifo"
        [ -n "$number" ] || { echo "the X server did not start within 60 s" >&2; return 1; }
        export DISPLAY=":$number"
        if xwininfo -root >/dev/null 2>&1; then
            [ -z "$deaf" ] || kill $deaf 2>/dev/null || true
            return 0
        fi
        # Kept until another number is found, so the next server skips this one.
        echo "display :$number does not answer; trying another" >&2
        deaf="$deaf $xvfb_pid"
    done
    kill $deaf 2>/dev/null || true
    return 1
}
