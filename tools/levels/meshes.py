"""Meshes of the level content, written as mesh files under content/meshes/ by chunk_library.py: the
floors (floor-KIND-WxD.mesh.json) and the finish arch.

A floor's mesh is the whole floor piece, drawn in one go with a white material and coloured per face: the top in
the floor colour with its surface detail laid into it (plank seams, paving stones, a lighter kerb), a
bevelled rim of a second tone around it, the darker body under it and a darker underside. The details are
cut into the top face rather than laid over it, so nothing stands above the walkable surface where the arrows
lie; only grass tufts and flowers rise from a grass floor, and they keep clear of the middle of each edge,
where the paths come in and go out.

Local coordinates: the origin is the centre of the coloured slab, its top at +slab/2.
"""

import math
import random


def shade(hex_colour, factor):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(c * factor))) for c in (r, g, b))


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(ca, cb))


class MeshBuilder:
    """Faces with a palette colour each; a face's corners are wound so that its normal points `outward`."""

    def __init__(self, name):
        self.name = name
        self.vertices = []
        self.palette = []
        self.triangles = []
        self.colours = []

    def colour(self, hex_colour):
        hex_colour = hex_colour.upper()
        if hex_colour not in self.palette:
            self.palette.append(hex_colour)
        return self.palette.index(hex_colour)

    def face(self, corners, colour, outward):
        a, b, c = corners[0], corners[1], corners[2]
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            corners = list(reversed(corners))
        base = len(self.vertices)
        self.vertices.extend(tuple(corners))
        index = self.colour(colour)
        for i in range(1, len(corners) - 1):
            self.triangles.extend([base, base + i, base + i + 1])
            self.colours.append(index)

    def rect_top(self, x0, z0, x1, z1, y, colour):
        if x1 - x0 < 1e-4 or z1 - z0 < 1e-4:
            return
        self.face([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], colour, (0, 1, 0))

    def to_json(self):
        flat = []
        for p in self.vertices:
            flat.extend(round(c, 4) + 0.0 for c in p)
        return {"name": self.name, "vertices": [int(c) if c == int(c) else c for c in flat],
                "palette": self.palette,
                "submeshes": [{"triangles": self.triangles, "colors": self.colours}]}


# ---- the looks of the four floor kinds ------------------------------------------------------------------

LOOKS = {
    # top, rim (the bevelled edge and the slab's sides), detail colours
    "wood": {"top": "#E9C46A", "rim": "#D4A373", "seam": "#BF9A4C", "boards": 0.55, "along": "x", "length": (2.4, 3.4)},
    "planks": {"top": "#D4A373", "rim": "#B5835A", "seam": "#AD7F55", "boards": 0.6, "along": "z", "length": (3.2, 4.4)},
    "stone": {"top": "#CBD5E1", "rim": "#EEF2F7", "seam": "#A5B0C0"},
    "grass": {"top": "#90BE6D", "rim": "#7FB05B", "tuft": "#B4DE88", "tuft2": "#9ACB6E"},
}
SIDE = 0.65        # the body's brightness against the rim (the palette's -35 %)
UNDER = 0.45
SEAM = 0.06        # wide enough for two pixels at 540 x 960 from the follow camera
BEVEL = 0.09


def rim_width(w, d):
    return 0.3 if min(w, d) >= 3 else 0.18


def boards(b, x0, z0, x1, z1, y, look, rng):
    """Boards running along x or z, with staggered butt joints, laid between seams."""
    top, seam = look["top"], look["seam"]
    tones = [top, shade(top, 0.96), shade(top, 1.03)]
    along_x = look["along"] == "x"
    a0, a1, c0, c1 = (x0, x1, z0, z1) if along_x else (z0, z1, x0, x1)

    def rect(p0, q0, p1, q1, colour):
        if along_x:
            b.rect_top(p0, q0, p1, q1, y, colour)
        else:
            b.rect_top(q0, p0, q1, p1, y, colour)

    count = max(1, round((c1 - c0) / look["boards"]))
    step = (c1 - c0) / count
    for i in range(count):
        lo = c0 + i * step + (SEAM / 2 if i else 0)
        hi = c0 + (i + 1) * step - (SEAM / 2 if i < count - 1 else 0)
        if i:
            rect(a0, c0 + i * step - SEAM / 2, a1, lo, seam)
        # Boards of about the look's length, each row starting at another point.
        shortest, longest = look["length"]
        joints = []
        p = a0 + rng.uniform(0.6, shortest)
        while p < a1 - 0.6:
            joints.append(p)
            p += rng.uniform(shortest, longest)
        start = a0
        for j in joints + [a1]:
            end = j - SEAM / 2 if j < a1 else a1
            rect(start, lo, end, hi, rng.choice(tones))
            if j < a1:
                rect(end, lo, j + SEAM / 2, hi, seam)
                start = j + SEAM / 2


