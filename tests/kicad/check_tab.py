"""Tab packages (TO-252, TO-263, SOT-223) through ferrolay-gen, given the
datasheet's recommended lands, against KiCad's own footprints of the same
names: every pad by number within 0.01 mm, origin included, the courtyard,
the name; the library's conventions as KiCad's tab packages show them; and
KiCad's design rules find nothing on ours that they do not find on KiCad's."""
import collections
import os
import re
import subprocess
import sys
import tempfile

import pcbnew
from check_library import (KICAD_LIBRARY, Conventions, against_kicad, conventions, placed_board,
                           points_of)
from kicadcheck import Failures, drc

LIBRARY = "Package_TO_SOT_SMD.pretty"
MM = ["--family", "tab", "--unit", "mm"]
# KiCad's DPAK and D2PAK as its library's generator takes them (overall
# length, body, tab past the body, recommended lands); SOT-223 by hand, its
# leads at both ends of its body.
TO252 = MM + ["--package", "TO-252", "--pitch", "2.28", "--lead-span", "9.9:9.9", "--body", "6.22x6.5",
              "--tab-overhang", "1.0", "--lead-width", "0.64:0.86", "--lead-land", "2.2x1.2",
              "--tab-land", "6.4x5.8", "--land-length", "10.6"]
TO263 = MM + ["--package", "TO-263", "--pitch", "2.54", "--lead-span", "15:15", "--body", "9.25x10",
              "--tab-overhang", "1.0", "--lead-width", "0.8:1.2", "--lead-land", "4.6x1.1",
              "--tab-land", "9.4x10.8", "--land-length", "16.15"]
SOT223 = MM + ["--package", "SOT-223", "--pitch", "2.3", "--lead-span", "6.7:7.3", "--body", "3.7x6.7",
               "--lead-land", "2x1.5", "--tab-land", "2x3.8", "--land-length", "8.3"]
# The two the issue holds to KiCad's pad for pad, and the others of their
# frames. SOT-223's tab carries its paste on its own land in KiCad's hand-made
# file, where ours splits it as on every tab: its copper is compared alone.
CASES = (
    (TO252 + ["--cut-leads", "2"], "TO-252-2"),
    (TO263 + ["--tab-pin", "4"], "TO-263-3_TabPin4"),
    (TO252, "TO-252-3_TabPin4"),
    (TO252 + ["--tab-pin", "2"], "TO-252-3_TabPin2"),
    (TO263 + ["--cut-leads", "2"], "TO-263-2"),
    (SOT223 + ["--tab-pin", "2"], "SOT-223-3_TabPin2"),
    (SOT223, "SOT-223"),
)
DUPLICATE_NUMBERS = {"TO-252-3_TabPin2", "SOT-223-3_TabPin2"}


class TabConventions(Conventions):
    """KiCad's TO-252 and TO-263: the body a chamfered outline with the leads
    and the tab's overhang as lines beside it; the silk 0.2 mm out; the
    description and tags as the library's DPAK generator writes them."""
    silk_outside = pcbnew.FromMM(0.2)

    def descr_ok(self, descr):
        return re.match(r"^(TO-252/DPAK SMD package|TO-263/D2PAK/DDPAK SMD package"
                        r"|module CMS SOT223 \d+ pins)(, \S+)?(, generated with Ferrolay .*)?$",
                        descr) is not None

    def tags_ok(self, words):
        return words[:2] in (["DPAK", "TO-252"], ["D2PAK", "DDPAK"], ["CMS", "SOT"])

    def body(self, f, name, fabs):
        outlines = [g for g in fabs if g.GetShape() == pcbnew.SHAPE_T_POLY]
        f.check(len(outlines) == 1 and all(g.GetShape() == pcbnew.SHAPE_T_SEGMENT
                                           for g in fabs if g not in outlines),
                f"{name}: F.Fab is not one body outline with lead and tab lines")
        return points_of(outlines[0]) if outlines else None


def copper(fp):
    """(number, x, y, sx, sy) of every numbered pad, in nm, sorted."""
    return sorted((p.GetNumber(), p.GetPosition().x, p.GetPosition().y, p.GetSize().x,
                   p.GetSize().y) for p in fp.Pads() if p.GetNumber())


def same_copper(f, name, mine, kicad):
    """Pad for pad, numbers shared by a lead and the tab included."""
    a, b = copper(mine), copper(kicad)
    if not f.check(len(a) == len(b) and [p[0] for p in a] == [p[0] for p in b],
                   f"{name}: pads {[p[0] for p in a]}, KiCad {[p[0] for p in b]}"):
        return
    for p, q in zip(a, b):
        f.check(all(abs(u - v) <= 10000 for u, v in zip(p[1:], q[1:])),
                f"{name} pad {p[0]}: {p[1:]} nm, KiCad {q[1:]}")


def paste(fp):
    return sorted((p.GetPosition().x, p.GetPosition().y, p.GetSize().x, p.GetSize().y)
                  for p in fp.Pads() if not p.GetNumber())


def violations(path):
    status, stderr, found = drc(path)
    return status, stderr, collections.Counter(v.get("type") for v in found)


def main(gen):
    f = Failures()
    rules = TabConventions()
    for args, name in CASES:
        with tempfile.TemporaryDirectory() as work:
            if name in DUPLICATE_NUMBERS:
                pretty = os.path.join(work, "L.pretty")
                run = subprocess.run([gen] + args + ["--kicad-lib", pretty, "-q"],
                                     capture_output=True, text=True)
                if not f.check(run.returncode == 0, f"{name}: {run.stderr}"):
                    continue
                conventions(f, work, name, "L.pretty", rules=rules)
            else:
                against_kicad(f, gen, work, args, name, name, LIBRARY, rules)
            pretty = os.path.join(work, "L.pretty")
            mine = pcbnew.FootprintLoad(pretty, name)
            kicad = pcbnew.FootprintLoad(os.path.join(KICAD_LIBRARY, LIBRARY), name)
            if not f.check(mine is not None, f"{name}: not written ({os.listdir(work)})"):
                continue
            same_copper(f, name, mine, kicad)
            if not name.startswith("SOT-223"):
                f.check(paste(mine) == paste(kicad),
                        f"{name}: tab paste {paste(mine)}, KiCad {paste(kicad)}")
            ours = violations(placed_board(pretty, name, os.path.join(work, "ours")))
            theirs = violations(placed_board(os.path.join(KICAD_LIBRARY, LIBRARY), name,
                                             os.path.join(work, "kicad")))
            for status, stderr, _ in (ours, theirs):
                f.check(status == 0, f"{name}: kicad-cli exited with {status}: {stderr}")
            extra = ours[2] - theirs[2]
            f.check(not extra, f"{name}: DRC finds {dict(extra)} beyond KiCad's own")
    f.finish(f"{len(CASES)} tab packages against KiCad's library")


if __name__ == "__main__":
    main(sys.argv[1])
