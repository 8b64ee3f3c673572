"""SOT-23-3, -5 and -6 made by ferrolay-gen from their datasheet figures
against KiCad's own footprints of the same names: every pad by number, the
courtyard, the name; KiCad's DRC finds nothing on ours that it does not find
on KiCad's; the library's conventions hold; the Tango file holds the pads
where KiCad's footprint has them, turned to its frame. And the lead counts
the family does not come in, and a body beyond KiCad's reach, are refused
without a file."""
import os
import subprocess
import sys
import tempfile

import pcbnew

from check_library import KICAD_LIBRARY, against_kicad, placed_board
from kicadcheck import Failures, drc, tango_pads

LIBRARY = "Package_TO_SOT_SMD.pretty"
# JEDEC MO-178 as KiCad's library takes it.
FIGURES = ["--family", "sot", "--unit", "mm", "--lead-span", "2.8:2.8", "--lead-length",
           "0.3:0.6", "--lead-width", "0.3:0.5", "--pitch", "0.95", "--body", "1.6x2.9"]
CASES = ((["--n", "3"], "SOT-23-3"), ([], "SOT-23-3"), (["--n", "5"], "SOT-23-5"),
         (["--n", "6"], "SOT-23-6"))


def courtyard_box(fp):
    box = None
    for g in fp.GraphicalItems():
        if g.GetLayer() == pcbnew.F_CrtYd and g.GetClass() == "PCB_SHAPE":
            b = g.GetBoundingBox()
            # The box of a line includes half its width.
            half = g.GetWidth() // 2
            edges = (b.GetX() + half, b.GetY() + half, b.GetRight() - half, b.GetBottom() - half)
            box = edges if box is None else (min(box[0], edges[0]), min(box[1], edges[1]),
                                             max(box[2], edges[2]), max(box[3], edges[3]))
    return box


def findings(library, name, folder):
    """KiCad's DRC items on a board of the footprint alone, each as its type
    and the items it names."""
    status, stderr, violations = drc(placed_board(library, name, folder))
    if status != 0:
        return None, stderr
    return {(v.get("type"), tuple(sorted(i.get("description", "") for i in v.get("items", []))))
            for v in violations}, ""


def parity(f, gen, args, name):
    with tempfile.TemporaryDirectory() as work:
        against_kicad(f, gen, work, FIGURES + args, name, name, LIBRARY)
        pretty = os.path.join(work, "L.pretty")
        if not os.path.exists(os.path.join(pretty, name + ".kicad_mod")):
            return
        f.check(os.listdir(pretty) == [name + ".kicad_mod"],
                f"{name}: the library holds {os.listdir(pretty)}")
        mine = pcbnew.FootprintLoad(pretty, name)
        kicad = pcbnew.FootprintLoad(os.path.join(KICAD_LIBRARY, LIBRARY), name)
        f.check(mine.GetFPID().GetLibItemName() == name, f"{name}: named "
                f"{mine.GetFPID().GetLibItemName()}")
        ours, theirs = courtyard_box(mine), courtyard_box(kicad)
        f.check(ours and all(abs(a - b) <= 10000 for a, b in zip(ours, theirs)),
                f"{name}: courtyard box {ours} nm, KiCad's {theirs}")
        os.makedirs(os.path.join(work, "ours"))
        os.makedirs(os.path.join(work, "kicad"))
        got, err = findings(pretty, name, os.path.join(work, "ours"))
        want, err2 = findings(os.path.join(KICAD_LIBRARY, LIBRARY), name,
                              os.path.join(work, "kicad"))
        if f.check(got is not None and want is not None, f"{name}: kicad-cli {err}{err2}"):
            for item in sorted(got - want):
                f.check(False, f"{name}: DRC finds {item} on ours, not on KiCad's")


def tango(f, gen, args, name):
    """The row families' turn back: KiCad's (x, y down) is the Tango
    layout's (y, x) with y up, centred on (2000, 2000) mils."""
    kicad = pcbnew.FootprintLoad(os.path.join(KICAD_LIBRARY, LIBRARY), name)
    want = {p.GetNumber(): (2000 + p.GetPosition().y / 25400, 2000 + p.GetPosition().x / 25400)
            for p in kicad.Pads()}
    with tempfile.TemporaryDirectory() as work:
        pcb = os.path.join(work, name + ".pcb")
        run = subprocess.run([gen] + FIGURES + args + ["--output", pcb, "-q"],
                             capture_output=True, text=True)
        if not f.check(run.returncode == 0, f"{name} Tango: {run.stderr}"):
            return
        got = tango_pads(work, name)
    f.check(sorted(n for n, _, _ in got) == sorted(want), f"{name} Tango: pads {got}")
    for number, x, y in got:
        if number in want:
            wx, wy = want[number]
            f.check(abs(x - wx) <= 0.5 and abs(y - wy) <= 0.5,
                    f"{name} Tango pad {number} at ({x}, {y}) mils, KiCad's at ({wx:.1f}, {wy:.1f})")


def refused(f, gen, args):
    with tempfile.TemporaryDirectory() as work:
        pretty = os.path.join(work, "L.pretty")
        run = subprocess.run([gen] + FIGURES + args + ["--kicad-lib", pretty],
                             capture_output=True, text=True)
        what = " ".join(args)
        f.check(run.returncode != 0 and run.stderr.strip(),
                f"{what}: exit {run.returncode}, {run.stderr!r}")
        f.check(not os.path.exists(pretty) or not os.listdir(pretty),
                f"{what}: wrote {os.listdir(pretty) if os.path.exists(pretty) else []}")


def main(gen):
    f = Failures()
    for args, name in CASES:
        parity(f, gen, args, name)
        tango(f, gen, args, name)
    for n in ("2", "4", "8"):
        refused(f, gen, ["--n", n])
    # Beyond what KiCad's coordinates hold.
    refused(f, gen, ["--body", "5000x5000"])
    f.finish("SOT-23-3, -5 and -6 against KiCad's library")


if __name__ == "__main__":
    main(sys.argv[1])