def paving(b, x0, z0, x1, z1, y, look, rng):
    """Stones in rows across x, each row shifted half a stone, with mortar between."""
    top, seam = look["top"], look["seam"]
    tones = [top, shade(top, 0.95), shade(top, 1.03), mix(top, "#E6D8C3", 0.35)]
    rows = max(1, round((z1 - z0) / 1.1))
    depth = (z1 - z0) / rows
    for r in range(rows):
        lo = z0 + r * depth + (SEAM / 2 if r else 0)
        hi = z0 + (r + 1) * depth - (SEAM / 2 if r < rows - 1 else 0)
        if r:
            b.rect_top(x0, z0 + r * depth - SEAM / 2, x1, lo, y, seam)
        length = 1.4
        p = x0 + (length / 2 if r % 2 else 0) + rng.uniform(0.2, 0.5)
        start = x0
        while True:
            end = min(p, x1)
            if x1 - end < 0.35:
                end = x1
            b.rect_top(start, lo, end - (SEAM / 2 if end < x1 else 0), hi, y, rng.choice(tones))
            if end >= x1:
                break
            b.rect_top(end - SEAM / 2, lo, end + SEAM / 2, hi, y, seam)
            start = end + SEAM / 2
            p = end + length * rng.uniform(0.8, 1.2)


def tuft(b, x, z, y, colour, rng, size=1.0):
    """A few thin blades leaning out from a point, each a slim three-sided spike."""
    for k in range(3):
        turn = rng.uniform(0, 2 * math.pi)
        lean = rng.uniform(0.04, 0.1) * size
        bx, bz = x + math.cos(turn) * 0.05 * size, z + math.sin(turn) * 0.05 * size
        r = 0.045 * size
        h = rng.uniform(0.2, 0.34) * size
        spin = rng.uniform(0, 2 * math.pi)
        base = [(bx + r * math.cos(spin + i * 2.094), y, bz + r * math.sin(spin + i * 2.094)) for i in range(3)]
        tip = (bx + math.cos(turn) * lean, y + h, bz + math.sin(turn) * lean)
        for i in range(3):
            p, q = base[i], base[(i + 1) % 3]
            b.face([p, q, tip], colour, ((p[0] + q[0]) / 2 - bx, 0.2, (p[2] + q[2]) / 2 - bz))


def flower(b, x, z, y, colour):
    s = 0.09
    h = 0.12
    b.face([(x - s, y + h, z - s), (x + s, y + h, z - s), (x + s, y + h, z + s), (x - s, y + h, z + s)], colour,
           (0, 1, 0))
    for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        ox, oz = dx * s, dz * s
        px, pz = -dz * s, dx * s
        b.face([(x + ox + px, y + h, z + oz + pz), (x + ox - px, y + h, z + oz - pz),
                (x + ox * 0.4 - px * 0.4, y, z + oz * 0.4 - pz * 0.4),
                (x + ox * 0.4 + px * 0.4, y, z + oz * 0.4 + pz * 0.4)], "#F4F1E8", (dx, 0.2, dz))


