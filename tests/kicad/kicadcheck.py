"""Shared by the KiCad checks: runs the exporter into a temporary folder
and reads back what it wrote."""
import atexit
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import pcbnew  # Debian's python3 with KiCad 9
except ImportError:
    sys.exit("KiCad's pcbnew module is missing: install KiCad 9 (scripts/deps.sh ensure_kicad)")

LIBRARY = "Ferrolay.pretty"


def export(driver):
    """Runs the table exporter; returns (folder, cases)."""
    folder = tempfile.mkdtemp(prefix="ferrolay-kicad-")
    atexit.register(shutil.rmtree, folder, True)
    subprocess.run([driver, folder], check=True)
    with open(os.path.join(folder, "cases.tsv"), newline="") as f:
        cases = list(csv.DictReader(f, delimiter="\t"))
    return folder, cases


def model(folder, name):
    pads, courtyard = [], None
    with open(os.path.join(folder, name + ".model")) as f:
        for line in f:
            items = line.rstrip("\n").split("\t")
            if items[0] == "pad":
                pads.append({"name": items[1], "shape": items[2],
                             "x": float(items[3]), "y": float(items[4]),
                             "sx": float(items[5]), "sy": float(items[6]),
                             "rotation": float(items[7])})
            elif items[0] == "courtyard":
                courtyard = [float(v) for v in items[1:5]]
    return pads, courtyard


TANGO_PAD = re.compile(r'^PAD (?:SQ|EL) .*?"([^"]*)"\s*(-?\d+)\s+(-?\d+)\s')


def tango_pads(folder, name):
    """(name, x, y) of each pad record, board mils, y upward."""
    pads = []
    with open(os.path.join(folder, name + ".pcb"), newline="") as f:
        for line in f:
            m = TANGO_PAD.match(line)
            if m:
                pads.append((m.group(1), int(m.group(2)), int(m.group(3))))
    return pads


def board_of(library, name, folder):
    """Saves footprint NAME of LIBRARY on a board of its own in FOLDER, one
    net per pad, inside an outline; returns (path, pad count)."""
    fp = pcbnew.FootprintLoad(library, name)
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
    path = os.path.join(folder, name + ".kicad_pcb")
    pcbnew.SaveBoard(path, board)
    return path, len(list(fp.Pads()))


def drc(path):
    """Runs kicad-cli on a saved board: (exit status, stderr, violations)."""
    report = path + ".drc.json"
    run = subprocess.run(["kicad-cli", "pcb", "drc", "--format", "json", "--severity-all",
                          "-o", report, path], capture_output=True, text=True)
    violations = []
    if run.returncode == 0:
        with open(report) as r:
            violations = json.load(r).get("violations", [])
    return run.returncode, run.stderr, violations


class Failures:
    def __init__(self):
        self.items = []

    def check(self, ok, text):
        if not ok:
            self.items.append(text)
        return ok

    def finish(self, what):
        for item in self.items[:60]:
            print("FAIL", item)
        if self.items:
            print(f"{len(self.items)} failures in {what}")
            sys.exit(1)
        print(f"{what}: all checks passed")
