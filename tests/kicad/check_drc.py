"""KiCad's design rules, run on our footprints with one net per pad on a
board with an outline: a QFP-100 at 0.5 mm pitch with 0.25 mm pads passes
them, and for a table of footprints KiCad counts as many pad pairs under
its 0.2 mm clearance as our own checker finds in the exact model."""
import concurrent.futures
import os
import sys

from kicadcheck import LIBRARY, Failures, board_of, drc, export

CLEAN = "QFP100_mm_0"
# The kinds of violation that would mean the footprint itself is wrong.
FATAL = ("clearance", "short", "courtyard", "footprint", "hole", "pad", "track", "solder_mask")
# Footprints whose gaps all stand well away from 0.2 mm (none at it, where
# a nanometre of rounding decides), with and without offending pairs.
COUNTED = (
    "SOJ28_mm_45_wide",
    "QFP100_mm_0",
    "QFP100_mm_0_d035",
    "QFP100_mm_0_d05",
    "QFP100_mm_45",
    "QFP100_mm_45_d035",
    "BGA12x10_mm_45",
    "BGA8x6_mm_0_touching",
    "BGA8x6_mm_45_touching",
    "XBGA7x7_mm_0_overlapping",
    "XBGA7x7_mm_45_overlapping",
    "XBGA9x9_mm_45",
)
# What KiCad calls the pairs our checker counts: a gap under the clearance,
# and copper that touches or overlaps.
COPPER_PAIRS = ("clearance", "shorting_items")


def checker_counts(folder, name):
    """Our checker's copper pairs in the exact model: (count, exact?)."""
    total, exact = 0, True
    with open(os.path.join(folder, name + ".checks")) as f:
        for line in f:
            kind, count, bound = line.rstrip("\n").split("\t")
            total += int(count)
            exact = exact and bound == "exact"
    return total, exact


def pairs_of(violations):
    """The pad pairs KiCad counts, each once, by the pads' descriptions."""
    pairs = set()
    for v in violations:
        if v.get("type") in COPPER_PAIRS:
            pairs.add(frozenset(item.get("description", "") for item in v.get("items", [])))
    return pairs


def main(driver):
    folder, cases = export(driver)
    names = {case["name"] for case in cases}
    f = Failures()
    for name in COUNTED:
        f.check(name in names, f"{name}: not in the export table")
    boards = {name: board_of(os.path.join(folder, LIBRARY), name, folder) for name in COUNTED if name in names}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = dict(zip(boards, pool.map(drc, (path for path, _ in boards.values()))))

    for name, (status, stderr, violations) in results.items():
        if not f.check(status == 0, f"{name}: kicad-cli pcb drc exited with {status}: {stderr}"):
            continue
        kicad = [v for v in violations if v.get("type") in COPPER_PAIRS]
        ours, exact = checker_counts(folder, name)
        f.check(exact, f"{name}: the checker gave only a lower bound")
        f.check(len(pairs_of(kicad)) == len(kicad),
                f"{name}: KiCad reports some pad pair more than once")
        f.check(len(kicad) == ours,
                f"{name}: KiCad counts {len(kicad)} pad pairs under 0.2 mm "
                f"(clearance + shorting_items), the checker {ours}")
        print(f"{name}: {len(kicad)} pairs in KiCad, {ours} in the checker")

    status, stderr, violations = results.get(CLEAN, (None, "not run", []))
    for v in violations:
        kind = v.get("type", "")
        if any(word in kind for word in FATAL) and kind != "lib_footprint_issues":
            f.check(False, f"{CLEAN}: {kind} ({v.get('severity')}): {v.get('description')}")
        else:
            print("note:", kind, v.get("severity"), v.get("description"))
    f.check(boards.get(CLEAN, (None, 0))[1] == 100, f"{CLEAN}: the board does not hold 100 pads")
    f.finish(f"DRC of {len(results)} footprints")


if __name__ == "__main__":
    main(sys.argv[1])
