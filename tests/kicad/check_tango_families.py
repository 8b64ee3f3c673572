"""The Tango file of the families made from their figures, against KiCad's
own footprints of the same names: an R 0603 and an SOT-23-5 from
ferrolay-gen hold each pad where KiCad's library has it, turned to the
Tango frame (KiCad's x along the Tango file's y, about (2000, 2000)) and in
whole mils, and where our own KiCad file of the same call has it."""
import os
import shutil
import subprocess
import sys
import tempfile

import pcbnew
from kicadcheck import Failures, tango_pads

MIL = 0.0254
PARTS = [
    ("Resistor_SMD.pretty", "R_0603_1608Metric",
     ["--family", "chip", "--size", "0603", "--package", "R"]),
    ("Package_TO_SOT_SMD.pretty", "SOT-23-5",
     ["--family", "sot", "--n", "5", "--lead-span", "2.8:2.8", "--lead-length", "0.3:0.6",
      "--lead-width", "0.3:0.5", "--pitch", "0.95", "--body", "1.6x2.9"]),
]


def in_tango_frame(fp):
    """Each copper pad's number and its centre as the Tango file holds it."""
    out = {}
    for p in fp.Pads():
        if not p.GetLayerSet().Contains(pcbnew.F_Cu):
            continue
        x, y = pcbnew.ToMM(p.GetPosition().x), pcbnew.ToMM(p.GetPosition().y)
        out[p.GetNumber()] = (2000 + round(y / MIL), 2000 + round(x / MIL))
    return out


def main(gen):
    folder = tempfile.mkdtemp(prefix="ferrolay-tango-families-")
    f = Failures()
    try:
        library = os.path.join(folder, "ours.pretty")
        os.makedirs(library)
        for shipped, name, args in PARTS:
            r = subprocess.run([gen, *args, "--quiet", "--output",
                                os.path.join(folder, name + ".pcb"),
                                "--kicad", os.path.join(library, name + ".kicad_mod")],
                               capture_output=True, text=True)
            if not f.check(r.returncode == 0, f"{name}: exit {r.returncode}: {r.stderr}"):
                continue
            tango = tango_pads(folder, name)
            held = {n: (x, y) for n, x, y in tango}
            f.check(len(held) == len(tango), f"{name}: a pad twice in {tango}")
            theirs = in_tango_frame(pcbnew.FootprintLoad(
                os.path.join("/usr/share/kicad/footprints", shipped), name))
            ours = in_tango_frame(pcbnew.FootprintLoad(library, name))
            f.check(held == ours, f"{name}: the Tango file {held}, our KiCad file {ours}")
            f.check(sorted(held) == sorted(theirs),
                    f"{name}: pads {sorted(held)}, KiCad's {sorted(theirs)}")
            for number, at in theirs.items():
                if number in held:
                    got = held[number]
                    # KiCad's own centres, rounded alike: within the rounding
                    # of our 0.01 mm parity.
                    f.check(abs(got[0] - at[0]) <= 1 and abs(got[1] - at[1]) <= 1,
                            f"{name}: pad {number} at {got}, KiCad's at {at}")
    finally:
        shutil.rmtree(folder, True)
    f.finish("Tango files of the new families")


if __name__ == "__main__":
    main(sys.argv[1])
