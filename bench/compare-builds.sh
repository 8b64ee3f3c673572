#!/usr/bin/env bash
# Compares the files ferrolay-gen writes at git revision REV with those of
# the working tree's build: REV is built in a temporary worktree (removed
# at the end), then both builds run the same random single calls (all four
# families, mils and mm, 0 and 45 degrees, typed dimensions or the
# calculator's inputs, exposed pads and their paste, --body, Tango, SVG,
# PDF, KiCad and, on small parts, the 3D model), each into a folder of its
# own, and examples/parts.yaml through --parts. Every file is compared
# with cmp, and so are the exit status, the standard output and the
# standard error. It prints the count of identical calls and each
# difference (call and file); it exits 1 when there is one.
#   bench/compare-builds.sh REV [path/to/ferrolay-gen]
# CALLS=1000 and SEED=31 by default; KEEP=1 keeps the folders of what differs.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: bench/compare-builds.sh REV [path/to/ferrolay-gen]" >&2; exit 2; }
rev=$1
new=$(realpath "${2:-build/cli/ferrolay-gen}")
[ -x "$new" ] || { echo "build first, or give the path of ferrolay-gen" >&2; exit 2; }
git rev-parse --verify --quiet "$rev^{commit}" >/dev/null || { echo "no revision '$rev'" >&2; exit 2; }
calls=${CALLS:-1000}
seed=${SEED:-31}
work=$(mktemp -d)
cleanup() {
    git worktree remove --force "$work/src" 2>/dev/null || true
    if [ "${KEEP:-0}" = 1 ]; then echo "folders kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

echo "building $rev ($(git rev-parse --short "$rev")) in a temporary worktree"
git worktree add --quiet --detach "$work/src" "$rev"
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROLAY_GUI=OFF \
    -DFERROLAY_TESTS=OFF >"$work/build.log" 2>&1 &&
    cmake --build "$work/build" --target ferrolay-gen -j"${JOBS:-4}" >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; echo "the build of $rev failed" >&2; exit 2; }
old=$work/build/cli/ferrolay-gen

