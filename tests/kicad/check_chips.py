"""Chips and tantalums from ferrolay-gen against KiCad's shipped footprints
of the same names: every pad by number (the 0201s' paste apertures too)
and the courtyard's box within 0.01 mm, the name equal; KiCad's DRC on
ours finds nothing it does not find on KiCad's own; the library's
conventions hold."""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

import pcbnew

from check_library import KICAD_LIBRARY, conventions, placed_board
from kicadcheck import Failures, drc

TOLERANCE = 10000  # nm: 0.01 mm
LIBRARIES = {"R": "Resistor_SMD", "C": "Capacitor_SMD", "L": "Inductor_SMD",
             "D": "Diode_SMD", "Fuse": "Fuse", "CP": "Capacitor_Tantalum_SMD"}
METRIC = {"0201": "0603", "0402": "1005", "0603": "1608", "0805": "2012", "1206": "3216",
          "1210": "3225", "1812": "4532", "2010": "5025", "2512": "6332"}

# The datasheet figures of chip-sizes.md: L, W, and T or S ("" where none).
# KiCad ships no C 2010 or 2512.
FIGURES = {
    "R": {"0201": ("0.55:0.65", "0.25:0.35", "0.1:0.2", ""),
          "0402": ("1:1.1", "0.48:0.6", "0.1:0.3", ""),
          "0603": ("1.5:1.7", "0.7:0.95", "0.15:0.4", ""),
          "0805": ("1.85:2.15", "1.1:1.4", "0.15:0.65", ""),
          "1206": ("3.05:3.35", "1.45:1.75", "0.25:0.75", ""),
          "1210": ("3.05:3.35", "2.34:2.64", "0.25:0.75", ""),
          "1812": ("4.3:4.7", "3:3.4", "0.3:0.7", ""),
          "2010": ("4.85:5.15", "2.35:2.65", "0.35:0.85", ""),
          "2512": ("6.15:6.45", "3.05:3.35", "0.35:0.85", "")},
    "C": {"0201": ("0.55:0.65", "0.25:0.35", "0.1:0.2", ""),
          "0402": ("0.9:1.1", "0.4:0.6", "0.1:0.3", ""),
          "0603": ("1.45:1.75", "0.65:0.95", "0.2:0.5", ""),
          "0805": ("1.8:2.2", "1.05:1.45", "0.25:0.55", ""),
          "1206": ("3:3.4", "1.4:1.8", "0.25:0.75", ""),
          "1210": ("3:3.4", "2.3:2.7", "0.25:0.75", ""),
          "1812": ("4.2:4.8", "3:3.4", "0.25:0.95", "")},
    "L": {"0201": ("0.55:0.65", "0.25:0.35", "0.1:0.2", ""),
          "0402": ("1:1.1", "0.48:0.6", "", "0.4:0.7"),
          "0603": ("1.5:1.7", "0.7:0.95", "", "0.7:1.11"),
          "0805": ("1.7:2.3", "0.6:1.2", "0.1:0.3", ""),
          "1206": ("2.9:3.5", "1.3:1.9", "0.2:0.5", ""),
          "1210": ("3.05:3.35", "2.34:2.64", "", "1.55:2.32"),
          "1812": ("4.3:4.7", "3:3.4", "0.3:0.7", ""),
          "2010": ("4.85:5.15", "2.35:2.65", "", "3.15:3.92"),
          "2512": ("6.15:6.45", "3.05:3.35", "", "4.45:5.22")},
}

# Diodes and fuses take the inductors' sizes; KiCad's own 0805 and 1206 of
# both are made from figures of their own, which the size table does not
# hold. Diodes are marked at pin 1; the smallest on the fab body alone.
MARKED_SIZES = ("0402", "0603", "1210", "1812", "2010", "2512")

# The Kemet cases: L, body, T, terminal width, height.
TANTALUMS = (
    ("CP_EIA-3216-18_Kemet-A", "3.0:3.4", "3.2x1.6", "0.5:1.0", "1.1:1.3", "1.8"),
    ("CP_EIA-3528-21_Kemet-B", "3.3:3.7", "3.5x2.8", "0.5:0.9", "2.1:2.3", "2.1"),
    ("CP_EIA-6032-28_Kemet-C", "5.7:6.3", "6x3.2", "1.0:1.6", "2.1:2.3", "2.8"),
    ("CP_EIA-7343-31_Kemet-D", "7.0:7.6", "7.3x4.3", "1.0:1.6", "2.3:2.5", "3.1"),
)


def cases():
    """(what, ferrolay-gen's options, the name, KiCad's library, family)."""
    out = []
    for package, sizes in FIGURES.items():
        for size, (length, width, terminal, gap) in sizes.items():
            name = f"{package}_{size}_{METRIC[size]}Metric"
            base = ["--family", "chip", "--unit", "mm", "--package", package]
            out.append((f"{name} by size", base + ["--size", size], name, LIBRARIES[package],
                        "chip"))
            figures = ["--lead-span", length, "--lead-width", width]
            figures += ["--lead-length", terminal] if terminal else ["--lead-inner-span", gap]
            out.append((f"{name} by figures", base + figures, name, LIBRARIES[package], "chip"))
    for package in ("D", "Fuse"):
        for size in MARKED_SIZES:
            name = f"{package}_{size}_{METRIC[size]}Metric"
            out.append((f"{name} by size", ["--family", "chip", "--package", package, "--size", size],
                        name, LIBRARIES[package], "chip"))
    for name, length, body, terminal, width, height in TANTALUMS:
        out.append((name, ["--family", "molded", "--unit", "mm", "--package", "CP",
                           "--lead-span", length, "--body", body, "--lead-length", terminal,
                           "--lead-width", width, "--height", height, "--name", name],
                    name, LIBRARIES["CP"], "molded"))
    return out


