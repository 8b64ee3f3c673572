"""KiCad 9 loads every exported footprint and finds it as the exact model
and the entries say, and as the Tango file lays it out."""
import math
import os
import sys

import pcbnew

from kicadcheck import LIBRARY, Failures, export, model, tango_pads

NM = 1e6  # nanometres per millimetre
MIL = 0.0254


def half_even(v):
    return int(round(v))  # Python rounds ties to even, as the run does


def rows_of(case, count):
    """The pads of each row, as index ranges, for pad-row families."""
    n = half_even(float(case["count"]))
    rows = 4 if case["family"] == "qfp" else 2
    per_row = half_even(n / rows)
    return [range(i * per_row, (i + 1) * per_row) for i in range(rows)] if per_row * rows == count else []


def main(driver):
    folder, cases = export(driver)
    library = os.path.join(folder, LIBRARY)
    f = Failures()
    for case in cases:
        name = case["name"]
        fp = pcbnew.FootprintLoad(library, name)
        if not f.check(fp is not None, f"{name}: KiCad does not load the file"):
            continue
        pads = list(fp.Pads())
        expected, courtyard = model(folder, name)
        tango = tango_pads(folder, name)

        # Names and order: the Tango file's, and the model's.
        names = [p.GetNumber() for p in pads]
        f.check(names == [t[0] for t in tango], f"{name}: pad names differ from the Tango file")
        f.check(names == [e["name"] for e in expected], f"{name}: pad names differ from the model")
        f.check(len(pads) > 0, f"{name}: no pads")

        # Exact model, to KiCad's own unit.
        for p, e in zip(pads, expected):
            pos, size = p.GetPosition(), p.GetSize()
            for got, want, what in ((pos.x, e["x"], "x"), (pos.y, e["y"], "y"),
                                    (size.x, e["sx"], "size x"), (size.y, e["sy"], "size y")):
                f.check(abs(got - want * NM) <= 1,
                        f"{name} pad {e['name']}: {what} {got} nm, model {want * NM:.3f} nm")
            turn = (p.GetOrientationDegrees() - e["rotation"]) % 180
            f.check(min(turn, 180 - turn) < 1e-6, f"{name} pad {e['name']}: orientation "
                    f"{p.GetOrientationDegrees()}, model {e['rotation']}")
            f.check(p.GetAttribute() == pcbnew.PAD_ATTRIB_SMD, f"{name} pad {e['name']}: not SMD")
            layers = p.GetLayerSet()
            f.check(all(layers.Contains(l) for l in (pcbnew.F_Cu, pcbnew.F_Mask, pcbnew.F_Paste)),
                    f"{name} pad {e['name']}: not on F.Cu, F.Mask and F.Paste")

        # Independently of the model, from the entries as typed.
        grid = case["family"] in ("bga", "xbga")
        turned = case["angle"] == "45"
        mm = case["unit"] == "mm"
        scale = NM if mm else MIL * NM
        c, d = float(case["c"]) * scale, float(case["d"]) * scale
        b, a = float(case["b"]) * scale, float(case["a"]) * scale
        if mm:
            if grid:
                check_grid(f, name, pads, c, d)
            else:
                check_rows(f, name, case, pads, a, b, c, d, turned)

        # 45-degree pads: the long axis across the row.
        if turned and not grid:
            for row in rows_of(case, len(pads)):
                first, last = pads[row[0]].GetPosition(), pads[row[-1]].GetPosition()
                along = unit(last.x - first.x, last.y - first.y)
                across = (-along[1], along[0])
                for i in row:
                    p = pads[i]
                    centre = p.GetPosition()
                    inside = at(centre, across, b / 2 - 0.01 * NM)
                    inside2 = at(centre, across, -(b / 2 - 0.01 * NM))
                    outside = at(centre, along, d / 2 + 0.01 * NM)
                    f.check(p.HitTest(inside) and p.HitTest(inside2),
                            f"{name} pad {p.GetNumber()}: B/2 - 0.01 mm across the row is not inside")
                    f.check(not p.HitTest(outside),
                            f"{name} pad {p.GetNumber()}: D/2 + 0.01 mm along the row is inside")

        # Courtyard: there, on the 0.01 mm grid, around every pad.
        yards = [g for g in fp.GraphicalItems() if g.GetLayer() == pcbnew.F_CrtYd]
        if f.check(len(yards) == 1, f"{name}: {len(yards)} courtyard shapes"):
            box = yards[0].GetBoundingBox()
            # The box includes half the line width.
            x0, y0 = box.GetX() + yards[0].GetWidth() // 2, box.GetY() + yards[0].GetWidth() // 2
            x1, y1 = box.GetRight() - yards[0].GetWidth() // 2, box.GetBottom() - yards[0].GetWidth() // 2
            f.check(all(v % 10000 == 0 for v in (x0, y0, x1, y1)),
                    f"{name}: courtyard corners {x0} {y0} {x1} {y1} nm off the 0.01 mm grid")
            for p in pads:
                pb = p.GetBoundingBox()
                f.check(x0 <= pb.GetX() and pb.GetRight() <= x1 and y0 <= pb.GetY()
                        and pb.GetBottom() <= y1, f"{name} pad {p.GetNumber()} outside the courtyard")
        f.check(fp.GetAttributes() & pcbnew.FP_SMD, f"{name}: not an SMD footprint")
        f.check(fp.GetFPID().GetLibItemName() == name, f"{name}: footprint name differs")

        # Mil entries of whole mils: within 1 mil of the Tango file, once
        # the zero orientation's quarter turn of pad rows is undone.
        if not mm:
            back = case["orientation"] == "ipc" and not grid
            for p, (tname, tx, ty) in zip(pads, tango):
                pos = p.GetPosition()
                px, py = (pos.y, -pos.x) if back else (pos.x, pos.y)
                x = px / NM / MIL + 2000
                y = 2000 - py / NM / MIL
                f.check(abs(x - tx) <= 1 + 1e-9 and abs(y - ty) <= 1 + 1e-9,
                        f"{name} pad {tname}: KiCad ({x:.4f}, {y:.4f}) mils, Tango ({tx}, {ty})")
    f.finish(f"{len(cases)} footprints in KiCad")