def grass_edge(b, w, d, inset, y, look, rng):
    """Tufts along the edges and a few flowers, away from the middle of each edge where paths cross."""
    hw, hd = w / 2 - inset, d / 2 - inset
    clear = 1.5
    spots = []
    for side in range(4):
        length = 2 * (hw if side % 2 == 0 else hd)
        n = int(length / 0.75)
        for i in range(n + 1):
            t = -length / 2 + length * i / max(n, 1)
            if abs(t) < clear:
                continue
            jitter = rng.uniform(0.05, 0.3)
            if side == 0:
                spots.append((t, -hd + jitter))
            elif side == 1:
                spots.append((hw - jitter, t))
            elif side == 2:
                spots.append((t, hd - jitter))
            else:
                spots.append((-hw + jitter, t))
    for x, z in spots:
        if rng.random() < 0.75:
            tuft(b, x, z, y, look["tuft"] if rng.random() < 0.6 else look["tuft2"], rng, 1.4)
    # A few flowers in the corners' grass.
    for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        if min(w, d) < 3 or rng.random() < 0.35:
            continue
        x = sx * (hw - rng.uniform(0.5, 1.0))
        z = sz * (hd - rng.uniform(0.5, 1.0))
        flower(b, x, z, y, "#FFB703" if rng.random() < 0.5 else "#FFFFFF")
        tuft(b, x + 0.3 * sx, z - 0.25 * sz, y, look["tuft"], rng, 0.8)


def floor_mesh(kind, w, d, slab, depth):
    """The mesh file of a floor piece `w` by `d` of one of the four kinds."""
    look = LOOKS[kind]
    rng = random.Random("%s-%.2f-%.2f" % (kind, w, d))
    b = MeshBuilder("Floor %s %gx%g" % (kind, w, d))
    top_y = slab / 2
    hw, hd = w / 2, d / 2
    rw = rim_width(w, d)
    rim = look["rim"]
    body = shade(look["top"], SIDE)

    # The top inside the rim, with its detail.
    ix0, iz0, ix1, iz1 = -hw + rw, -hd + rw, hw - rw, hd - rw
    if kind in ("wood", "planks"):
        boards(b, ix0, iz0, ix1, iz1, top_y, look, rng)
    elif kind == "stone":
        paving(b, ix0, iz0, ix1, iz1, top_y, look, rng)
    else:
        b.rect_top(ix0, iz0, ix1, iz1, top_y, look["top"])

    # The flat band of the rim and its bevel, mitred at the corners, then the sides: the slab's in the rim
    # colour, the body's darker below it.
    rim_top = look["top"] if kind == "grass" else rim
    outs = [(0, -1), (1, 0), (0, 1), (-1, 0)]
    for ox, oz in outs:
        reach = hd if oz else hw
        length = hw if oz else hd

        def at(dist, y, end):
            # A point `dist` out from the centre towards this side, at the mitre's end `end` (-1 or 1).
            span = length - (reach - dist)
            ax, az = -oz, ox
            return (ox * dist + ax * span * end, y, oz * dist + az * span * end)

        inner, edge = reach - rw, reach - BEVEL
        b.face([at(inner, top_y, -1), at(inner, top_y, 1), at(edge, top_y, 1), at(edge, top_y, -1)], rim_top,
               (0, 1, 0))
        b.face([at(edge, top_y, -1), at(edge, top_y, 1), at(reach, top_y - BEVEL, 1),
                at(reach, top_y - BEVEL, -1)], rim, (ox, 1, oz))
        low = -slab / 2
        bottom = -slab / 2 - depth
        b.face([at(reach, top_y - BEVEL, -1), at(reach, top_y - BEVEL, 1), at(reach, low, 1), at(reach, low, -1)],
               rim, (ox, 0, oz))
        b.face([at(reach, low, -1), at(reach, low, 1), at(reach, bottom, 1), at(reach, bottom, -1)], body,
               (ox, 0, oz))
        if kind == "grass":
            # A fringe of grass hanging over the body's top.
            span = 2 * length
            n = max(2, int(span / 0.45))
            for i in range(n):
                e0, e1 = -1 + 2 * i / n, -1 + 2 * (i + 1) / n
                drop = rng.uniform(0.14, 0.3)
                p0, p1 = at(reach + 0.012, low + 0.001, e0), at(reach + 0.012, low + 0.001, e1)
                tip = at(reach + 0.012, low - drop, (e0 + e1) / 2)
                b.face([p0, p1, tip], rim, (ox, 0, oz))
    bottom = -slab / 2 - depth
    b.face([(-hw, bottom, -hd), (hw, bottom, -hd), (hw, bottom, hd), (-hw, bottom, hd)], shade(look["top"], UNDER),
           (0, -1, 0))
    if kind == "grass":
        grass_edge(b, w, d, rw * 0.6, top_y, look, rng)
    return b.to_json()