def generate(gen, folder, what, args, name):
    """Runs ferrolay-gen into a library of its own; returns its folder."""
    work = os.path.join(folder, what.replace(" ", "_"))
    pretty = os.path.join(work, "Ferrolay.pretty")
    os.makedirs(work)
    run = subprocess.run([gen] + args + ["--kicad-lib", pretty, "-q"], capture_output=True,
                         text=True)
    if run.returncode != 0:
        return None, run.stderr
    if not os.path.exists(os.path.join(pretty, name + ".kicad_mod")):
        return None, f"no {name}.kicad_mod in {os.listdir(pretty)}"
    return work, None


def compare(f, what, mine, kicad):
    """Pads by number, paste apertures by place, courtyards by box."""
    def numbered(fp):
        return {p.GetNumber(): p for p in fp.Pads() if p.GetNumber()}

    def apertures(fp):
        return sorted((p for p in fp.Pads() if not p.GetNumber()), key=lambda p: p.GetPosition().x)

    want, got = numbered(kicad), numbered(mine)
    f.check(sorted(got) == sorted(want), f"{what}: pads {sorted(got)}, KiCad {sorted(want)}")
    pairs = [(n, got[n], want[n]) for n in got if n in want]
    theirs, ours = apertures(kicad), apertures(mine)
    f.check(len(ours) == len(theirs), f"{what}: {len(ours)} paste apertures, KiCad {len(theirs)}")
    pairs += [(f"paste {i + 1}", p, q) for i, (p, q) in enumerate(zip(ours, theirs))]
    for number, p, q in pairs:
        for got_v, want_v, part in ((p.GetPosition(), q.GetPosition(), "at"),
                                    (p.GetSize(), q.GetSize(), "size")):
            f.check(abs(got_v.x - want_v.x) <= TOLERANCE and abs(got_v.y - want_v.y) <= TOLERANCE,
                    f"{what} pad {number}: {part} ({got_v.x}, {got_v.y}) nm, KiCad "
                    f"({want_v.x}, {want_v.y})")
        for layer in (pcbnew.F_Cu, pcbnew.F_Mask, pcbnew.F_Paste):
            f.check(p.IsOnLayer(layer) == q.IsOnLayer(layer),
                    f"{what} pad {number}: layer {pcbnew.LayerName(layer)} differs from KiCad's")

    def yard(fp):
        box = pcbnew.BOX2I()
        for g in fp.GraphicalItems():
            if g.GetLayer() == pcbnew.F_CrtYd and g.GetClass() == "PCB_SHAPE":
                b = g.GetBoundingBox()
                half = g.GetWidth() // 2
                b.Inflate(-half)
                box.Merge(b)
        return box.GetX(), box.GetY(), box.GetRight(), box.GetBottom()

    a, b = yard(mine), yard(kicad)
    f.check(all(abs(x - y) <= TOLERANCE for x, y in zip(a, b)),
            f"{what}: courtyard {a} nm, KiCad {b}")
    f.check(mine.GetFPID().GetLibItemName() == kicad.GetFPID().GetLibItemName(),
            f"{what}: named {mine.GetFPID().GetLibItemName()}")


def findings(violations):
    """What DRC finds, as comparable items: the kind and the items' words."""
    return {(v.get("type"), tuple(sorted(i.get("description", "") for i in v.get("items", []))))
            for v in violations}


def main(gen):
    f = Failures()
    table = cases()
    with tempfile.TemporaryDirectory() as folder:
        boards = []
        for what, args, name, library, family in table:
            work, fault = generate(gen, folder, what, args, name)
            if not f.check(work is not None, f"{what}: ferrolay-gen {' '.join(args)}: {fault}"):
                continue
            pretty = os.path.join(work, "Ferrolay.pretty")
            conventions(f, work, name, "Ferrolay.pretty", family)
            theirs = os.path.join(KICAD_LIBRARY, library + ".pretty")
            mine, kicad = pcbnew.FootprintLoad(pretty, name), pcbnew.FootprintLoad(theirs, name)
            if not f.check(mine is not None and kicad is not None, f"{what}: cannot load"):
                continue
            compare(f, what, mine, kicad)
            own = os.path.join(work, "kicad")
            os.makedirs(own)
            boards.append((what, placed_board(pretty, name, work), placed_board(theirs, name, own)))
        paths = [p for _, ours, theirs in boards for p in (ours, theirs)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
            results = dict(zip(paths, pool.map(drc, paths)))
        for what, ours, theirs in boards:
            (s0, e0, v0), (s1, e1, v1) = results[ours], results[theirs]
            if not f.check(s0 == 0 and s1 == 0, f"{what}: kicad-cli exited {s0}, {s1}: {e0}{e1}"):
                continue
            extra = findings(v0) - findings(v1)
            f.check(not extra, f"{what}: DRC finds {sorted(extra)} that KiCad's own does not have")
    f.finish(f"{len(table)} chips and tantalums against KiCad's library")


if __name__ == "__main__":
    main(sys.argv[1])
