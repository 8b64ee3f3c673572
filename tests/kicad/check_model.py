"""The 3D bodies of ferrolay-gen --3d in KiCad 9: the footprint finds its
model, `kicad-cli pcb export step` carries the part's solids into the
board's STEP with the body's W x L, the top at the seated height and the
leads ending at the span (read back with Open CASCADE by step_box), the
VRML's points give the same box in its 2.54 mm units, and
`kicad-cli pcb render` shows body-coloured pixels where the body is, from
the STEP and from the VRML, and none without the model."""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pcbnew
from PIL import Image
from kicadcheck import Failures, board_of

GEN, STEP_BOX = sys.argv[1], sys.argv[2]
MM = ["--unit", "mm"]

# name, arguments, body W x L, height A, span across x (None: not checked),
# turned by 45 degrees
CASES = [
    ("SOIC-8", ["--family", "soj", "--n", "8", "--c", "1.27", "--lead-form", "gull-wing",
                "--lead-span", "5.8:6.2", "--lead-length", "0.4:1.27", "--lead-width",
                "0.31:0.51", "--body", "3.9x4.9", "--height", "1.35:1.75"],
     (3.9, 4.9), 1.55, 6.0, False),
    ("QFN-24", ["--family", "qfp", "--n", "24", "--c", "0.5", "--lead-form", "no-lead",
                "--lead-span", "3.9:4.1", "--lead-length", "0.3:0.5", "--lead-width",
                "0.18:0.30", "--ep", "2.65x2.65", "--body", "4x4", "--height", "0.8:1.0"],
     (4.0, 4.0), 0.9, 4.0, False),
    ("LQFP-48-45", ["--family", "qfp", "--n", "48", "--c", "0.5", "--angle", "45",
                    "--lead-span", "8.8:9.2", "--lead-length", "0.45:0.75", "--lead-width",
                    "0.17:0.27", "--body", "7x7", "--height", "1.6"],
     (7.0, 7.0), 1.6, None, True),
    ("BGA-64", ["--family", "bga", "--n", "8", "--ny", "8", "--c", "0.8", "--ball", "0.45",
                "--body", "9x9", "--height", "1.2"],
     (9.0, 9.0), 1.2, None, False),
]

TOKEN = re.compile(r"[{}\[\]]|[^\s{}\[\],]+")


def vrml_box(path):
    """The box of every point of our VRML, DEF/USE and transforms followed,
    in millimetres."""
    with open(path) as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    tokens = TOKEN.findall(text)
    pos = [0]
    defs = {}

    def peek():
        return tokens[pos[0]]

    def take():
        pos[0] += 1
        return tokens[pos[0] - 1]

    def is_number(t):
        try:
            float(t)
            return True
        except ValueError:
            return False

    def node():
        name = None
        if peek() == "USE":
            take()
            return defs[take()]
        if peek() == "DEF":
            take()
            name = take()
        kind = take()
        assert take() == "{"
        fields = {"_kind": kind}
        while peek() != "}":
            field = take()
            if peek() == "[":
                take()
                items = []
                while peek() != "]":
                    items.append(float(take()) if is_number(peek()) else node())
                take()
                fields[field] = items
            elif is_number(peek()):
                values = []
                while is_number(peek()):
                    values.append(float(take()))
                fields[field] = values
            else:
                fields[field] = node()
        take()
        if name:
            defs[name] = fields
        return fields

    roots = []
    while pos[0] < len(tokens):
        roots.append(node())
    box = [math.inf] * 3 + [-math.inf] * 3

    def walk(n, place):
        kind = n["_kind"]
        if kind == "Transform":
            tx, ty, tz = n.get("translation", [0, 0, 0])
            angle = n.get("rotation", [0, 0, 1, 0])[3]
            c, s = math.cos(angle), math.sin(angle)
            outer = place

            def inner(p, outer=outer):
                x, y, z = p
                return outer((x * c - y * s + tx, x * s + y * c + ty, z + tz))
            for child in n.get("children", []):
                walk(child, inner)
        elif kind == "Group":
            for child in n.get("children", []):
                walk(child, place)
        elif kind == "Shape":
            pts = n["geometry"]["coord"]["point"]
            for k in range(0, len(pts), 3):
                x, y, z = place((pts[k], pts[k + 1], pts[k + 2]))
                for i, v in enumerate((x, y, z)):
                    box[i] = min(box[i], v * 2.54)
                    box[i + 3] = max(box[i + 3], v * 2.54)

    for r in roots:
        walk(r, lambda p: p)
    return box


def solids(step):
    out = subprocess.run([STEP_BOX, step], capture_output=True, text=True)
    return [[float(v) for v in line.split()] for line in out.stdout.splitlines()]


def union(items):
    return [min(s[i] for s in items) for i in range(3)] + \
        [max(s[i] for s in items) for i in range(3, 6)]