# ---- the finish arch ---------------------------------------------------------------------------------

def box(b, x0, y0, z0, x1, y1, z1, colour, faces="xyz"):
    cx, cy, cz = (x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2
    if "x" in faces:
        for x, o in ((x0, -1), (x1, 1)):
            b.face([(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)], colour, (o, 0, 0))
    if "y" in faces:
        for y, o in ((y0, -1), (y1, 1)):
            b.face([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], colour, (0, o, 0))
    if "z" in faces:
        for z, o in ((z0, -1), (z1, 1)):
            b.face([(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)], colour, (0, 0, o))


def pennant(b, x, y, z, length, height, colour):
    """A triangular flag flying along +x from a pole at (x, z), both faces drawn."""
    corners = [(x, y, z), (x, y - height, z), (x + length, y - height / 2, z)]
    b.face(corners, colour, (0, 0, 1))
    b.face(corners, colour, (0, 0, -1))


def finish_arch():
    """Striped posts either side of the way out, a checkered banner across them and pennants on top, in the
    accent colours: seen from the start of the last chunk. Its origin is the finish mark's, on the floor."""
    b = MeshBuilder("Finish Arch")
    red, white, gold, purple = "#E63946", "#FFFFFF", "#FFB703", "#9B5DE5"
    half, post, bottom, top = 2.3, 0.17, -1.2, 3.4
    for side in (-1, 1):
        x = side * half
        y = bottom
        band = 0
        while y < top - 1e-6:
            y1 = min(top, y + (0.45 if y >= 0 else top))
            box(b, x - post, y, -post, x + post, y1, post, red if band % 2 else white, "xz")
            y = y1
            band += 1
        box(b, x - post - 0.04, top, -post - 0.04, x + post + 0.04, top + 0.12, post + 0.04, gold)
        box(b, x - 0.035, top + 0.12, -0.035, x + 0.035, top + 1.2, 0.035, white, "xz")
        pennant(b, x + 0.035, top + 1.18, 0, 0.75, 0.5, gold if side < 0 else purple)
    # The banner: a gold frame around two rows of red and white checks, on both faces.
    x0, x1, y0, y1, depth = -half - 0.3, half + 0.3, top - 0.95, top - 0.05, 0.14
    border = 0.1
    box(b, x0, y0, -depth, x1, y1, depth, gold, "xy")
    cols, rows = 16, 2
    cw, ch = (x1 - x0 - 2 * border) / cols, (y1 - y0 - 2 * border) / rows
    for z, o in ((-depth, -1), (depth, 1)):
        b.face([(x0, y0, z), (x1, y0, z), (x1, y0 + border, z), (x0, y0 + border, z)], gold, (0, 0, o))
        b.face([(x0, y1 - border, z), (x1, y1 - border, z), (x1, y1, z), (x0, y1, z)], gold, (0, 0, o))
        b.face([(x0, y0 + border, z), (x0 + border, y0 + border, z), (x0 + border, y1 - border, z),
                (x0, y1 - border, z)], gold, (0, 0, o))
        b.face([(x1 - border, y0 + border, z), (x1, y0 + border, z), (x1, y1 - border, z),
                (x1 - border, y1 - border, z)], gold, (0, 0, o))
        for r in range(rows):
            for c in range(cols):
                cx0 = x0 + border + c * cw
                cy0 = y0 + border + r * ch
                b.face([(cx0, cy0, z), (cx0 + cw, cy0, z), (cx0 + cw, cy0 + ch, z), (cx0, cy0 + ch, z)],
                       red if (r + c) % 2 else white, (0, 0, o))
    # A flag in the middle of the banner, the tallest thing on the level.
    box(b, -0.04, y1, -0.04, 0.04, y1 + 1.6, 0.04, white, "xz")
    pennant(b, 0.04, y1 + 1.58, 0, 1.1, 0.7, red)
    return b.to_json()
