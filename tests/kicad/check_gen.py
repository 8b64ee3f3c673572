"""ferrolay-gen --kicad on a QFP-100 at 0.5 mm: the run exits 0 and writes
the footprint whatever its gaps, standard error names the pad pairs under
the minimum gap with their count, and that count is the one KiCad's own
design rules find in the written file; a QFN-28 without an exposed pad
keeps its corner lands apart."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from kicadcheck import Failures, board_of, drc

QFP100 = ["--family", "qfp", "--unit", "mm", "--n", "100", "--a", "15.4", "--b", "1.5",
          "--c", "0.5"]
COPPER = re.compile(r"^ferrolay-gen: aviso: (\d+) pares de pads "
                    r"(a menos de 0\.2 mm|se tocam ou se sobrepõem \(curto\)); "
                    r"o (menor|pior): pads \d+ e \d+, ", re.M)
COPPER_PAIRS = ("clearance", "shorting_items")

# (name, D, extra options, the count the warning gives or None for no
# copper warning, the pairs under 0.2 mm that KiCad finds in the file)
CASES = (
    ("wide_gaps", "0.25", [], None, 0),
    ("gaps_of_0.15", "0.35", [], 96, 96),
    ("touching", "0.5", [], 96, 96),
    ("gaps_of_0.15_allowed", "0.35", ["--min-gap", "0.1"], None, 96),
    ("gaps_of_0.15_quiet", "0.35", ["--quiet"], None, 96),
)


QFN28 = ["--family", "qfp", "--unit", "mm", "--n", "28", "--c", "0.5", "--lead-form", "no-lead",
         "--lead-span", "3.9:4.1", "--lead-length", "0.3:0.5", "--lead-width", "0.17:0.25",
         "--body", "4x4"]
CORNERS = re.compile(r"^ferrolay-gen: aviso: 8 pads dos cantos foram encurtados na ponta "
                     r"interna para manter 0\.2 mm", re.M)


def corners(f, gen, folder):
    """A QFN-28 without an exposed pad: its corner lands would overlap by
    0.125 mm; they are cut back, and KiCad finds neither a short nor a
    mask bridge, nor any pair under its clearance."""
    library = os.path.join(folder, "qfn.pretty")
    os.makedirs(library)
    run = subprocess.run([gen, *QFN28, "--kicad", os.path.join(library, "QFN28.kicad_mod")],
                         capture_output=True, text=True)
    if not f.check(run.returncode == 0, f"QFN-28: exit status {run.returncode}: {run.stderr}"):
        return
    f.check(CORNERS.search(run.stderr) is not None and not COPPER.search(run.stderr),
            f"QFN-28: {run.stderr!r}")
    path, _ = board_of(library, "QFN28", folder)
    status, stderr, violations = drc(path)
    if f.check(status == 0, f"QFN-28: kicad-cli pcb drc exited with {status}: {stderr}"):
        bad = [v.get("type") for v in violations
               if v.get("type") in ("shorting_items", "solder_mask_bridge", "clearance")]
        f.check(not bad, f"QFN-28: KiCad finds {bad}")


def main(gen):
    folder = tempfile.mkdtemp(prefix="ferrolay-gen-kicad-")
    f = Failures()
    try:
        for name, d, extra, expected, pairs in CASES:
            library = os.path.join(folder, name + ".pretty")
            os.makedirs(library)
            stem = "QFP100"
            run = subprocess.run([gen, *QFP100, "--d", d, *extra,
                                  "--kicad", os.path.join(library, stem + ".kicad_mod")],
                                 capture_output=True, text=True)
            f.check(run.returncode == 0, f"{name}: exit status {run.returncode}: {run.stderr}")
            if not f.check(os.path.exists(os.path.join(library, stem + ".kicad_mod")),
                           f"{name}: no footprint written"):
                continue
            lines = COPPER.findall(run.stderr)
            if "--quiet" in extra:
                f.check(run.stderr == "", f"{name}: --quiet printed {run.stderr!r}")
            if expected is None:
                f.check(not lines, f"{name}: unexpected copper warning in {run.stderr!r}")
            elif f.check(len(lines) == 1, f"{name}: one copper warning expected in {run.stderr!r}"):
                f.check(int(lines[0][0]) == expected,
                        f"{name}: warning counts {lines[0][0]} pairs, expected {expected}")

            path, _ = board_of(library, stem, folder)
            status, stderr, violations = drc(path)
            if f.check(status == 0, f"{name}: kicad-cli pcb drc exited with {status}: {stderr}"):
                kicad = sum(1 for v in violations if v.get("type") in COPPER_PAIRS)
                f.check(kicad == pairs,
                        f"{name}: KiCad counts {kicad} pairs under 0.2 mm, expected {pairs}")
        corners(f, gen, folder)
    finally:
        shutil.rmtree(folder, True)
    f.finish("ferrolay-gen --kicad warnings")


if __name__ == "__main__":
    main(sys.argv[1])
