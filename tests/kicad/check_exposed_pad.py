"""A QFN-24 (4 x 4 mm body, 0.5 mm pitch) with its exposed pad, through
ferrolay-gen: the Tango file ends with the pad, KiCad 9 loads the footprint
with the pad on copper and mask only and its paste split into apertures,
the calculator puts the leads where KiCad's own QFN-24 has them, and KiCad's
design rules find the pad pairs our checks report."""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pcbnew
from kicadcheck import Failures, board_of, drc

OWN = "/usr/share/kicad/footprints/Package_DFN_QFN.pretty"
OWN_NAME = "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm"
QFN = ["--family", "qfp", "--unit", "mm", "--n", "24", "--c", "0.5"]
DATASHEET = ["--lead-form", "no-lead", "--lead-span", "3.9:4.1", "--lead-length", "0.3:0.5",
             "--lead-width", "0.18:0.30"]
BY_HAND = ["--a", "3.875", "--b", "0.875", "--d", "0.25"]
PAIRS = re.compile(r"^ferrolay-gen: aviso: (?:[^:]+: )?(\d+) pares de pads a menos de 0\.2 mm; "
                   r"o menor: pads (\d+) e (\d+),", re.M)
DRC_PAD = re.compile(r"^Pad (\S+) ")


def mm(v):
    return pcbnew.ToMM(v)


def rounded_area(pad):
    sx, sy = mm(pad.GetSize().x), mm(pad.GetSize().y)
    r = pad.GetRoundRectRadiusRatio(pcbnew.F_Paste) * min(sx, sy)
    return sx * sy - (4 - math.pi) * r * r


def leads(fp):
    return {p.GetNumber(): p for p in fp.Pads() if p.GetNumber() not in ("", "25")}


def same_place(ours, theirs):
    """Centres and lengths within 0.01 mm, as laid out or turned a quarter
    (the Tango layout starts its first row along x)."""
    def fits(turn):
        for number, p in theirs.items():
            q = ours.get(number)
            if q is None:
                return False
            x, y = mm(q.GetPosition().x), mm(q.GetPosition().y)
            sx, sy = mm(q.GetSize().x), mm(q.GetSize().y)
            if turn:
                x, y, sx, sy = -y, x, sy, sx
            tx, ty = mm(p.GetPosition().x), mm(p.GetPosition().y)
            length = max(mm(p.GetSize().x), mm(p.GetSize().y))
            if abs(x - tx) > 0.01 or abs(y - ty) > 0.01 or abs(max(sx, sy) - length) > 0.01:
                return False
        return True
    return fits(False) or fits(True)


def main(gen):
    folder = tempfile.mkdtemp(prefix="ferrolay-gen-ep-")
    f = Failures()
    try:
        library = os.path.join(folder, "ep.pretty")
        os.makedirs(library)

        def run(name, extra):
            return subprocess.run([gen, *QFN, *extra, "--kicad",
                                   os.path.join(library, name + ".kicad_mod")],
                                  capture_output=True, text=True)

        tango = os.path.join(folder, "qfn.PCB")
        r = run("calc", [*DATASHEET, "--ep", "2.65x2.65", "--output", tango])
        f.check(r.returncode == 0, f"calculator: exit {r.returncode}: {r.stderr}")
        with open(tango, newline="") as t:
            last = t.read().rstrip("\r\n").split("\r\n")[-1]
        # 104 mils, less the mil that keeps 0.2 mm from the rows as written
        f.check(re.match(r'^PAD SQ 103\s+103 0 TL NP "25" 2000\s+2000 ', last) is not None,
                f"Tango file ends with {last!r}")

        fp = pcbnew.FootprintLoad(library, "calc")
        ep = [p for p in fp.Pads() if p.GetNumber() == "25"]
        if f.check(len(ep) == 1, "one pad 25"):
            pad = ep[0]
            layers = pad.GetLayerSet()
            f.check(layers.Contains(pcbnew.F_Cu) and layers.Contains(pcbnew.F_Mask)
                    and not layers.Contains(pcbnew.F_Paste), "pad 25 on F.Cu and F.Mask only")
            f.check(pad.GetProperty() == pcbnew.PAD_PROP_HEATSINK, "pad 25 is a heat sink")
            area = mm(pad.GetSize().x) * mm(pad.GetSize().y)
            paste = [p for p in fp.Pads() if p.GetNumber() == ""]
            f.check(all(p.GetLayerSet().Contains(pcbnew.F_Paste)
                        and not p.GetLayerSet().Contains(pcbnew.F_Cu) for p in paste),
                    "the apertures are on F.Paste only")
            cover = sum(rounded_area(p) for p in paste) / area
            f.check(len(paste) == 4 and abs(cover - 0.65) <= 0.02,
                    f"{len(paste)} apertures cover {cover:.3f} of pad 25")
        own = pcbnew.FootprintLoad(OWN, OWN_NAME)
        f.check(same_place(leads(fp), leads(own)),
                "pads 1-24 are not where KiCad's own QFN-24 has them")

        # By hand, at the calculator's entries without the pad: 2.5 keeps
        # 0.25 mm, 2.65 only 0.175.
        for ep_size, near in (("2.5x2.5", False), ("2.65x2.65", True)):
            name = "hand" + ep_size.split("x")[0].replace(".", "")
            r = run(name, [*BY_HAND, "--ep", ep_size])
            f.check(r.returncode == 0, f"{name}: exit {r.returncode}: {r.stderr}")
            found = PAIRS.findall(r.stderr)
            path, _ = board_of(library, name, folder)
            status, err, violations = drc(path)
            if not f.check(status == 0, f"{name}: kicad-cli pcb drc: {err}"):
                continue
            pairs = set()
            for v in violations:
                if v.get("type") in ("clearance", "shorting_items"):
                    names = [DRC_PAD.match(i.get("description", "")) for i in v.get("items", [])]
                    pairs.add(frozenset(m.group(1) for m in names if m))
            others = sorted({v.get("type") for v in violations} - {"clearance"})
            f.check(not others, f"{name}: KiCad also finds {others}")
            f.check(near or not pairs, f"{name}: KiCad finds {sorted(map(sorted, pairs))}")
            with_ep = {p for p in pairs if "25" in p}
            f.check(bool(with_ep) == near, f"{name}: KiCad's pairs with pad 25: {sorted(with_ep)}")
            ours = int(found[0][0]) if found else 0
            f.check(ours == len(pairs), f"{name}: we count {ours} pairs, KiCad {len(pairs)}")
            if near and found:
                f.check(frozenset(found[0][1:]) in pairs,
                        f"{name}: our closest pair {found[0][1:]} is not among KiCad's")
    finally:
        shutil.rmtree(folder, True)
    f.finish("exposed pad in KiCad")


if __name__ == "__main__":
    main(sys.argv[1])
