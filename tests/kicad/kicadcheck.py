"""Shared by the KiCad checks: runs the exporter into a temporary folder
and reads back what it wrote."""
import atexit
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import pcbnew  # noqa: F401  (Debian's python3 with KiCad 9)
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