# One call a line, its arguments separated by tabs; the same seed gives
# the same calls. Sizes are drawn in mils and written in the call's unit.
make_calls() {
    python3 - "$calls" "$seed" <<'PY'
import random, sys
count, seed = int(sys.argv[1]), int(sys.argv[2])
rnd = random.Random(seed)

def length(mils, mm):
    return (("%.3f" % (mils * 0.0254)).rstrip("0").rstrip(".") or "0") if mm else "%g" % round(mils)

def span(lo, hi, mm):
    return length(lo, mm) + ":" + length(hi, mm)

def call(i):
    family = rnd.choice(["soj", "qfp", "bga", "xbga"])
    grid = family in ("bga", "xbga")
    mm = rnd.random() < 0.5
    turned = rnd.random() < 0.3
    spanned = False
    a = ["--family", family, "--unit", "mm" if mm else "mils", "--angle", "45" if turned else "0"]
    pitch = rnd.choice([16, 20, 25, 31.5, 39.4, 50, 65, 100]) if not mm else \
        rnd.choice([0.4, 0.5, 0.65, 0.8, 1.0, 1.27, 2.54]) / 0.0254
    if grid:
        nx, ny = rnd.randint(1, 24), rnd.randint(1, 24)
        a += ["--nx", str(nx), "--ny", str(ny), "--c", length(pitch, mm)]
        small = nx * ny <= 64
        across = (nx - 1) * pitch + pitch
        if rnd.random() < 0.35:
            # The calculator takes only the balls of its table.
            # Those of both its tables, below the pitch.
            fits = [b for b in [0.75, 0.6, 0.55, 0.5, 0.45, 0.4, 0.3, 0.25, 0.2] if b < pitch * 0.0254 * 0.6]
            ball = rnd.choice(fits or [0.2])
            a += ["--ball", "%g" % ball if mm else "%.3f" % (ball / 0.0254)]
            if rnd.random() < 0.5:
                a += ["--ball-kind", rnd.choice(["collapsible", "non-collapsible"])]
            if rnd.random() < 0.5:
                a += ["--density", rnd.choice("ABC")]
        else:
            a += ["--d", length(pitch * rnd.uniform(0.3, 0.7), mm)]
        inner = 0
    else:
        n = rnd.randrange(4, 100, 4 if family == "qfp" else 2)
        small = n <= 32
        a += ["--n", str(n), "--c", length(pitch, mm)]
        side = n // (4 if family == "qfp" else 2)
        # Across the rows: a two-row part's is its own; a four-row part's
        # follows its sides.
        across = rnd.uniform(150, 700) if family == "soj" else max(side * pitch * rnd.uniform(0.8, 1.3), 80)
        if rnd.random() < 0.45:
            form = rnd.choice([None, "gull-wing", "j-lead", "no-lead", "pullback", "flat"])
            lead = rnd.uniform(15, 45)
            width = pitch * rnd.uniform(0.35, 0.55)
            a += ["--lead-span", span(across + 2 * lead - 4, across + 2 * lead + 4, mm)]
            if rnd.random() < 0.8:
                a += ["--lead-length", span(lead * 0.6, lead, mm)]
            else:
                a += ["--lead-inner-span", span(across - 6, across - 2, mm)]
            a += ["--lead-width", span(width * 0.8, width, mm)]
            if form:
                a += ["--lead-form", form]
            if form == "pullback":
                a += ["--pullback", length(rnd.uniform(1, 4), mm)]
            if rnd.random() < 0.5:
                a += ["--density", rnd.choice("ABC")]
            if rnd.random() < 0.15:
                a += ["--fine-pitch-fillets"]
            if rnd.random() < 0.15:
                a += ["--fab-tol", length(rnd.uniform(1, 6), mm), "--place-tol", length(rnd.uniform(1, 4), mm)]
            inner = across - 2 * lead
            # Without leads the span is the body.
            if form in ("no-lead", "pullback"):
                across += 2 * lead
                spanned = True
        else:
            b = rnd.uniform(30, 110)
            a += ["--a", length(across + b, mm), "--b", length(b, mm),
                  "--d", length(pitch * rnd.uniform(0.3, 0.7), mm)]
            inner = across - b
        if not turned and rnd.random() < 0.3 and inner > 20:
            w = inner * rnd.uniform(0.3, 0.75)
            l = (w if family == "qfp" else side * pitch) * rnd.uniform(0.4, 0.9)
            a += ["--ep", length(w, mm) + "x" + length(l, mm)]
            if rnd.random() < 0.4:
                a += ["--ep-paste-grid", "%dx%d" % (rnd.randint(1, 4), rnd.randint(1, 4))]
            if rnd.random() < 0.3:
                a += ["--ep-paste-coverage", rnd.choice(["0.3", "0.5", "0.65", "0.8", "0.9"])]
    if rnd.random() < 0.3:
        a += ["--swell", str(rnd.randint(-4, 20))]
    if rnd.random() < 0.3:
        w, l = (1, 1) if spanned else (rnd.uniform(0.9, 1.1), rnd.uniform(0.9, 1.1))
        a += ["--body", length(across * w, mm) + "x" + length(across * l, mm)]
    outputs = 0
    if rnd.random() < 0.6:
        a += ["--output", "part.PCB"]; outputs += 1
    if rnd.random() < 0.35:
        a += ["--svg", "part.svg"]; outputs += 1
    if rnd.random() < 0.2:
        a += ["--pdf", "part.pdf", "--paper", rnd.choice(["a4", "letter"])]; outputs += 1
    kicad = rnd.random() < 0.6
    if kicad:
        if rnd.random() < 0.8:
            a += ["--kicad", "Part_%d.kicad_mod" % i]
        else:
            a += ["--kicad-lib", "Lib.pretty"]
            if rnd.random() < 0.5:
                a += ["--name", "Named_%d" % i]
        if rnd.random() < 0.3:
            a += ["--kicad-orientation", rnd.choice(["ipc", "tango"])]
        if rnd.random() < 0.2:
            a += ["--package", rnd.choice(["SOIC", "QFN", "TQFP", "LGA"])]
        if rnd.random() < 0.1:
            a += ["--datasheet", "https://example.com/%d.pdf" % i]
        # The 3D model is the slow output: small parts only.
        if small and rnd.random() < 0.15:
            a += ["--3d", "--height", span(30, 60, mm)]
            if rnd.random() < 0.5:
                a += ["--standoff", span(0, 4, mm)]
    elif outputs == 0:
        a += rnd.choice([["--show-entries"], ["--output", "-"], ["--output", "part.PCB"]])
    if rnd.random() < 0.15:
        a += ["--min-gap", length(rnd.uniform(2, 10), mm), "--min-web", length(rnd.uniform(1, 5), mm)]
    if rnd.random() < 0.2:
        a += ["--quiet"]
    # A few calls that fail, so that the messages are compared too.
    if rnd.random() < 0.04:
        a += rnd.choice([["--swell", "x"], ["--n", "0"], ["--c", "0"], ["--d", "-1"], ["--nx", "2000"],
                         ["--body", "0x1"], ["--a", "1e9"], ["--ep", "1x"], ["--angle", "30"]])
    return a

for i in range(count):
    print("\t".join(call(i)))
PY
}

