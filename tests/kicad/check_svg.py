"""kicad-cli plots every exported footprint without error."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

from kicadcheck import LIBRARY, Failures, export


def main(driver):
    folder, cases = export(driver)
    out = tempfile.mkdtemp(prefix="ferrolay-svg-")
    atexit.register(shutil.rmtree, out, True)
    run = subprocess.run(["kicad-cli", "fp", "export", "svg", "-o", out,
                          os.path.join(folder, LIBRARY)], capture_output=True, text=True)
    f = Failures()
    f.check(run.returncode == 0, f"kicad-cli exited with {run.returncode}: {run.stderr.strip()}")
    f.check("error" not in (run.stdout + run.stderr).lower(),
            f"kicad-cli reported: {(run.stdout + run.stderr).strip()}")
    for case in cases:
        svg = os.path.join(out, case["name"] + ".svg")
        if f.check(os.path.exists(svg), f"{case['name']}: no plot"):
            with open(svg) as s:
                text = s.read()
            f.check("<svg" in text and "</svg>" in text, f"{case['name']}: the plot is not an SVG")
            # Pads are drawn as filled shapes; an empty plot has none.
            f.check(text.count("<path") + text.count("<circle") > 0,
                    f"{case['name']}: nothing drawn")
    f.finish(f"kicad-cli plots of {len(cases)} footprints")


if __name__ == "__main__":
    main(sys.argv[1])
