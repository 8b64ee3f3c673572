"""Every footprint of the export table as a KiCad library maintainer tries
it: the library's conventions read from the file and measured by KiCad,
KiCad's DRC on a board whose project library table names the .pretty
folder, and ferrolay-gen --kicad-lib against KiCad's own QFP and BGA."""
import os
import re
import subprocess
import sys
import tempfile
import concurrent.futures

import pcbnew

from kicadcheck import LIBRARY, Failures, board_of, drc, export

NM = 1e6
NAME = re.compile(r"^[A-Za-z0-9_.,+-]+$")
# The second word KiCad's library tags a package with, by its first.
TAG_CLASSES = ("SO", "QFP", "NoLead", "LCC")
# Small-outline transistors: "SOT TO_SOT_SMD", after KiCad's library folder.
TAG_CLASSES += ("TO_SOT_SMD",)
# KiCad's own silk stays within this of the courtyard's box.
SILK_REACH = pcbnew.FromMM(0.4)
# What a footprint without a design problem never shows.
REFUSED = ("silk_over_copper", "silk_overlap", "lib_footprint_issues", "lib_footprint_mismatch",
           "malformed_courtyard", "missing_courtyard")
KICAD_LIBRARY = "/usr/share/kicad/footprints"
# Two-terminal families, which KiCad's library tags and describes by what
# the part is ("resistor", "Resistor SMD 0603 (1608 Metric), ...").
TWO_TERMINAL = ("chip", "molded")
TWO_TERMINAL_DESCR = re.compile(r"^[A-Z][A-Za-z ]* SMD .*\(\d{4,}(-\d+)? Metric\), .*IPC-735[12] "
                                r"(nominal|least|most), .*generated with Ferrolay ")


def library_table(folder, nickname, pretty):
    with open(os.path.join(folder, "fp-lib-table"), "w") as t:
        t.write(f'(fp_lib_table (version 7)\n  (lib (name "{nickname}") (type "KiCad") '
                f'(uri "{pretty}") (options "") (descr "")))\n')


def placed_board(library, name, folder):
    """A board of its own, in a project of its own, the footprint linked to
    its library."""
    project = os.path.join(folder, name)
    os.makedirs(project, exist_ok=True)
    library_table(project, "Ferrolay", library)
    path, _ = board_of(library, name, project)
    board = pcbnew.LoadBoard(path)
    for fp in board.GetFootprints():
        fp.SetFPID(pcbnew.LIB_ID("Ferrolay", name))
    pcbnew.SaveBoard(path, board)
    with open(os.path.join(project, name + ".kicad_pro"), "w") as p:
        p.write("{}\n")
    return path


def inside(point, polygon):
    x, y = point
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def shrunk(polygon, by):
    cx = sum(p[0] for p in polygon) / len(polygon)
    cy = sum(p[1] for p in polygon) / len(polygon)
    out = []
    for x, y in polygon:
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        out.append((x - (x - cx) * by / d, y - (y - cy) * by / d))
    return out


def points_of(shape):
    return [(p.x, p.y) for p in shape.GetPolyShape().Outline(0).CPoints()] \
        if shape.GetShape() == pcbnew.SHAPE_T_POLY else None


class Conventions:
    """What KiCad's own footprints of a family show; a family's check file
    gives its own where they differ. These are the row and grid packages'."""
    silk_outside = pcbnew.FromMM(0.11)  # the silk's lines from the body's sides

    def descr_ok(self, descr):
        return re.match(r"^[A-Za-z0-9-]+, \d+ (Pin|Ball)\b.*, generated with Ferrolay ",
                        descr) is not None

    def tags_ok(self, words):
        # KiCad's own: "SOIC SO", "QFN NoLead", "BGA 324 0.8".
        return len(words) >= 2 and (words[1] in TAG_CLASSES or re.match(r"^\d+$", words[1]))

    def body(self, f, name, fabs):
        """The body's outline among the F.Fab shapes: here the only one."""
        if not f.check(len(fabs) == 1, f"{name}: one body on F.Fab"):
            return None
        return points_of(fabs[0])


ROWS = Conventions()