# run GEN FOLDER ARGS...: the call's files in FOLDER/files, its streams
# and exit status beside them. Both builds write in the same place (a 3D
# model is linked by its absolute path) and at a fixed date (the page's).
run() {
    local gen=$1 dir=$2
    shift 2
    rm -rf "$work/call"
    mkdir -p "$work/call/files" "$(dirname "$dir")"
    local status=0
    (cd "$work/call/files" && SOURCE_DATE_EPOCH=1700000000 timeout 120 "$gen" "$@" \
        >"$work/call/stdout" 2>"$work/call/stderr") || status=$?
    echo "$status" >"$work/call/status"
    mv "$work/call" "$dir"
}

# same A B: prints each file that differs or exists on one side only.
same() {
    local a=$1 b=$2 f found=0
    while read -r f; do
        if [ ! -e "$a/$f" ]; then echo "  only in the working tree's build: $f"; found=1
        elif [ ! -e "$b/$f" ]; then echo "  only in $rev's build: $f"; found=1
        elif ! cmp -s "$a/$f" "$b/$f"; then echo "  differs: $f ($(cmp "$a/$f" "$b/$f" | sed 's/.*: //'))"; found=1
        fi
    done < <( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sed 's|^\./||' | sort -u)
    return "$found"
}

make_calls >"$work/calls"
echo "running $(wc -l <"$work/calls") calls (seed $seed) through both builds"
i=0 identical=0 succeeded=0 different=0
while IFS=$'\t' read -r -a args; do
    run "$old" "$work/old/$i" "${args[@]}"
    run "$new" "$work/new/$i" "${args[@]}"
    [ "$(cat "$work/new/$i/status")" = 0 ] && succeeded=$((succeeded + 1))
    if report=$(same "$work/old/$i" "$work/new/$i"); then
        identical=$((identical + 1))
        rm -rf "$work/old/$i" "$work/new/$i"
    else
        different=$((different + 1))
        echo "call $i: ferrolay-gen ${args[*]}"
        echo "$report"
    fi
    i=$((i + 1))
done <"$work/calls"
echo "$identical of $i calls identical ($succeeded of the $i ran without error in the working tree's build)"

parts=(--parts examples/parts.yaml --tango-dir tango --kicad-lib Ferrolay.pretty --report report.html --jobs 4)
run "$old" "$work/old/parts" "${parts[@]/#examples/$PWD/examples}"
run "$new" "$work/new/parts" "${parts[@]/#examples/$PWD/examples}"
if report=$(same "$work/old/parts" "$work/new/parts"); then
    echo "examples/parts.yaml: $(find "$work/new/parts/files" -type f | wc -l) files identical"
else
    different=$((different + 1))
    echo "examples/parts.yaml differs:"
    echo "$report"
fi
[ "$different" -eq 0 ]
