#!/usr/bin/env bash
# The 1:1 page of the densest grid that fits A4 (1000 x 420 pads at 45
# degrees and a 7 mil pitch): peak memory and wall time of ferrolay-gen
# writing it, best of ROUNDS (default 5), and the size of the PDF.
#   bench/dense-page.sh [path/to/ferrolay-gen]
set -euo pipefail
cd "$(dirname "$0")/.."
gen=${1:-build/cli/ferrolay-gen}
[ -x "$gen" ] || { echo "build first, or give the path of ferrolay-gen" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 2; }
rounds=${ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best_s=0 best_kb=0
for ((i = 0; i < rounds; i++)); do
    read -r s kb < <(/usr/bin/time -f "%e %M" "$gen" --family bga --nx 1000 --ny 420 --c 7 --d 4 \
        --angle 45 --pdf "$work/page.pdf" --quiet 2>&1 >/dev/null | tail -1)
    if [ "$i" -eq 0 ] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [ "$i" -eq 0 ] || [ "$kb" -lt "$best_kb" ]; then best_kb=$kb; fi
done
awk -v s="$best_s" -v k="$best_kb" -v b="$(stat -c %s "$work/page.pdf")" 'BEGIN {
    printf "dense page (420,000 pads): %.2f s, peak %.1f MB, PDF %.1f MB\n", s, k / 1024, b / 1e6 }'