def conventions(f, folder, name, library=LIBRARY, family=None, rules=ROWS):
    path = os.path.join(folder, library, name + ".kicad_mod")
    with open(path, "rb") as raw:
        data = raw.read()
    f.check(b"\r" not in data, f"{name}: not LF line ends")
    text = data.decode("utf-8")
    f.check(NAME.match(name) is not None, f"{name}: name characters")
    tags = re.search(r'\(tags "([^"]*)"\)', text)
    f.check(tags and tags.group(1) and "," not in tags.group(1), f"{name}: tags")
    two = family in TWO_TERMINAL
    words = tags.group(1).split() if tags else []
    if tags:
        # Two-terminal parts: "resistor", "capacitor tantalum".
        f.check(two_terminal_tags(words) if two else rules.tags_ok(words),
                f"{name}: tags {tags.group(1)!r} are not as KiCad's library tags a package")
    descr = re.search(r'\(descr "([^"]*)"\)', text)
    f.check(descr and (TWO_TERMINAL_DESCR.match(descr.group(1)) is not None if two
                       else rules.descr_ok(descr.group(1))),
            f"{name}: descr {descr.group(1) if descr else None!r}")
    fp = pcbnew.FootprintLoad(os.path.join(folder, library), name)
    f.check(fp.Value().GetText() == name and fp.Value().GetLayer() == pcbnew.F_Fab,
            f"{name}: Value is not the name on F.Fab")
    ref = fp.Reference()
    f.check(ref.GetText() == "REF**" and ref.GetLayer() == pcbnew.F_SilkS and ref.IsVisible()
            and ref.GetTextSize().x == pcbnew.FromMM(1) and ref.GetTextThickness() == pcbnew.FromMM(0.15),
            f"{name}: Reference")
    fab_refs = [t for t in fp.GraphicalItems() if t.GetClass() == "PCB_TEXT"
                and t.GetText() == "${REFERENCE}" and t.GetLayer() == pcbnew.F_Fab]
    # KiCad's chips size it to a quarter of the body's length, 0.25 at least.
    smallest = pcbnew.FromMM(0.25 if two else 0.5)
    f.check(len(fab_refs) == 1 and smallest <= fab_refs[0].GetTextSize().x <= pcbnew.FromMM(1)
            and abs(fab_refs[0].GetTextThickness() - 0.15 * fab_refs[0].GetTextSize().x) <= 5000,
            f"{name}: ${{REFERENCE}} on F.Fab")
    shapes = [g for g in fp.GraphicalItems() if g.GetClass() == "PCB_SHAPE"]
    widths = {pcbnew.F_SilkS: pcbnew.FromMM(0.12), pcbnew.F_Fab: pcbnew.FromMM(0.1),
              pcbnew.F_CrtYd: pcbnew.FromMM(0.05)}
    for g in shapes:
        f.check(widths.get(g.GetLayer()) == g.GetWidth(),
                f"{name}: a {g.GetLayerName()} line {g.GetWidth()} nm wide")
    yards = [g for g in shapes if g.GetLayer() == pcbnew.F_CrtYd]
    fabs = [g for g in shapes if g.GetLayer() == pcbnew.F_Fab]
    silk = [g for g in shapes if g.GetLayer() == pcbnew.F_SilkS]
    if not f.check(len(yards) == 1, f"{name}: one courtyard"):
        return
    yard = points_of(yards[0]) or [(p.x, p.y) for p in yards[0].GetRectCorners()]
    f.check(all(x % 10000 == 0 and y % 10000 == 0 for x, y in yard),
            f"{name}: courtyard off the 0.01 mm grid")
    body = points_of(fabs[0]) if two else rules.body(f, name, fabs)
    corners = body_corners(fp, words) if two else 5
    if not f.check(body and len(body) == corners,
                   f"{name}: body is not {'a plain' if corners == 4 else 'a chamfered'} outline"):
        return
    for x, y in body:
        f.check(inside((x, y), shrunk(yard, -2)) or any(
            abs(x - a) < 2 and abs(y - b) < 2 for a, b in yard), f"{name}: body outside courtyard")
    for p in fp.Pads():
        corners = p.GetEffectivePolygon(pcbnew.F_Cu).Outline(0).CPoints()
        for q in corners:
            f.check(inside((q.x, q.y), shrunk(yard, -2)), f"{name} pad {p.GetNumber()} outside the courtyard")
            break
        if p.GetShape() == pcbnew.PAD_SHAPE_ROUNDRECT:
            # The file's ratio has six decimals: on a land 9.4 mm wide, as
            # KiCad's TO-263 has, its last digit is worth 5 nm of radius.
            shorter = min(p.GetSize().x, p.GetSize().y)
            f.check(p.GetRoundRectCornerRadius(pcbnew.F_Cu) <= pcbnew.FromMM(0.25) + 1 + 0.5e-6 * shorter,
                    f"{name}: corner radius")
            f.check(p.GetRoundRectRadiusRatio(pcbnew.F_Cu) <= 0.25 + 1e-6, f"{name}: corner ratio")
        elif p.GetShape() == pcbnew.PAD_SHAPE_CIRCLE:
            f.check(p.GetProperty() == pcbnew.PAD_PROP_BGA, f"{name} pad {p.GetNumber()}: no pad_prop_bga")
        else:
            # An exposed pad is a rectangle, as KiCad's own.
            f.check(p.GetShape() == pcbnew.PAD_SHAPE_OVAL or p.GetProperty() == pcbnew.PAD_PROP_HEATSINK,
                    f"{name}: a plain rectangle pad")
    # Silk: 0.2 mm from every pad's copper, and never under the body.
    clearance = pcbnew.FromMM(0.2) - 1
    inner = shrunk(body, 1000)
    for g in silk:
        s = g.GetEffectiveShape(pcbnew.F_SilkS)
        for p in fp.Pads():
            if not f.check(not p.GetEffectiveShape(pcbnew.F_Cu).Collide(s, clearance),
                           f"{name}: silk within 0.2 mm of pad {p.GetNumber()}"):
                break
        if g.GetShape() == pcbnew.SHAPE_T_SEGMENT:
            a, b = g.GetStart(), g.GetEnd()
            for t in (0, 0.5, 1):
                pt = (a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
                f.check(not inside(pt, inner), f"{name}: silk under the body")
    if two:
        two_terminal_silk(f, name, fp, body, yard, silk)
    else:
        silk_conventions(f, name, fp, body, yard, silk, rules.silk_outside)
    f.check(fp.GetAttributes() & pcbnew.FP_SMD, f"{name}: not SMD")
    if not two:  # the 0201s' apertures are KiCad's 0.318 mm long
        paste_on_grid(f, name, fp)


def two_terminal_tags(words):
    """KiCad's words for what the part is, in lower case: "resistor"."""
    return bool(words) and all(w.islower() and w.isalpha() for w in words)


def polarized(fp):
    """A two-terminal part marked as KiCad's tantalums and diodes are: a
    silk bar beyond pad 1's outer end."""
    one = [p for p in fp.Pads() if p.GetNumber() == "1"]
    if not one:
        return False
    left = one[0].GetBoundingBox().GetX()
    return any(g.GetLayer() == pcbnew.F_SilkS and g.GetClass() == "PCB_SHAPE"
               and g.GetShape() == pcbnew.SHAPE_T_SEGMENT and g.GetStart().x == g.GetEnd().x
               and g.GetStart().x < left for g in fp.GraphicalItems())


def body_corners(fp, tags):
    """A two-terminal part's fab body is a plain rectangle unless it has a
    pole to mark (a diode, a tantalum, a part with the silk bar): then, as
    every other family's, pin 1's corner is cut."""
    return 5 if polarized(fp) or any(w in ("diode", "tantalum") for w in tags) else 4


def two_terminal_silk(f, name, fp, body, yard, silk):
    """No pin-1 arrow: a chip has lines above and below its body, 0.11 mm
    out and no further than its ends; a marked part adds its bar at pin 1,
    whose lands may push the lines further out."""
    silk_within_courtyard(f, name, yard, silk)
    x0, x1 = min(p[0] for p in body), max(p[0] for p in body)
    y0, y1 = min(p[1] for p in body), max(p[1] for p in body)
    marked = polarized(fp)
    out = pcbnew.FromMM(0.11)
    for g in silk:
        f.check(g.GetShape() == pcbnew.SHAPE_T_SEGMENT, f"{name}: silk other than lines")
        if g.GetShape() != pcbnew.SHAPE_T_SEGMENT:
            continue
        a, b = g.GetStart(), g.GetEnd()
        for x, y in ((a.x, a.y), (b.x, b.y)):
            f.check(x % 1000 == 0 and y % 1000 == 0,
                    f"{name}: silk at ({x}, {y}) nm off the 0.001 mm grid")
        if a.y == b.y:
            beyond = max(y0 - a.y, a.y - y1)
            f.check(beyond >= out - 1000 and (marked or beyond <= out + 1000)
                    and max(a.x, b.x) <= x1, f"{name}: silk line at y {a.y} nm is not along "
                    f"the body")
        else:
            f.check(marked and a.x == b.x and a.x < x0, f"{name}: silk line ({a.x}, {a.y})-"
                    f"({b.x}, {b.y}) nm is no bar at pin 1")


def paste_apertures(fp):
    return [p for p in fp.Pads() if p.GetNumber() == "" and p.IsOnLayer(pcbnew.F_Paste)
            and not p.IsOnLayer(pcbnew.F_Cu)]


def paste_on_grid(f, name, fp):
    """Separate paste apertures as KiCad's library sizes them."""
    for p in paste_apertures(fp):
        size, at = p.GetSize(), p.GetPosition()
        f.check(size.x % 10000 == 0 and size.y % 10000 == 0,
                f"{name}: paste aperture {size.x} x {size.y} nm off the 0.01 mm grid")
        f.check(at.x % 1000 == 0 and at.y % 1000 == 0,
                f"{name}: paste aperture at ({at.x}, {at.y}) nm off the 0.001 mm grid")
        f.check(p.GetRoundRectCornerRadius(pcbnew.F_Paste) <= pcbnew.FromMM(0.25) + 1,
                f"{name}: paste aperture corner radius above 0.25 mm")


def silk_points(g):
    if g.GetShape() == pcbnew.SHAPE_T_SEGMENT:
        return [(g.GetStart().x, g.GetStart().y), (g.GetEnd().x, g.GetEnd().y)]
    return points_of(g) or [(g.GetStart().x, g.GetStart().y), (g.GetEnd().x, g.GetEnd().y)]


def silk_within_courtyard(f, name, yard, silk):
    x0, x1 = min(p[0] for p in yard), max(p[0] for p in yard)
    y0, y1 = min(p[1] for p in yard), max(p[1] for p in yard)
    for g in silk:
        for x, y in silk_points(g):
            out = max(x0 - x, x - x1, y0 - y, y - y1)
            f.check(out <= SILK_REACH, f"{name}: silk at ({x}, {y}) nm is {out} nm beyond the "
                    f"courtyard's box")


def silk_conventions(f, name, fp, body, yard, silk, outside=ROWS.silk_outside):
    """No tick marks: the lines run along the body's outline grown to the
    silk; pin 1 is KiCad's filled arrow, nearer pad 1 than any other pad;
    everything on the 0.001 mm grid and near the courtyard."""
    silk_within_courtyard(f, name, yard, silk)
    def along_a_side(a, b):
        """Both ends `outside` one side of the body, on its line."""
        for (x0, y0), (x1, y1) in zip(body, body[1:] + body[:1]):
            n = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
            if n == 0:
                continue
            off = [((x1 - x0) * (p.y - y0) - (y1 - y0) * (p.x - x0)) / n for p in (a, b)]
            if all(abs(abs(o) - outside) <= 2000 for o in off) and off[0] * off[1] > 0:
                return True
        return False

    for g in silk:
        for x, y in silk_points(g):
            f.check(x % 1000 == 0 and y % 1000 == 0,
                    f"{name}: silk at ({x}, {y}) nm off the 0.001 mm grid")
        if g.GetShape() == pcbnew.SHAPE_T_SEGMENT:
            a, b = g.GetStart(), g.GetEnd()
            f.check(along_a_side(a, b), f"{name}: silk line ({a.x}, {a.y})-({b.x}, {b.y}) nm "
                    f"is no side of the outline (a tick?)")
    arrows = [g for g in silk if g.GetShape() == pcbnew.SHAPE_T_POLY and g.IsFilled()
              and len(points_of(g)) == 3]
    if not f.check(len(arrows) == 1 and not any(g.GetShape() == pcbnew.SHAPE_T_CIRCLE
                                                for g in silk),
                   f"{name}: pin 1 is not marked by one filled arrow"):
        return
    tip = arrows[0].GetCenter()
    pads = [p for p in fp.Pads() if p.GetNumber()]
    nearest = min(pads, key=lambda p: (p.GetPosition().x - tip.x) ** 2
                  + (p.GetPosition().y - tip.y) ** 2)
    first = "A1" if any(p.GetNumber() == "A1" for p in pads) else "1"
    f.check(nearest.GetNumber() == first,
            f"{name}: the pin-1 arrow is nearest pad {nearest.GetNumber()}")


def against_kicad(f, gen, folder, args, ours, theirs, library, rules=ROWS):
    pretty = os.path.join(folder, "L.pretty")
    run = subprocess.run([gen] + args + ["--kicad-lib", pretty, "-q"], capture_output=True, text=True)
    if not f.check(run.returncode == 0, f"ferrolay-gen {' '.join(args)}: {run.stderr}"):
        return
    f.check(os.path.exists(os.path.join(pretty, ours + ".kicad_mod")),
            f"{ours}: not written ({os.listdir(pretty)})")
    conventions(f, folder, ours, "L.pretty", rules=rules)
    mine = pcbnew.FootprintLoad(pretty, ours)
    kicad = pcbnew.FootprintLoad(os.path.join(KICAD_LIBRARY, library), theirs)
    if not f.check(mine is not None and kicad is not None, f"{ours}: cannot load"):
        return

    def numbered(fp):
        return {p.GetNumber(): p for p in fp.Pads() if p.GetNumber()}

    want, got = numbered(kicad), numbered(mine)
    f.check(set(want) == set(got), f"{ours}: pad numbers differ from {theirs}")
    for number, p in got.items():
        q = want.get(number)
        if q is None:
            continue
        a, b = p.GetPosition(), q.GetPosition()
        f.check(abs(a.x - b.x) <= 10000 and abs(a.y - b.y) <= 10000,
                f"{ours} pad {number}: at ({a.x}, {a.y}) nm, KiCad ({b.x}, {b.y})")
        a, b = p.GetSize(), q.GetSize()
        if p.GetOrientationDegrees() != q.GetOrientationDegrees():
            a = pcbnew.VECTOR2I(a.y, a.x)
        f.check(abs(a.x - b.x) <= 10000 and abs(a.y - b.y) <= 10000,
                f"{ours} pad {number}: {a.x} x {a.y} nm, KiCad {b.x} x {b.y}")

    def yard(fp):
        """The courtyard's pieces as segments, however KiCad drew them."""
        pieces = []
        for g in fp.GraphicalItems():
            if g.GetLayer() != pcbnew.F_CrtYd or g.GetClass() != "PCB_SHAPE":
                continue
            if g.GetShape() in (pcbnew.SHAPE_T_POLY, pcbnew.SHAPE_T_RECT):
                pts = points_of(g) or [(c.x, c.y) for c in g.GetRectCorners()]
                pieces += list(zip(pts, pts[1:] + pts[:1]))
            else:
                pieces.append(((g.GetStart().x, g.GetStart().y), (g.GetEnd().x, g.GetEnd().y)))
        return pieces

    def off(point, pieces):
        x, y = point
        best = float("inf")
        for (x0, y0), (x1, y1) in pieces:
            dx, dy = x1 - x0, y1 - y0
            n = dx * dx + dy * dy
            t = 0 if n == 0 else max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / n))
            best = min(best, max(abs(x0 + dx * t - x), abs(y0 + dy * t - y)))
        return best

    a, b = yard(mine), yard(kicad)
    # Every end of one outline lies on the other, to 0.01 mm.
    for one, other, what in ((a, b, "ours"), (b, a, "KiCad's")):
        for point in {p for piece in one for p in piece}:
            f.check(off(point, other) <= 10000, f"{ours}: {what} courtyard point {point} nm is "
                    f"not on the other's outline within 0.01 mm")
    with open(os.path.join(pretty, ours + ".kicad_mod")) as m:
        tags = re.search(r'\(tags "([^"]*)"\)', m.read()).group(1).split()
    f.check(kicad.GetKeywords().split()[0] in tags,
            f"{ours}: tags {tags} lack KiCad's {kicad.GetKeywords().split()[0]!r}")
    silk = [g for g in mine.GraphicalItems() if g.GetLayer() == pcbnew.F_SilkS
            and g.GetClass() == "PCB_SHAPE"]
    silk_within_courtyard(f, ours, [p for piece in a for p in piece], silk)
    paste_on_grid(f, ours, mine)