def body_pixels(png, box):
    """Share of the pixels in the middle of the image that have the
    body's dark epoxy grey."""
    img = Image.open(png).convert("RGB")
    w, h = img.size
    hits = total = 0
    for x in range(w // 2 - box, w // 2 + box):
        for y in range(h // 2 - box, h // 2 + box):
            r, g, b = img.getpixel((x, y))
            total += 1
            if max(r, g, b) < 90 and max(r, g, b) - min(r, g, b) < 12:
                hits += 1
    return hits / total


def render(board, png, *extra):
    run = subprocess.run(["kicad-cli", "pcb", "render", "-o", png, "--background", "opaque",
                          "--width", "800", "--height", "600", *extra, board],
                         capture_output=True, text=True)
    return run.returncode == 0 and os.path.exists(png)


def main():
    fail = Failures()
    folder = tempfile.mkdtemp(prefix="ferrolay-model-")
    try:
        for name, args, (w, l), height, span, turned in CASES:
            lib = os.path.join(folder, name + ".pretty")
            run = subprocess.run([GEN, *MM, *args, "--kicad-lib", lib, "--3d"],
                                 capture_output=True, text=True)
            if not fail.check(run.returncode == 0, f"{name}: ferrolay-gen {run.stderr}"):
                continue
            stem = os.listdir(lib)[0][:-len(".kicad_mod")]
            fp = pcbnew.FootprintLoad(lib, stem)
            models = list(fp.Models())
            fail.check(len(models) == 1, f"{name}: {len(models)} models linked")
            step = models[0].m_Filename
            shapes = os.path.join(folder, name + ".3dshapes")
            fail.check(step == os.path.join(shapes, stem + ".step") and os.path.exists(step),
                       f"{name}: the link {step} names no model file beside the library")

            # The part's own STEP and VRML give one box.
            own = union(solids(step))
            wrl = vrml_box(os.path.join(shapes, stem + ".wrl"))
            fail.check(all(abs(a - b) < 0.01 for a, b in zip(own, wrl)),
                       f"{name}: VRML box {wrl} is not the STEP's {own}")

            board, _ = board_of(lib, stem, folder)
            out = os.path.join(folder, name + "-board.step")
            exported = subprocess.run(["kicad-cli", "pcb", "export", "step", "-o", out, board],
                                      capture_output=True, text=True)
            if not fail.check(exported.returncode == 0 and os.path.exists(out),
                              f"{name}: export step {exported.stderr}"):
                continue
            parts = solids(out)
            # The board is the widest solid; the part stands on its surface
            # (copper and mask above the core), leads or balls touching it.
            pcb = max(parts, key=lambda s: (s[3] - s[0]) * (s[4] - s[1]))
            parts.remove(pcb)
            fail.check(len(parts) == len(solids(step)),
                       f"{name}: {len(parts)} solids of the part in the board's STEP")
            body = max(parts, key=lambda s: s[6])
            seated = union(parts)[2]
            fail.check(0 <= seated - pcb[5] < 0.1,
                       f"{name}: the part stands at {seated}, the board's top at {pcb[5]}")
            bx, by = body[3] - body[0], body[4] - body[1]
            want = (w, l) if not turned else ((w + l) / math.sqrt(2),) * 2
            fail.check(abs(bx - want[0]) < 0.01 and abs(by - want[1]) < 0.01,
                       f"{name}: body {bx:.4f} x {by:.4f}, not {want[0]:.4f} x {want[1]:.4f}")
            fail.check(abs(body[5] - seated - height) < 0.01,
                       f"{name}: top {body[5] - seated:.4f} above the board, not {height}")
            if span:
                all_box = union(parts)
                across = all_box[3] - all_box[0]
                fail.check(abs(across - span) < 0.01,
                           f"{name}: leads end {across:.4f} apart, not the span {span}")

            # Seen from above and at an angle: the body where it is, and
            # nothing of it once the model is gone.
            top = os.path.join(folder, name + "-top.png")
            if not fail.check(render(board, top, "--zoom", "2"), f"{name}: render failed"):
                continue
            iso = os.path.join(folder, name + "-iso.png")
            render(board, iso, "--zoom", "2", "--rotate", "-45,0,45")
            fail.check(body_pixels(top, 20) > 0.9, f"{name}: no body colour from above")
            fail.check(body_pixels(iso, 10) > 0.5, f"{name}: no body colour at an angle")
            bare = pcbnew.LoadBoard(board)
            for f in bare.GetFootprints():
                f.Models().clear()
            bare_path = os.path.join(folder, name + "-bare.kicad_pcb")
            pcbnew.SaveBoard(bare_path, bare)
            none = os.path.join(folder, name + "-none.png")
            render(bare_path, none, "--zoom", "2")
            fail.check(body_pixels(none, 20) < 0.05, f"{name}: body colour without a model")
            # KiCad's renderer reads the VRML (its DEF and USE) as well.
            with open(board) as f:
                text = f.read()
            vrml_board = os.path.join(folder, name + "-vrml.kicad_pcb")
            fail.check(stem + '.step"' in text, f"{name}: the board holds no link to the STEP")
            with open(vrml_board, "w") as f:
                f.write(text.replace(stem + '.step"', stem + '.wrl"'))
            seen = os.path.join(folder, name + "-vrml.png")
            render(vrml_board, seen, "--zoom", "2")
            fail.check(body_pixels(seen, 20) > 0.9, f"{name}: no body colour from the VRML")
            if os.environ.get("FERROLAY_KEEP_RENDERS"):
                for png in (top, iso):
                    shutil.copy(png, os.environ["FERROLAY_KEEP_RENDERS"])
    finally:
        shutil.rmtree(folder, True)
    fail.finish("3D models in KiCad")


main()
