"""A QFP-100 at 0.5 mm pitch with 0.25 mm pads, one net per pad, on a board
with an outline, passes KiCad's design rules."""
import json
import os
import subprocess
import sys

import pcbnew

from kicadcheck import LIBRARY, Failures, export

FOOTPRINT = "QFP100_mm_0"
# The kinds of violation that would mean the footprint itself is wrong.
FATAL = ("clearance", "short", "courtyard", "footprint", "hole", "pad", "track", "solder_mask")


def main(driver):
    folder, _ = export(driver)
    fp = pcbnew.FootprintLoad(os.path.join(folder, LIBRARY), FOOTPRINT)
    board = pcbnew.BOARD()
    board.Add(fp)
    for pad in fp.Pads():
        net = pcbnew.NETINFO_ITEM(board, "N" + pad.GetNumber())
        board.Add(net)
        pad.SetNet(net)
    yard = [g for g in fp.GraphicalItems() if g.GetLayer() == pcbnew.F_CrtYd][0].GetBoundingBox()
    edge = pcbnew.PCB_SHAPE(board)
    edge.SetShape(pcbnew.SHAPE_T_RECT)
    # Room for the reference text, which stands beyond the courtyard.
    margin = pcbnew.FromMM(10)
    edge.SetStart(pcbnew.VECTOR2I(yard.GetX() - margin, yard.GetY() - margin))
    edge.SetEnd(pcbnew.VECTOR2I(yard.GetRight() + margin, yard.GetBottom() + margin))
    edge.SetLayer(pcbnew.Edge_Cuts)
    edge.SetWidth(pcbnew.FromMM(0.1))
    board.Add(edge)
    path = os.path.join(folder, "qfp100.kicad_pcb")
    pcbnew.SaveBoard(path, board)

    report = os.path.join(folder, "drc.json")
    run = subprocess.run(["kicad-cli", "pcb", "drc", "--format", "json", "--severity-all",
                          "-o", report, path], capture_output=True, text=True)
    f = Failures()
    f.check(run.returncode == 0, f"kicad-cli pcb drc exited with {run.returncode}: {run.stderr}")
    with open(report) as r:
        data = json.load(r)
    violations = data.get("violations", [])
    for v in violations:
        kind = v.get("type", "")
        if any(word in kind for word in FATAL) and kind != "lib_footprint_issues":
            f.check(False, f"{kind} ({v.get('severity')}): {v.get('description')}")
        else:
            print("note:", kind, v.get("severity"), v.get("description"))
    f.check(len(list(fp.Pads())) == 100, "the board does not hold 100 pads")
    f.finish(f"DRC of {FOOTPRINT} ({len(violations)} violations reported in all)")


if __name__ == "__main__":
    main(sys.argv[1])