# ferrolay-gen's calls for parts KiCad's library holds, with the package
# word KiCad's name starts with. The PLCC's body in mils names it 16.586 mm,
# hence its name; KiCad's QFN-24 with the 2.65 mm pad has 0.3 mm lands, which
# a lead width of 0.25-0.30 gives (0.18-0.30 gives KiCad's other QFN-24s' 0.25).
KICAD_PARTS = (
    (["--family", "qfp", "--unit", "mm", "--n", "100", "--c", "0.5", "--package", "LQFP",
      "--lead-span", "15.75:16.25", "--lead-length", "0.45:0.75", "--lead-width", "0.17:0.27",
      "--body", "14x14"],
     "LQFP-100_14x14mm_P0.5mm", "Package_QFP.pretty"),
    (["--family", "qfp", "--unit", "mils", "--n", "44", "--c", "50", "--lead-form", "j-lead",
      "--lead-span", "685:695", "--lead-inner-span", "590:630", "--lead-width", "13:21",
      "--body", "653x653", "--name", "PLCC-44_16.6x16.6mm_P1.27mm"],
     "PLCC-44_16.6x16.6mm_P1.27mm", "Package_LCC.pretty"),
    (["--family", "soj", "--unit", "mm", "--n", "8", "--c", "0.65", "--package", "MSOP",
      "--lead-form", "gull-wing", "--lead-span", "4.65:5.15", "--lead-length", "0.4:0.8",
      "--lead-width", "0.22:0.38", "--body", "3x3", "--fine-pitch-fillets"],
     "MSOP-8_3x3mm_P0.65mm", "Package_SO.pretty"),
    (["--family", "qfp", "--unit", "mm", "--n", "24", "--c", "0.5", "--lead-form", "no-lead",
      "--lead-span", "3.9:4.1", "--lead-length", "0.3:0.5", "--lead-width", "0.25:0.30",
      "--ep", "2.65x2.65", "--body", "4x4"],
     "QFN-24-1EP_4x4mm_P0.5mm_EP2.65x2.65mm", "Package_DFN_QFN.pretty"),
    (["--family", "bga", "--unit", "mm", "--n", "18", "--ny", "18", "--c", "0.8", "--d", "0.36",
      "--body", "15x15"],
     "BGA-324_15x15mm_Layout18x18_P0.8mm", "Package_BGA.pretty"),
)


def main(driver, gen):
    folder, cases = export(driver)
    library = os.path.join(folder, LIBRARY)
    f = Failures()
    for case in cases:
        conventions(f, folder, case["name"])
    boards = [placed_board(library, case["name"], folder) for case in cases]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(drc, boards))
    for case, (status, stderr, violations) in zip(cases, results):
        if not f.check(status == 0, f"{case['name']}: kicad-cli exited with {status}: {stderr}"):
            continue
        for v in violations:
            f.check(v.get("type") not in REFUSED,
                    f"{case['name']}: {v.get('type')}: {v.get('description')}")
    for args, name, library in KICAD_PARTS:
        with tempfile.TemporaryDirectory() as work:
            against_kicad(f, gen, work, args, name, name, library)
    f.finish(f"library conventions and DRC of {len(cases)} footprints")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
