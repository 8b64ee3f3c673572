#!/usr/bin/env bash
# Times a library made by ferrolay-gen --parts (examples/parts.yaml repeated
# with pin counts and pitches varied as each family allows) of 1000 and of 10000 parts, on 1 job
# and on 8, from empty folders, and prints how the time grows with the
# parts and with the jobs; the 1000 parts also against `cp -r` of the same
# folders followed by `sync`. Then a re-run that changes nothing: its time,
# against reading every file of the library, and its file-system writes
# counted by strace (creations, renames, removals, folders made). The
# report and the design checks' messages are left out.
#   bench/parts-library.sh [path/to/ferrolay-gen]
# PARTS="1000 10000" and ROUNDS=3 by default.
set -euo pipefail
cd "$(dirname "$0")/.."
gen=${1:-build/cli/ferrolay-gen}
[ -x "$gen" ] || { echo "build first, or give the path of ferrolay-gen" >&2; exit 2; }
read -r -a sizes <<<"${PARTS:-1000 10000}"
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example's parts, each repeated with another pin count and pitch.
make_parts() {
    python3 - "$1" <<'PY'
import sys, re
count = int(sys.argv[1])
text = open("examples/parts.yaml").read()
blocks = re.split(r"\n(?=  - name:)", text.split("\nparts:\n", 1)[1].strip("\n"))
blocks = [b for b in blocks if "name:" in b]
print("defaults:\n  unit: mm\n  quiet: true\nparts:")
for i in range(count):
    b = blocks[i % len(blocks)]
    k = i // len(blocks)
    b = re.sub(r"name: (\S+)", lambda m: "name: %s_v%d" % (m.group(1), k), b)
    # Only what the family allows: rows grow by 4 pins and grids by a
    # column; an SOT takes 3, 5 or 6 pins, a tab package keeps its frame and
    # a two-terminal part its two. The pitch (a two-terminal part's length)
    # moves by 2 %.
    family = re.search(r"\n    family: (\w+)", b)
    family = family.group(1) if family else "soj"
    scale = lambda m: "%s%.4g" % (m.group(1), float(m.group(2)) * (1 + 0.02 * (k % 5)))
    if family in ("soj", "qfp", "bga", "xbga"):
        b = re.sub(r"\n    n: (\d+)", lambda m: "\n    n: %d" % (int(m.group(1)) + 4 * (k % 16)), b)
        b = re.sub(r"\n    nx: (\d+)", lambda m: "\n    nx: %d" % (int(m.group(1)) + k % 8), b)
        b = re.sub(r"(\n    c: )([\d.]+)", scale, b)
    elif family == "sot":
        b = re.sub(r"\n    n: (\d+)", lambda m: "\n    n: %d" % (3, 5, 6)[k % 3], b)
        b = re.sub(r"(\n    pitch: )([\d.]+)", scale, b)
    elif family == "tab":
        b = re.sub(r"(\n    pitch: )([\d.]+)", scale, b)
    else:
        grow = 1 + 0.02 * (k % 5)
        b = re.sub(r"\n    lead-span: ([\d.]+):([\d.]+)", lambda m: "\n    lead-span: %.4g:%.4g"
                   % (float(m.group(1)) * grow, float(m.group(2)) * grow), b)
    print(b.rstrip("\n"))
PY
}

now() { date +%s%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }

run() { # parts-file library jobs
    "$gen" --parts "$1" --tango-dir "$2/tango" --kicad-lib "$2/Ferrolay.pretty" --jobs "$3" \
        2>/dev/null
}

# Best of $rounds, in milliseconds, of the command given; `fresh` first
# empties the output folder, `keep` leaves it. The processor time (user +
# system, all threads) of that round goes to $work/cpu: on a shared machine
# the wall time tells the load as much as the program.
best() {
    local mode=$1 best=0 t0 t1 d i c all=()
    shift
    for ((i = 0; i < rounds; i++)); do
        [ "$mode" = fresh ] && rm -rf "$work/out" "$work/copy"
        times >"$work/times-before"
        t0=$(now)
        "$@" >/dev/null
        t1=$(now)
        times >"$work/times-after"
        d=$(((t1 - t0) / 1000000))
        c=$(($(children "$work/times-after") - $(children "$work/times-before")))
        all+=("$d")
        if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; echo "$c" >"$work/cpu"; fi
    done
    printf "%s\n" "${all[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }' \
        >"$work/median"
    echo "$best"
}
cpu() { cat "$work/cpu"; }
median() { cat "$work/median"; }
# The processor time of the shell's finished children, in ms, from the
# output of `times` (run in the shell itself, not in a subshell).
children() {
    tail -1 "$1" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
                             printf "%d", t * 1000 }'
}

