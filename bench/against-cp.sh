#!/usr/bin/env bash
# Times ferrolay-gen on the largest footprints against a copy of the file it
# wrote that is also flushed to disk (dd conv=fsync, as ferrolay-gen fsyncs
# before its rename), in the same run, and prints the ratio and peak memory.
# The first cases leave the design checks out (--quiet); the last run the
# largest grid as a user does, checks told, at the default pitch and pad
# and at the densest, against the goals: at most 3 times the copy, peak
# memory at most 64 MB (Tango) and 96 MB (KiCad).
# The two commands run in turns, ROUNDS (default 20) each: the best and the
# median are printed, with the load average at the start and at the end.
#   bench/against-cp.sh [path/to/ferrolay-gen]
set -euo pipefail
cd "$(dirname "$0")/.."
gen=${1:-build/cli/ferrolay-gen}
[ -x "$gen" ] || { echo "build first (scripts/test), or give the path of ferrolay-gen" >&2; exit 2; }
rounds=${ROUNDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }

# The median of its arguments.
median() { printf "%s\n" "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Best and median of $rounds, in microseconds, of the generator's command
# and of the copy, run in turns so that a busy moment of the machine falls
# on both: "best-gen best-copy median-gen median-copy".
best_pair() {
    local out=$1 copy=$2
    shift 2
    local best_gen=0 best_cp=0 t0 t1 d i gens=() cps=()
    for ((i = 0; i < rounds; i++)); do
        t0=$(now)
        "$@" >/dev/null 2>&1
        t1=$(now)
        d=$(((t1 - t0) / 1000))
        gens+=("$d")
        if [ "$best_gen" -eq 0 ] || [ "$d" -lt "$best_gen" ]; then best_gen=$d; fi
        t0=$(now)
        dd if="$out" of="$copy" bs=1M conv=fsync status=none
        t1=$(now)
        d=$(((t1 - t0) / 1000))
        cps+=("$d")
        if [ "$best_cp" -eq 0 ] || [ "$d" -lt "$best_cp" ]; then best_cp=$d; fi
    done
    echo "$best_gen $best_cp $(median "${gens[@]}") $(median "${cps[@]}")"
}

peak_kb() {
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}'
    else
        echo "?"
    fi
}

# case_ NAME CHECKS OUTPUT-OPTION EXTENSION ARGS...: the file the option
# writes; CHECKS is "quiet" to leave the design checks out, "checks" to run
# them as a user does (their warnings go to the bin).
case_() {
    local name=$1 checks=$2 option=$3 ext=$4
    shift 4
    local out="$work/case.$ext"
    local quiet=()
    [ "$checks" = quiet ] && quiet=(--quiet)
    "$gen" "$@" "${quiet[@]}" "$option" "$out" 2>/dev/null
    local size times kb
    size=$(stat -c %s "$out")
    times=$(best_pair "$out" "$work/copy.$ext" "$gen" "$@" "${quiet[@]}" "$option" "$out")
    kb=$(peak_kb "$gen" "$@" "${quiet[@]}" "$option" "$out")
    awk -v n="$name" -v s="$size" -v t="$times" -v k="$kb" 'BEGIN {
        split(t, p, " ")
        printf "%-40s %9.1f MB  ferrolay-gen %8.2f ms  dd fsync %8.2f ms  ratio %5.2f  peak %s kB\n",
               n, s / 1e6, p[1] / 1000, p[2] / 1000, p[1] / p[2], k
        printf "%-40s %12s  median       %8.2f ms  median   %8.2f ms  ratio %5.2f\n",
               "", "", p[3] / 1000, p[4] / 1000, p[3] / p[4] }'
}

echo "best and median of $rounds runs each; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
# What every run pays before it makes anything: loading and linking the
# program and its libraries.
start_us=0
for ((i = 0; i < rounds; i++)); do
    t0=$(now)
    "$gen" --version >/dev/null 2>&1
    t1=$(now)
    d=$(((t1 - t0) / 1000))
    if [ "$start_us" -eq 0 ] || [ "$d" -lt "$start_us" ]; then start_us=$d; fi
done
awk -v t="$start_us" -v k="$(peak_kb "$gen" --version)" \
    'BEGIN { printf "%-40s %12s  ferrolay-gen %8.2f ms  %38s peak %s kB\n", "start alone (--version)", "", t / 1000, "", k }'
case_ "qfp 4000 pins 45 degrees" quiet --output PCB --family qfp --angle 45 --n 4000 --a 3000 --b 80 --c 2 --d 1
case_ "bga 1000 x 420 45 degrees" quiet --output PCB --family bga --angle 45 --nx 1000 --ny 420 --c 4 --d 2
case_ "xbga 1000 x 420 0 degrees" quiet --output PCB --family xbga --nx 1000 --ny 420 --c 4 --d 2
# The largest grid of all: a 7 mil pitch fits most pads on the page.
largest=(--family bga --angle 45 --nx 1000 --ny 420 --c 7 --d 4)
case_ "largest grid, Tango" quiet --output PCB "${largest[@]}"
case_ "largest grid, KiCad" quiet --kicad kicad_mod "${largest[@]}"
# With the checks, as a run without --quiet makes them: the default pitch
# and pad (C 50, D 24) and the densest (C 7, D 4).
echo "with the design checks (goal: ratio at most 3; peak at most 64 MB Tango, 96 MB KiCad)"
grid=(--family bga --angle 45 --nx 1000 --ny 420)
case_ "largest grid C 50 D 24, Tango, checks" checks --output PCB "${grid[@]}"
case_ "largest grid C 50 D 24, KiCad, checks" checks --kicad kicad_mod "${grid[@]}"
case_ "largest grid C 7 D 4, Tango, checks" checks --output PCB "${largest[@]}"
case_ "largest grid C 7 D 4, KiCad, checks" checks --kicad kicad_mod "${largest[@]}"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