def unit(x, y):
    n = math.hypot(x, y)
    return (x / n, y / n)


def at(centre, direction, distance):
    return pcbnew.VECTOR2I(int(round(centre.x + direction[0] * distance)),
                           int(round(centre.y + direction[1] * distance)))


def close(f, got, want, what, tolerance=1.0):
    f.check(abs(got - want) <= tolerance, f"{what}: {got:.3f} nm, expected {want:.3f} nm")


# Neighbouring pads of a 45-degree row differ by C/sqrt(2) on each axis,
# each coordinate held to the nearest nanometre: the distance may differ
# from C by up to sqrt(2) nm from that rounding alone.
def rounding_of(turned):
    return math.sqrt(2) if turned else 1.0


def check_rows(f, name, case, pads, a, b, c, d, turned):
    rows = rows_of(case, len(pads))
    if not f.check(rows, f"{name}: the pads do not fill whole rows"):
        return
    centres = []
    for r, row in enumerate(rows):
        pts = [pads[i].GetPosition() for i in row]
        for p, q in zip(pts, pts[1:]):
            close(f, math.hypot(q.x - p.x, q.y - p.y), c, f"{name} row {r + 1}: neighbour distance",
                  rounding_of(turned))
        centres.append((sum(p.x for p in pts) / len(pts), sum(p.y for p in pts) / len(pts)))
        for i in row:
            size = pads[i].GetSize()
            if turned:
                want = (b, d)
            else:
                # D along the row, B across it.
                want = (d, b) if pts[0].y == pts[-1].y else (b, d)
            close(f, size.x, want[0], f"{name} pad {pads[i].GetNumber()}: size x")
            close(f, size.y, want[1], f"{name} pad {pads[i].GetNumber()}: size y")
    for r in range(len(rows) // 2):
        p, q = centres[r], centres[r + len(rows) // 2]
        close(f, math.hypot(q[0] - p[0], q[1] - p[1]), a, f"{name}: rows {r + 1} and "
              f"{r + 1 + len(rows) // 2} apart")


def check_grid(f, name, pads, c, d):
    import re
    cells = {}
    for p in pads:
        m = re.fullmatch(r"([A-Z]+)(\d+)", p.GetNumber())
        cells[(m.group(1), int(m.group(2)))] = p.GetPosition()
        size = p.GetSize()
        close(f, size.x, d, f"{name} pad {p.GetNumber()}: diameter")
        close(f, size.y, d, f"{name} pad {p.GetNumber()}: diameter")
    rows = sorted({r for r, _ in cells}, key=lambda r: (len(r), r))
    for (r, col), p in cells.items():
        for dc in (1, 2):
            q = cells.get((r, col + dc))
            if q is not None:
                close(f, math.hypot(q.x - p.x, q.y - p.y), dc * c,
                      f"{name} {r}{col} to {r}{col + dc}", math.sqrt(2))
                break
        i = rows.index(r)
        if i + 1 < len(rows):
            for dc in (0, 1, -1):
                q = cells.get((rows[i + 1], col + dc))
                if q is not None:
                    close(f, math.hypot(q.x - p.x, q.y - p.y), c * math.hypot(1, dc),
                          f"{name} {r}{col} to {rows[i + 1]}{col + dc}", math.sqrt(2))
                    break


if __name__ == "__main__":
    main(sys.argv[1])