copy() { cp -r "$work/lib" "$work/copy" && sync; }
read_all() { find "$work/out" -type f -exec cat {} + >/dev/null; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

declare -A one eight
for n in "${sizes[@]}"; do
    make_parts "$n" >"$work/parts-$n.yaml"
    rm -rf "$work/lib"
    run "$work/parts-$n.yaml" "$work/lib" 8
    files=$(find "$work/lib" -type f | wc -l)
    bytes=$(du -sb "$work/lib" | cut -f1)
    one[$n]=$(best fresh run "$work/parts-$n.yaml" "$work/out" 1)
    cpu1=$(cpu) median1=$(median)
    eight[$n]=$(best fresh run "$work/parts-$n.yaml" "$work/out" 8)
    cpu8=$(cpu) median8=$(median)
    printf "%6d parts, %6d files, %6.1f MB: --jobs 1 %6d ms, --jobs 8 %6d ms, 8 jobs %.2f times faster\n" \
        "$n" "$files" "$(ratio "$bytes" 1000000)" "${one[$n]}" "${eight[$n]}" \
        "$(ratio "${one[$n]}" "${eight[$n]}")"
    printf "%6d parts: user + system %d ms on 1 job, %d ms on 8\n" "$n" "$cpu1" "$cpu8"
    printf "%6d parts: medians of %d: --jobs 1 %d ms, --jobs 8 %d ms, 8 jobs %.2f times faster\n" \
        "$n" "$rounds" "$median1" "$median8" "$(ratio "$median1" "$median8")"
    if [ "$n" = "${sizes[0]}" ]; then
        c=$(best fresh copy)
        printf "%6d parts: cp -r + sync %d ms; --jobs 8 takes %.2f times the copy\n" "$n" "$c" \
            "$(ratio "${eight[$n]}" "$c")"
    fi
done
if [ "${#sizes[@]}" -ge 2 ]; then
    small=${sizes[0]} large=${sizes[-1]}
    printf "%d parts against %d: %.2f times on 1 job, %.2f times on 8\n" "$large" "$small" \
        "$(ratio "${one[$large]}" "${one[$small]}")" \
        "$(ratio "${eight[$large]}" "${eight[$small]}")"
fi

# A re-run over the largest library, which it leaves as it is.
n=${sizes[-1]}
rm -rf "$work/out"
run "$work/parts-$n.yaml" "$work/out" 8
again=$(best keep run "$work/parts-$n.yaml" "$work/out" 8)
reading=$(best keep read_all)
printf "re-run of %d parts that changes nothing: %d ms on 8 jobs; reading every file %d ms (%.2f times)\n" \
    "$n" "$again" "$reading" "$(ratio "$again" "$reading")"
if command -v strace >/dev/null; then
    strace -f -qq -o "$work/trace" -e trace=openat,open,creat,rename,renameat,renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,link,linkat,truncate,ftruncate \
        "$gen" --parts "$work/parts-$n.yaml" --tango-dir "$work/out/tango" \
        --kicad-lib "$work/out/Ferrolay.pretty" --jobs 8 2>/dev/null
    echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
    # Each line is "PID name(arguments) = result"; an openat counts only
    # when it may create.
    # A call another thread interrupted ends on a "<... resumed>" line of
    # its own, not counted again.
    awk '$2 == "<..." { next }
         { name = $2; sub(/\(.*/, "", name)
           if (name ~ /^open/ && $0 !~ /O_CREAT/) next
           count[name]++ }
         END { for (n in count) { printf "%s%s %d", sep, n, count[n]; sep = ", " }
               if (!sep) printf "none"; print "" }' "$work/trace" |
        sed 's/^/its file-system writes: /'
else
    echo "(strace is not installed: the re-run's writes are not counted)"
fi
