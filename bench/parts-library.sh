#!/usr/bin/env bash
# Times a library of 1000 parts (examples/parts.yaml repeated with varied
# pin counts and pitches) made by ferrolay-gen --parts, on 1 job and on 8,
# against `cp -r` of the same output folders followed by `sync`, and prints
# both ratios. The report and the design checks' messages are left out.
#   bench/parts-library.sh [path/to/ferrolay-gen]
set -euo pipefail
cd "$(dirname "$0")/.."
gen=${1:-build/cli/ferrolay-gen}
[ -x "$gen" ] || { echo "build first, or give the path of ferrolay-gen" >&2; exit 2; }
parts=${PARTS:-1000}
rounds=${ROUNDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example's parts, each repeated with another pin count and pitch.
python3 - "$parts" >"$work/parts.yaml" <<'PY'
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
    # Rows grow by 4 pins, grids by a column; the pitch moves by 2 %.
    b = re.sub(r"\n    n: (\d+)", lambda m: "\n    n: %d" % (int(m.group(1)) + 4 * (k % 16)), b)
    b = re.sub(r"\n    nx: (\d+)", lambda m: "\n    nx: %d" % (int(m.group(1)) + k % 8), b)
    b = re.sub(r"\n    c: ([\d.]+)", lambda m: "\n    c: %.4g" % (float(m.group(1)) * (1 + 0.02 * (k % 5))), b)
    print(b.rstrip("\n"))
PY

now() { date +%s%N; }

# Best of $rounds, in milliseconds; every round starts from empty folders.
best() {
    local best=0 t0 t1 d i
    for ((i = 0; i < rounds; i++)); do
        rm -rf "$work/out" "$work/copy"
        mkdir -p "$work/out"
        [ "$1" = copy ] && cp -r "$work/lib" "$work/out/"
        t0=$(now)
        if [ "$1" = copy ]; then
            cp -r "$work/out/lib" "$work/copy" && sync
        else
            "$gen" --parts "$work/parts.yaml" --tango-dir "$work/out/lib/tango" --jobs "$1" \
                "${kicad[@]}" 2>/dev/null || true
        fi
        t1=$(now)
        d=$(((t1 - t0) / 1000000))
        if [ "$best" -eq 0 ] || [ "$d" -lt "$best" ]; then best=$d; fi
    done
    echo "$best"
}

# The KiCad library too, once the option table has it.
kicad=() first=()
if "$gen" --help | grep -q -- --kicad-lib; then
    kicad=(--kicad-lib "$work/out/lib/Ferrolay.pretty")
    first=(--kicad-lib "$work/lib/Ferrolay.pretty")
fi
"$gen" --parts "$work/parts.yaml" --tango-dir "$work/lib/tango" "${first[@]}" 2>/dev/null
files=$(find "$work/lib" -type f | wc -l)
bytes=$(du -sb "$work/lib" | cut -f1)

one=$(best 1)
eight=$(best 8)
copy=$(best copy)
awk -v p="$parts" -v f="$files" -v b="$bytes" -v one="$one" -v eight="$eight" -v c="$copy" \
    -v r="$rounds" 'BEGIN {
    printf "%d parts, %d files, %.1f MB; best of %d runs each\n", p, f, b / 1e6, r
    printf "--jobs 1    %7d ms\n--jobs 8    %7d ms\ncp -r+sync  %7d ms\n", one, eight, c
    printf "--jobs 8 against the copy: %.2f times; speed-up from 1 to 8 jobs: %.2f times\n",
           eight / (c > 0 ? c : 1), one / (eight > 0 ? eight : 1) }'
