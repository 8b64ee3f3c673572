#!/usr/bin/env bash
# Times ferrolay-gen on the largest footprints against a copy of the file it
# wrote that is also flushed to disk (dd conv=fsync, as ferrolay-gen fsyncs
# before its rename), in the same run, and prints the ratio and peak memory.
# The design checks are left out (--quiet): bench/checks_bench times them.
#   bench/against-cp.sh [path/to/ferrolay-gen]
set -euo pipefail
cd "$(dirname "$0")/.."
gen=${1:-build/cli/ferrolay-gen}
[ -x "$gen" ] || { echo "build first (scripts/test), or give the path of ferrolay-gen" >&2; exit 2; }
rounds=${ROUNDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }

# Best of $rounds, in microseconds, of the command given.
best() {
    local best=0 t0 t1 d i
    for ((i = 0; i < rounds; i++)); do
        t0=$(now)
        "$@" >/dev/null
        t1=$(now)
        d=$(((t1 - t0) / 1000))
        if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
    done
    echo "$best"
}

peak_kb() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}'
    else
        echo "?"
    fi
}

case_() {
    local name=$1
    shift
    local out="$work/$name.PCB"
    "$gen" "$@" --quiet --output "$out"
    local size gen_us cp_us kb
    size=$(stat -c %s "$out")
    gen_us=$(best "$gen" "$@" --quiet --output "$out")
    cp_us=$(best dd if="$out" of="$work/copy.PCB" bs=1M conv=fsync status=none)
    kb=$(peak_kb "$gen" "$@" --quiet --output "$out")
    awk -v n="$name" -v s="$size" -v g="$gen_us" -v c="$cp_us" -v k="$kb" 'BEGIN {
        printf "%-34s %9.1f MB  ferrolay-gen %8.2f ms  dd fsync %8.2f ms  ratio %5.2f  peak %s kB\n",
               n, s / 1e6, g / 1000, c / 1000, g / c, k }'
}

echo "best of $rounds runs each"
case_ "qfp 4000 pins 45 degrees" --family qfp --angle 45 --n 4000 --a 3000 --b 80 --c 2 --d 1
case_ "bga 1000 x 420 45 degrees" --family bga --angle 45 --nx 1000 --ny 420 --c 4 --d 2
case_ "xbga 1000 x 420 0 degrees" --family xbga --nx 1000 --ny 420 --c 4 --d 2
