#!/usr/bin/env python3
"""Authoring script of the level content: writes the chunk library (content/chunks/), its props
(content/props/), materials (content/materials/levels/), the arrow picture (content/textures/arrow.png),
the hand-made levels and the procedural level template (content/levels/).

The JSON it writes is the content the game loads; edit the descriptions here and run it again
(python3 tools/levels/chunk_library.py from the repository root), then `tipsy-levels generate` to refresh
content/levels/procedural.json and `tipsy --validate-content` to check everything.

World scale: a chunk's origin rests at y 9.9 and its floor top is 1.6 above it (y 11.5); floors are 6-12
units across with darker sides; chunks are joined with 0.8 units between connections.
"""

import json
import math
import os
import struct
import zlib

import meshes

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

FLOOR_TOP = 1.6      # above the chunk's origin
SLAB = 0.4           # the coloured top of a floor
SIDE_DEPTH = 2.6     # the darker side below it
GAP = 0.8            # PositionationConnectionOffset
CHUNK_Y = 9.9        # ChunkYPosition
WATER_Y = 11.35      # the water height falls are measured against
SURFACE_DROP = 0.9   # the drawn sea surface lies this far below it
WAVES = {"_WaveHeight": 0.18, "_WaveLength": 7, "_WaveSpeed": 1.1}

# The seas of the level cycle (light, deep): blues, teals and greens only.
SEA_COLOURS = {"turquoise": ("#2EC4B6", "#0E7C86"), "lagoon": ("#48CAE4", "#0077B6"),
               "evening": ("#5B8DEF", "#2B4C9B"), "mint": ("#8EE3C8", "#2A9D8F")}

# ---- palette ----------------------------------------------------------------------------------------

def darker(hex_colour, factor=0.65):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (round(r * factor), round(g * factor), round(b * factor))

FLOORS = {"wood": "#E9C46A", "planks": "#D4A373", "stone": "#CBD5E1", "grass": "#90BE6D"}
SOLIDS = {"skin": "#F1C27D", "red": "#E63946", "orange": "#F4A261", "purple": "#9B5DE5", "white": "#FFFFFF",
          "gold": "#FFB703", "leaf": "#90BE6D", "teal": "#2EC4B6"}


def material(name):
    return "materials/levels/%s.json" % name


def write_json(relative, data):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def write_materials():
    for name, colour in FLOORS.items():
        write_json("materials/levels/%s.json" % name, {"shader": "Standard", "color": colour})
        write_json("materials/levels/%s-side.json" % name, {"shader": "Standard", "color": darker(colour)})
    for name, colour in SOLIDS.items():
        write_json("materials/levels/%s.json" % name, {"shader": "Standard", "color": colour})
    # The floors' meshes carry their colours; their material only lights them.
    write_json("materials/levels/floor.json", {"shader": "Standard", "color": "#FFFFFF"})
    # The finish arch keeps its accent colours bright on the faces the sun leaves in the shade, so that it
    # reads from afar whichever way it is walked to: more of the sky's light, warmed against its blue.
    write_json("materials/levels/finish.json", {"shader": "Standard", "color": "#FFFFFF",
                                                "colors": {"_AmbinetColor": [1.9, 1.7, 1.45, 1]}})
    write_json("materials/levels/sea.json", {
        "shader": "Water",
        "colors": {"_Color": SEA_COLOURS["turquoise"][0], "_DeepColor": SEA_COLOURS["turquoise"][0],
                   "_DeepTint": deep_tint(), "_FoamColor": "#FFFFFF5C"},
        "floats": dict(WAVES, _Specular=0.3),
    })
    write_json("materials/levels/foam.json", {
        "shader": "Foam",
        "colors": {"_Color": "#FFFFFFF0"},
        "floats": dict(WAVES, _FoamSpeed=1.0),
    })


# ---- the arrow picture --------------------------------------------------------------------------------

def write_arrow_png(size=128):
    """A white arrow pointing up the picture (the arrow's forward once laid flat), with soft edges."""
    def inside(x, y):
        # Coordinates in 0..1, y up.
        if 0.5 <= y <= 0.95:  # head: a triangle from (0.08, 0.5) and (0.92, 0.5) to (0.5, 0.95)
            half = (0.95 - y) / 0.45 * 0.42
            return abs(x - 0.5) <= half
        if 0.08 <= y < 0.5:  # shaft
            return abs(x - 0.5) <= 0.17
        return False

    rows = []
    samples = 4
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = 1 - (py + (sy + 0.5) / samples) / size
                    hits += inside(x, y)
            alpha = round(255 * hits / (samples * samples))
            row += bytes([255, 255, 255, alpha])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    png += chunk(b"IEND", b"")
    path = os.path.join(CONTENT, "textures", "arrow.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# ---- object helpers -----------------------------------------------------------------------------------

def r3(v):
    return [round(float(c), 4) for c in v]


def obj(name, position=None, rotation=None, components=None, children=None, layer=None, active=None):
    o = {"name": name}
    if active is False:
        o["active"] = False
    if layer:
        o["layer"] = layer
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, mat, shadows=True, **dims):
    m = {"shape": shape}
    for k, v in dims.items():
        m[k] = r3(v) if isinstance(v, (list, tuple)) else v
    renderer = {"type": "MeshRenderer", "Materials": [material(mat)]}
    if not shadows:
        renderer["CastShadows"] = False
    return [{"type": "MeshFilter", "Mesh": m}, renderer]


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def kinematic_body(mass=1.0):
    return {"type": "Rigidbody", "mass": mass, "isKinematic": True}


def instance(template, name, position, rotation=None):
    o = {"template": template, "name": name, "position": r3(position)}
    if rotation is not None:
        o["rotation"] = r3(rotation)
    return o


FLOOR_MESHES = {}   # mesh path -> (kind, w, d), written by main()
FOAM = 0.55         # the foam line's reach out from a floor's side


def floor_piece(name, center, size, kind, layer="Floor"):
    """A floor: one mesh (the top in the floor colour with its detail and rim, the darker body below it) and
    the foam line where its sides meet the sea."""
    w, d = size
    path = "meshes/floor-%s-%gx%g.mesh.json" % (kind, w, d)
    FLOOR_MESHES[path] = (kind, w, d)
    # The foam rides the drawn sea surface while the chunk rests at its height, a little above it: the sea's
    # flat facets cut under the waves' true curve in the troughs.
    foam_y = (WATER_Y - SURFACE_DROP + 0.09) - (CHUNK_Y + FLOOR_TOP - SLAB / 2)
    foam = obj("Foam", position=(0, foam_y, 0), components=[
        {"type": "MeshFilter", "Mesh": {"shape": "Frame", "size": r3([w + 2 * FOAM, d + 2 * FOAM]),
                                        "width": FOAM + 0.05, "step": 1.0}},
        {"type": "MeshRenderer", "Materials": [material("foam")], "CastShadows": False}])
    return obj(name, position=(center[0], FLOOR_TOP - SLAB / 2, center[1]), layer=layer,
               components=[{"type": "MeshFilter", "Mesh": path},
                           {"type": "MeshRenderer", "Materials": [material("floor")]},
                           box_collider([w, SLAB + SIDE_DEPTH, d], center=[0, -SIDE_DEPTH / 2, 0])],
               children=[foam])


def write_floor_meshes():
    for path, (kind, w, d) in sorted(FLOOR_MESHES.items()):
        write_json(path, meshes.floor_mesh(kind, w, d, SLAB, SIDE_DEPTH))


# ---- connections --------------------------------------------------------------------------------------

OUTWARD = {"Left": (-1, 0), "Right": (1, 0), "Top": (0, 1), "Bottom": (0, -1)}


def connection(side, kind, x, z, parent_path="", extra_children=None, align=True):
    """A connection on the floor's edge, with its arrow, its finish mark (inactive) and the mark's anchor
    two units inside the floor."""
    name = "Connection-%s-%s" % (side, kind)
    path = (parent_path + "/" if parent_path else "") + name
    h, v = OUTWARD[side]
    component = {
        "type": "ChunkConnection", "Type": kind, "Side": side,
        "FinishMark": {"ref": path + "/FinishMark"},
        "FinishMarkAnchor": {"ref": path + "/FinishAnchor"},
        "FinishMarkCircleRotation": 90,
        "FinishMarkCircle": {"ref": path + "/FinishMark/Circle"},
    }
    if not align:
        component["AlignToFloorBounds"] = False
    children = [
        obj("Triangle", rotation=(90, 0, 0),
            components=[{"type": "SpriteRenderer", "Sprite": "textures/arrow.png", "Size": [1.3, 1.3]}]),
        finish_mark(side),
        obj("FinishAnchor", position=(-h * 2.2, 0, -v * 2.2)),
    ] + (extra_children or [])
    return obj(name, position=(x, FLOOR_TOP, z), components=[component], children=children)


def finish_mark(side):
    """The finish mark's arch spans the way out: across x for a top or bottom exit, across z for a side."""
    mark = {"template": "chunks/parts/finish-mark.json", "name": "FinishMark", "active": False}
    if side in ("Left", "Right"):
        mark["rotation"] = [0, 90, 0]
    return mark


# Who stands on the passers-by's spots, taken in turn in the order the chunks list their spots: a look of
# content/characters/passers-by (written by tipsy-npcs), the idle it plays and the greeting it gives when
# the player comes onto its chunk (empty: it takes no notice).
CAST = [("old-sailor", "Idle", "Wave"), ("artist", "IdleLookAround", ""), ("beach-boy", "IdleHandsOnHips", "Turn"),
        ("grandma", "Idle", "Wave"), ("student", "IdleLookAround", "Turn"), ("surfer", "IdleHandsOnHips", ""),
        ("beach-boy", "Idle", "Wave")]
cast_taken = [0]


def npc_spot(name, x, z, heading=0):
    """A passer-by standing on the floor at (x, z), facing its forward; the spot's name becomes NPC…."""
    look, idle, greeting = CAST[cast_taken[0] % len(CAST)]
    cast_taken[0] += 1
    o = instance("characters/passers-by/%s.json" % look, name.replace("NPCSpot", "NPC"), (x, FLOOR_TOP, z),
                 (0, heading, 0))
    o["components"] = [{"type": "NPC", "AnimationName": idle, "PlayerEnterAnimationTrigger": greeting}]
    return o


# ---- props (templates under content/props/) -----------------------------------------------------------

def write_props():
    write_json("props/crate.json", obj(
        "Crate", layer="Obstacle",
        components=mesh("Box", "orange", size=[1.1, 1.1, 1.1]) + [box_collider([1.1, 1.1, 1.1]),
                                                                  kinematic_body(2)],
        children=[obj("Band", position=(0, 0, 0), components=mesh("Box", "white", size=[1.14, 0.16, 1.14])),
                  obj("Slat", position=(0, 0.3, 0), components=mesh("Box", "white", size=[1.13, 0.08, 1.13]))]))
    write_json("props/barrel.json", obj(
        "Barrel", layer="Obstacle",
        components=mesh("Cylinder", "red", radius=0.45, height=1.1, segments=10) +
        [box_collider([0.9, 1.1, 0.9]), kinematic_body(2)],
        children=[obj("BandTop", position=(0, 0.3, 0),
                      components=mesh("Cylinder", "white", radius=0.47, height=0.09, segments=10)),
                  obj("BandBottom", position=(0, -0.3, 0),
                      components=mesh("Cylinder", "white", radius=0.47, height=0.09, segments=10))]))
    write_json("props/bench.json", obj(
        "Bench", layer="Obstacle",
        components=mesh("Box", "planks", size=[2.2, 0.14, 0.62]) +
        [box_collider([2.2, 0.9, 0.62], center=[0, -0.1, 0]), kinematic_body(4)],
        children=[obj("Back", position=(0, 0.42, -0.27), components=mesh("Box", "planks", size=[2.2, 0.5, 0.1])),
                  obj("LegLeft", position=(-0.9, -0.28, 0), components=mesh("Box", "white", size=[0.12, 0.42, 0.55])),
                  obj("LegRight", position=(0.9, -0.28, 0), components=mesh("Box", "white", size=[0.12, 0.42, 0.55]))]))
    write_json("props/plant.json", obj(
        "Plant", layer="Obstacle",
        components=mesh("Cylinder", "orange", radius=0.36, height=0.6, segments=8) +
        [box_collider([0.72, 1.4, 0.72], center=[0, 0.4, 0]), kinematic_body(1.5)],
        children=[obj("Bush", position=(0, 0.75, 0), components=mesh("Sphere", "leaf", radius=0.55, segments=8, rings=5)),
                  obj("Rim", position=(0, 0.28, 0), components=mesh("Cylinder", "white", radius=0.39, height=0.07, segments=8))]))
    write_json("props/lamp.json", obj(
        "Lamp", layer="Obstacle",
        components=mesh("Cylinder", "white", radius=0.09, height=2.6, segments=8) +
        [box_collider([0.3, 2.6, 0.3]), {"type": "ObjectPhysicsData", "IsStatic": True}],
        children=[obj("Light", position=(0, 1.45, 0), components=mesh("Sphere", "gold", radius=0.28, segments=8, rings=5)),
                  obj("Foot", position=(0, -1.22, 0), components=mesh("Cylinder", "white", radius=0.25, height=0.16, segments=8))]))
    write_json("props/fountain.json", obj(
        "Fountain", layer="Obstacle",
        components=mesh("Cylinder", "stone-side", radius=1.3, height=0.6, segments=12) +
        [box_collider([2.4, 1.8, 2.4], center=[0, 0.6, 0]), {"type": "ObjectPhysicsData", "IsStatic": True}],
        children=[obj("Pool", position=(0, 0.27, 0), components=mesh("Cylinder", "teal", radius=1.12, height=0.1, segments=12)),
                  obj("Column", position=(0, 0.7, 0), components=mesh("Cylinder", "white", radius=0.2, height=1.2, segments=8)),
                  obj("Top", position=(0, 1.35, 0), components=mesh("Cone", "white", radius=0.5, height=0.35, segments=8))]))

    # A table with things on it, and its chairs: bumping into any of them makes the whole set vanish. The
    # cup, plate and vase are the table's children; the chairs stand beside it.
    def item(name, pos, shape_components, size):
        return obj(name, position=pos, layer="Obstacle",
                   components=shape_components + [box_collider(size), kinematic_body(0.3)])
    table = obj("Table", position=(0, 0.82, 0), layer="Obstacle",
                components=mesh("Box", "white", size=[1.9, 0.1, 1.2]) +
                [box_collider([1.9, 0.9, 1.2], center=[0, -0.4, 0]), kinematic_body(5)],
                children=[
                    obj("Legs", position=(0, -0.42, 0), components=mesh("Box", "planks", size=[1.5, 0.74, 0.8])),
                    item("Cup", (-0.5, 0.15, 0.2), mesh("Cylinder", "red", radius=0.12, height=0.2, segments=8), [0.24, 0.2, 0.24]),
                    item("Plate", (0.15, 0.07, -0.15), mesh("Cylinder", "white", radius=0.28, height=0.04, segments=10), [0.56, 0.05, 0.56]),
                    item("Vase", (0.55, 0.23, 0.25), mesh("Cylinder", "purple", radius=0.14, height=0.36, segments=8), [0.28, 0.36, 0.28]),
                ])

    def chair(name, x, heading):
        return obj(name, position=(x, 0.5, 0), rotation=(0, heading, 0), layer="Obstacle",
                   components=mesh("Box", "orange", size=[0.55, 0.1, 0.55]) +
                   [box_collider([0.55, 1.0, 0.55], center=[0, 0, 0]), kinematic_body(1.5)],
                   children=[obj("Back", position=(0, 0.35, -0.24), components=mesh("Box", "orange", size=[0.55, 0.6, 0.08])),
                             obj("Legs", position=(0, -0.25, 0), components=mesh("Box", "white", size=[0.45, 0.45, 0.45]))])
    write_json("props/table-set.json", obj(
        "TableSet",
        components=[{"type": "ObjectGroupParent", "ChildObjects": [
            {"ref": p} for p in ("Table", "Table/Cup", "Table/Plate", "Table/Vase", "ChairLeft", "ChairRight")]}],
        children=[table, chair("ChairLeft", -1.35, 90), chair("ChairRight", 1.35, 270)]))


def write_finish_mark():
    """The finish: a gold pad with a spinning ring of beads under an arch with flags, a trigger on the
    FinishMark layer."""
    beads = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        beads.append(obj("Bead%d" % i, position=(math.cos(a) * 1.55, 0.1, math.sin(a) * 1.55),
                         components=mesh("Box", "white" if i % 2 else "red", size=[0.32, 0.2, 0.32])))
    write_json("chunks/parts/finish-mark.json", obj(
        "FinishMark", layer="FinishMark",
        components=[box_collider([3.0, 2.0, 3.0], center=[0, 1.0, 0], trigger=True)],
        children=[
            obj("Pad", components=mesh("Cylinder", "gold", radius=1.3, height=0.1, segments=16)),
            obj("Circle", children=beads),
            obj("Arch", components=[{"type": "MeshFilter", "Mesh": "meshes/finish-arch.mesh.json"},
                                    {"type": "MeshRenderer", "Materials": [material("finish")]}]),
        ]))
    write_json("meshes/finish-arch.mesh.json", meshes.finish_arch())


# ---- chunks -------------------------------------------------------------------------------------------

def chunk(name, floors, connections, objects=(), fade=False):
    component = {
        "type": "Chunk",
        "ObjectsLayerMask": ["Obstacle"],
        "FadeInData": {"Ease": "OutSine", "Time": 0.6},
        "FadeOutData": {"Ease": "InSine", "Time": 0.5},
    }
    if fade:
        component["AppearAnimationType"] = "Fade"
        component["DissapearAnimationType"] = "Fade"
    return obj(name, components=[component], children=list(floors) + list(connections) + list(objects))


def z_piece(width, depth, kind, x=0.0):
    """Entered at the bottom, left at the top."""
    return [connection("Bottom", "In", 0, -depth / 2), connection("Top", "Out", x, depth / 2)]


def x_piece(width):
    """Walked either way along X."""
    return [connection("Left", "InOut", -width / 2, 0), connection("Right", "InOut", width / 2, 0)]


def spinner(name, x, z, length, speed, material_name="red"):
    return obj(name, position=(x, FLOOR_TOP + 0.55, z),
               components=[{"type": "InteractiveObstacle", "Rotate": True, "RotateAxis": [0, 1, 0],
                            "RotateSpeed": speed}, kinematic_body(10)],
               children=[
                   obj("Hub", layer="Obstacle", components=mesh("Cylinder", "white", radius=0.35, height=1.1, segments=10) +
                       [box_collider([0.7, 1.1, 0.7])]),
                   obj("Bar", position=(0, 0.2, 0), layer="Obstacle",
                       components=mesh("Box", material_name, size=[length, 0.34, 0.34]) + [box_collider([length, 0.34, 0.34])],
                       children=[obj("TipLeft", position=(-length / 2 + 0.2, 0, 0), components=mesh("Box", "white", size=[0.4, 0.38, 0.38])),
                                 obj("TipRight", position=(length / 2 - 0.2, 0, 0), components=mesh("Box", "white", size=[0.4, 0.38, 0.38]))]),
               ])


def slider(name, x, z, size, offset, time_in, wait, time_out, material_name="purple"):
    w, h, d = size
    return obj(name, position=(x, FLOOR_TOP + h / 2, z), layer="Obstacle",
               components=mesh("Box", material_name, size=size) +
               [box_collider(size), kinematic_body(20),
                {"type": "InteractiveObstacle", "Move": True, "MoveOffset": r3(offset),
                 "MoveInTime": time_in, "MoveInEase": "InOutSine", "MoveWaitTime": wait,
                 "MoveOutTime": time_out, "MoveOutEase": "InOutSine"}],
               children=[obj("Stripe", position=(0, h / 2 - 0.15, 0), components=mesh("Box", "white", size=[w + 0.04, 0.12, d + 0.04]))])


def prop(kind, name, x, z, lift, heading=0):
    return instance("props/%s.json" % kind, name, (x, FLOOR_TOP + lift, z), (0, heading, 0))

CRATE, BARREL, BENCH, PLANT, LAMP, FOUNTAIN, TABLE = (0.55, 0.55, 0.49, 0.3, 1.3, 0.3, 0.0)


def library():
    c = {}
    # -- along Z: entered at the bottom, left at the top --
    c["straight-wood"] = chunk("Straight-Wood", [floor_piece("Floor", (0, 0), (8, 8), "wood")], z_piece(8, 8, "wood"), [
        prop("plant", "Plant-A", -3.3, 3.2, PLANT), prop("plant", "Plant-B", 3.3, -3.2, PLANT),
        npc_spot("NPCSpot", -2.8, 0.5, 90)])
    c["straight-stone"] = chunk("Straight-Stone", [floor_piece("Floor", (0, 0), (8, 12), "stone")], z_piece(8, 12, "stone"), [
        prop("lamp", "Lamp-A", -3.5, -3, LAMP), prop("lamp", "Lamp-B", 3.5, -3, LAMP),
        prop("lamp", "Lamp-C", -3.5, 3, LAMP), prop("lamp", "Lamp-D", 3.5, 3, LAMP),
        prop("crate", "Crate-A", 2.7, 1.1, CRATE, 10), prop("crate", "Crate-B", 2.9, -0.6, CRATE, -15),
        npc_spot("NPCSpot", -2.6, 1.5, 90)])
    c["bridge-narrow"] = chunk("Bridge-Narrow", [
        floor_piece("Floor", (0, -4.5), (8, 3), "planks"),
        floor_piece("Floor-Plank", (0, 0), (2, 6), "wood"),
        floor_piece("Floor-Exit", (0, 4.5), (8, 3), "planks")],
        [connection("Bottom", "In", 0, -6, align=False), connection("Top", "Out", 0, 6, align=False)], [
        prop("barrel", "Barrel-A", -3.2, -4.8, BARREL), prop("barrel", "Barrel-B", 3.2, 4.8, BARREL),
        npc_spot("NPCSpot", 3.0, -4.6, 270)])
    c["stepping-stones"] = chunk("Stepping-Stones", [
        floor_piece("Floor", (0, -4.7), (8, 3), "grass"),
        floor_piece("Floor-Stone-A", (-1.0, -1.4), (2.2, 2.0), "stone"),
        floor_piece("Floor-Stone-B", (1.0, 1.4), (2.2, 2.0), "stone"),
        floor_piece("Floor-Exit", (0, 4.7), (8, 3), "grass")],
        [connection("Bottom", "In", 0, -6.2, align=False), connection("Top", "Out", 0, 6.2, align=False)], [
        prop("plant", "Plant-A", -3.2, 5.0, PLANT), prop("plant", "Plant-B", 3.2, -5.0, PLANT)])
    c["crates-planks"] = chunk("Crates-Planks", [floor_piece("Floor", (0, 0), (9, 10), "planks")], z_piece(9, 10, "planks"), [
        prop("crate", "Crate-A", -1.6, -2.2, CRATE, 8), prop("crate", "Crate-B", -2.7, -2.0, CRATE, -6),
        prop("barrel", "Barrel-A", 1.8, 0.4, BARREL), prop("crate", "Crate-C", 2.9, 0.6, CRATE, 20),
        prop("crate", "Crate-D", -1.2, 2.6, CRATE, -12), prop("barrel", "Barrel-B", -2.4, 2.9, BARREL),
        npc_spot("NPCSpot", 3.2, -3.4, 270)])
    c["table-plaza"] = chunk("Table-Plaza", [floor_piece("Floor", (0, 0), (10, 10), "stone")], z_piece(10, 10, "stone"), [
        prop("table-set", "TableSet", -1.6, 0.8, 0, 0), prop("bench", "Bench", 3.4, -2.5, BENCH, 270),
        prop("plant", "Plant", 4.0, 3.8, PLANT), prop("lamp", "Lamp", -4.3, -4.0, LAMP),
        npc_spot("NPCSpot-A", 3.2, 1.4, 270), npc_spot("NPCSpot-B", -3.6, 3.4, 135)])
    c["garden"] = chunk("Garden", [floor_piece("Floor", (0, 0), (10, 9), "grass")], z_piece(10, 9, "grass"), [
        prop("fountain", "Fountain", 2.4, 0.6, FOUNTAIN), prop("bench", "Bench", -3.6, 0.2, BENCH, 90),
        prop("plant", "Plant-A", -4.2, 3.6, PLANT), prop("plant", "Plant-B", 4.2, -3.6, PLANT),
        prop("plant", "Plant-C", -4.2, -3.6, PLANT), npc_spot("NPCSpot", -3.0, -1.8, 45)], fade=True)
    c["spinner-wood"] = chunk("Spinner-Wood", [floor_piece("Floor", (0, 0), (9, 10), "wood")], z_piece(9, 10, "wood"), [
        spinner("Spinner", 0, 0.5, 6.4, 75), prop("plant", "Plant-A", -3.7, 4.2, PLANT),
        prop("plant", "Plant-B", 3.7, -4.2, PLANT)])
    c["sliders-stone"] = chunk("Sliders-Stone", [floor_piece("Floor", (0, 0), (8, 12), "stone")], z_piece(8, 12, "stone"), [
        slider("Slider-A", -2.0, -1.8, (3.4, 1.3, 0.6), (4.0, 0, 0), 1.2, 0.6, 1.2),
        slider("Slider-B", 2.0, 2.4, (3.4, 1.3, 0.6), (-4.0, 0, 0), 1.0, 0.8, 1.0, "red"),
        prop("lamp", "Lamp-A", -3.5, 5.2, LAMP), prop("lamp", "Lamp-B", 3.5, -5.2, LAMP)])

    # Three ways across; each time the chunk is made only one of the bridges is there.
    bridges = []
    for i, x in enumerate((-3.0, 0.0, 3.0)):
        bridges.append(connection("Top", "Out", x, 5.0, parent_path="Exits", align=False, extra_children=[
            floor_piece("Bridge", (0, -2.5), (2.2, 5.0), "wood")]))
        bridges[-1]["name"] = "Connection-Top-Out-%d" % i
        # The connection names its own finish objects by path.
        comp = bridges[-1]["components"][0]
        for key in ("FinishMark", "FinishMarkAnchor", "FinishMarkCircle"):
            comp[key]["ref"] = comp[key]["ref"].replace("Connection-Top-Out/", "Connection-Top-Out-%d/" % i)
        # floor_piece measures from the floor top; inside the connection it sits at the connection's height.
        bridges[-1]["children"][-1]["position"][1] = -SLAB / 2
    c["bridges-variants"] = chunk("Bridges-Variants", [floor_piece("Floor", (0, -3), (10, 6), "planks")],
        [connection("Bottom", "In", 0, -6, align=False),
         obj("Exits", components=[{"type": "ChunkConnectionVariants"}], children=bridges)], [
        prop("crate", "Crate-A", -1.5, -1.4, CRATE, 12), prop("crate", "Crate-B", 1.5, -1.4, CRATE, -8),
        npc_spot("NPCSpot", -4.0, -4.5, 45)])

    # -- along X: walked either way --
    c["straight-x-grass"] = chunk("Straight-X-Grass", [floor_piece("Floor", (0, 0), (10, 8), "grass")], x_piece(10), [
        prop("plant", "Plant-A", -3.0, 3.2, PLANT), prop("plant", "Plant-B", 3.0, -3.2, PLANT),
        prop("bench", "Bench", 0.5, 3.1, BENCH, 180), npc_spot("NPCSpot", -1.5, -2.8, 0)])
    c["bridge-x"] = chunk("Bridge-X", [
        floor_piece("Floor", (-4.0, 0), (3, 8), "stone"),
        floor_piece("Floor-Plank", (0, 0), (5, 2), "planks"),
        floor_piece("Floor-Exit", (4.0, 0), (3, 8), "stone")],
        [connection("Left", "InOut", -5.5, 0, align=False), connection("Right", "InOut", 5.5, 0, align=False)], [
        prop("lamp", "Lamp-A", -4.2, 3.2, LAMP), prop("lamp", "Lamp-B", 4.2, -3.2, LAMP)])
    c["barrels-x"] = chunk("Barrels-X", [floor_piece("Floor", (0, 0), (11, 8), "wood")], x_piece(11), [
        prop("barrel", "Barrel-A", -2.2, 1.0, BARREL), prop("barrel", "Barrel-B", -2.0, 2.1, BARREL),
        prop("barrel", "Barrel-C", 1.2, -1.3, BARREL), prop("crate", "Crate-A", 1.6, -2.5, CRATE, 14),
        prop("barrel", "Barrel-D", 3.6, 1.6, BARREL), npc_spot("NPCSpot", -4.2, -3.0, 30)])
    c["spinner-x"] = chunk("Spinner-X", [floor_piece("Floor", (0, 0), (10, 9), "planks")], x_piece(10), [
        spinner("Spinner", 0, 0, 6.0, -80, "orange"), prop("plant", "Plant-A", -4.2, 3.6, PLANT),
        prop("plant", "Plant-B", 4.2, -3.6, PLANT)])
    c["slider-x"] = chunk("Slider-X", [floor_piece("Floor", (0, 0), (10, 8), "stone")], x_piece(10), [
        slider("Slider", 0, -2.0, (0.6, 1.3, 3.6), (0, 0, 4.0), 1.1, 0.7, 1.1),
        prop("lamp", "Lamp-A", -4.3, 3.3, LAMP), prop("lamp", "Lamp-B", 4.3, 3.3, LAMP)])

    # -- corners --
    c["corner-bottom-right"] = chunk("Corner-Bottom-Right", [floor_piece("Floor", (0, 0), (9, 9), "wood")],
        [connection("Bottom", "In", 0, -4.5), connection("Right", "Out", 4.5, 0)], [
        prop("plant", "Plant", -3.5, 3.5, PLANT), prop("bench", "Bench", -1.0, 3.6, BENCH, 180),
        npc_spot("NPCSpot", -3.2, 0.5, 90)])
    c["corner-bottom-left"] = chunk("Corner-Bottom-Left", [floor_piece("Floor", (0, 0), (9, 9), "stone")],
        [connection("Bottom", "In", 0, -4.5), connection("Left", "Out", -4.5, 0)], [
        prop("lamp", "Lamp", 3.6, 3.6, LAMP), prop("crate", "Crate-A", 3.2, 1.2, CRATE, 8),
        prop("crate", "Crate-B", 1.8, 3.4, CRATE, -20), npc_spot("NPCSpot", 3.4, -2.0, 270)])
    c["corner-left-top"] = chunk("Corner-Left-Top", [floor_piece("Floor", (0, 0), (9, 9), "grass")],
        [connection("Left", "In", -4.5, 0), connection("Top", "Out", 0, 4.5)], [
        prop("fountain", "Fountain", 2.3, -2.3, FOUNTAIN), prop("plant", "Plant", -3.6, -3.6, PLANT),
        npc_spot("NPCSpot", 3.4, 2.2, 225)], fade=True)
    c["corner-right-top"] = chunk("Corner-Right-Top", [floor_piece("Floor", (0, 0), (9, 9), "planks")],
        [connection("Right", "In", 4.5, 0), connection("Top", "Out", 0, 4.5)], [
        prop("barrel", "Barrel", -3.4, -3.0, BARREL), prop("crate", "Crate", -2.2, -3.5, CRATE, 18),
        prop("plant", "Plant", 3.6, -3.6, PLANT), npc_spot("NPCSpot", -3.2, 2.4, 135)])
    return c


# ---- levels -------------------------------------------------------------------------------------------

def connections_of(template):
    """(side, type, x, z) of the template's connections in hierarchy order, the first variant for groups."""
    out = []
    for child in template["children"]:
        for comp in child.get("components", []):
            if comp["type"] == "ChunkConnection":
                out.append((comp["Side"], comp["Type"], child["position"][0], child["position"][2]))
            if comp["type"] == "ChunkConnectionVariants":
                first = child["children"][0]
                c = first["components"][0]
                out.append((c["Side"], c["Type"], first["position"][0], first["position"][2]))
    return out


LEVEL_CHUNKS = 9  # chunks per generated level at most

OPPOSITE = {"Left": "Right", "Right": "Left", "Top": "Bottom", "Bottom": "Top"}


def chain(library_chunks, names):
    """Places the chunks one after the other the way the level snaps them: each entry 0.8 beyond the
    previous exit, on the exit's side."""
    placed = []
    exit_world = None
    exit_side = None
    for i, name in enumerate(names):
        conns = connections_of(library_chunks[name])
        if exit_world is None:
            entry = next(c for c in conns if c[1] in ("In", "InOut"))
            origin = (0.0, 0.0)
        else:
            entry = next(c for c in conns if c[0] == OPPOSITE[exit_side] and c[1] in ("In", "InOut"))
            h, v = OUTWARD[exit_side]
            target = (exit_world[0] + h * GAP, exit_world[1] + v * GAP)
            origin = (target[0] - entry[2], target[1] - entry[3])
        out = next(c for c in conns if c is not entry and c[1] in ("Out", "InOut") and c[0] != entry[0])
        exit_world = (origin[0] + out[2], origin[1] + out[3])
        exit_side = out[0]
        placed.append((name, origin, entry))
    return placed


LEVELS = [
    ("level-01", ["straight-wood", "garden", "straight-stone", "straight-wood"]),
    ("level-02", ["straight-wood", "corner-bottom-right", "straight-x-grass", "corner-left-top", "table-plaza"]),
    ("level-03", ["straight-stone", "crates-planks", "corner-bottom-left", "barrels-x", "corner-right-top",
                  "garden"]),
    ("level-04", ["straight-wood", "bridge-narrow", "corner-bottom-right", "bridge-x", "corner-left-top",
                  "stepping-stones", "table-plaza"]),
    ("level-05", ["straight-wood", "spinner-wood", "corner-bottom-left", "straight-x-grass", "corner-right-top",
                  "crates-planks", "straight-stone"]),
    ("level-06", ["garden", "sliders-stone", "bridges-variants", "corner-bottom-right", "slider-x",
                  "corner-left-top", "bridge-narrow", "straight-wood"]),
    ("level-07", ["straight-wood", "stepping-stones", "corner-bottom-left", "spinner-x", "barrels-x",
                  "corner-right-top", "sliders-stone", "bridges-variants", "table-plaza"]),
    ("level-08", ["crates-planks", "spinner-wood", "corner-bottom-right", "bridge-x", "slider-x", "corner-left-top",
                  "stepping-stones", "sliders-stone", "corner-bottom-left", "spinner-x", "corner-right-top",
                  "bridge-narrow"]),
]


def write_levels(library_chunks):
    for level_name, names in LEVELS:
        placed = chain(library_chunks, names)
        children = []
        for i, (name, origin, entry) in enumerate(placed):
            children.append(instance("chunks/%s.json" % name, "Chunk-%02d" % (i + 1), (origin[0], CHUNK_Y, origin[1])))
        first_entry = "Connection-%s-%s" % (placed[0][2][0], placed[0][2][1])
        title = "Level-" + level_name.split("-")[1]
        write_json("levels/%s.json" % level_name, obj(
            title, components=[{"type": "Level", "PlayerSpawnAnchor": {"ref": "Chunk-01/" + first_entry},
                                "ChunkYPosition": CHUNK_Y}], children=children))
    # The generator's library: every chunk of the library, each level at most LEVEL_CHUNKS long.
    write_json("levels/generator.json", obj("LevelGenerator", components=[{
        "type": "ProceduralLevelsGenerator",
        "ChunksPrefabs": ["chunks/%s.json" % name for name in sorted(library_chunks)],
        "LevelChunksAmount": LEVEL_CHUNKS}]))
    write_json("levels/procedural-level.json", obj(
        "ProceduralLevel", components=[{"type": "Level", "PlayerSpawnAnchor": None, "ChunkYPosition": CHUNK_Y}]))


# ---- the level viewer scene ---------------------------------------------------------------------------

WATER_CELL = 40.0   # world units of one water tile


def rgb(hex_colour):
    return [int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]


def deep_tint():
    """The sea material's _DeepTint: the deep colour of a sea is its colour times this, for the troughs and
    for the fog and sky. The four seas' own deep colours, averaged."""
    ratios = [[dc / max(lc, 1e-3) for lc, dc in zip(rgb(light), rgb(deep))] for light, deep in SEA_COLOURS.values()]
    return [round(sum(r[i] for r in ratios) / len(ratios), 3) for i in range(3)] + [1]


def breathing(name, speed, tint=None):
    """A sea that slowly breathes from its light colour a little towards its deep one."""
    light, deep = SEA_COLOURS[name]
    c = {"Type": "Gradient", "Gradient": {"mode": "Blend", "colors": [[light, 0], [meshes.mix(light, deep, 0.22), 1]]},
         "GradientSpeed": speed}
    if tint:
        c["HasCustomLightColor"] = True
        c["CustomLightColor"] = tint
    return c


SEA = [
    {"Type": "Color", "Color": SEA_COLOURS["turquoise"][0]},   # the first levels
    breathing("lagoon", 0.08),
    breathing("evening", 0.06, "#FFD6B0"),                      # a warm evening light over a blue sea
    breathing("mint", 0.1, "#F6FFF4"),
]


def water(tile_count=9):
    tiles = []
    for i in range(tile_count):
        tiles.append(obj("Tile-%d" % i, components=[{"type": "WaterTile"}], children=[
            obj("Surface", position=(WATER_CELL / 2, -SURFACE_DROP, WATER_CELL / 2), components=[
                {"type": "MeshFilter", "Mesh": {"shape": "Water", "size": [WATER_CELL, WATER_CELL], "cells": 20}},
                {"type": "MeshRenderer", "Materials": [material("sea")], "CastShadows": False}])]))
    return obj("Water", position=(0, WATER_Y, 0), components=[{
        "type": "WaterController",
        "WaterMaterial": material("sea"),
        "Colors": SEA,
        "FirstColorLevels": 2,
        "Light": {"ref": "Sun"},
        "Environment": {"ref": "Environment"},
        "Tiles": [{"ref": "Water/Tile-%d" % i} for i in range(tile_count)],
    }], children=[obj("Grid", position=(0, -WATER_Y, 0), components=[
        {"type": "GridLayout", "CellSize": [WATER_CELL, WATER_CELL, 1], "CellSwizzle": "XZY"}])] + tiles)


def write_viewer_scene():
    # The game's camera with its image effects, as in the game scene.
    camera = {"name": "Camera", "tag": "MainCamera", "position": r3((0, 33.4, -20)), "rotation": [42, 0, 0],
              "components": [
        {"type": "Camera", "FieldOfView": 32, "NearClipPlane": 1, "FarClipPlane": 200, "BackgroundColor": "#0E7C86"},
        {"type": "DrunkEffect", "FadeFactorPerLevel": {"keys": [[0, 0.7, 0, 0.03], [10, 1, 0.03, 0]]}},
        {"type": "ColorInvertEffect", "enabled": False},
        {"type": "GrayscaleEffect", "enabled": False},
        {"type": "CircleWipeEffect"},
        {"type": "ColorEnhanceEffect"},
        {"type": "FxaaEffect"},
        {"type": "PostProcessLayer"},
        {"type": "TweenAnimation", "AnimationType": "ShakeRotation", "EndValue": [1.6, 1.6, 0.8], "Duration": 0.35,
         "Vibrato": 24, "Autoplay": False},
        {"type": "CameraController", "FollowTarget": {"ref": "Player"}, "FollowSmoothRotation": 30,
         "FollowLookAtForwardDistance": 3,
         # Where a death or the finish holds the camera's turn: pitched down onto the player, as in play.
         "DefaultFollowParams": {"CameraFollowPositionOffset": [0, 21, -20], "CameraFollowRotation": [42, 0, 0]},
         # The customization screen: close in front of the player, who turns to face the camera.
         "CustomizationFollowParams": {"CameraFollowPositionOffset": [0, 3, -9], "CameraFollowRotation": [12, 0, 0]},
         "DeathColorInvertEffect": {"ref": "Camera"},
         "DeathGrayscaleEffect": {"ref": "Camera"},
         "DeathGrayscaleBlinkInfo": {"Color": "#FFFFFF", "InTime": 0.1, "OutTime": 0.35, "MaxAlpha": 0.8,
                                     "FadedTime": 0.05},
         "DeathGrayscaleBlinkDelay": 0.45, "DeathGrayscaleFade": 1,
         "DeathColorInvertEffectSettings": {"IsEnabled": True, "Delay": 0, "In": {"Ease": "OutQuad", "Time": 0.08},
                                            "Out": {"Ease": "InQuad", "Time": 0.25}, "IdleDuration": 0.05,
                                            "InvertValue": 0.8},
         "DeathShakeDelay": 0, "CompletedDelay": 0.2, "ScreenTransitionMin": 0, "ScreenTransitionMax": 1,
         "ScreenTransitionInTime": 0.6, "ScreenTransitionInEase": "InQuad", "ScreenTransitionOutTime": 0.8,
         "ScreenTransitionOutEase": "OutQuad", "ScreenTransitionZoomOffset": -6, "ScreenTransitionZoomTime": 1.0,
         "ScreenTransitionZoomEase": "OutCubic"}]}
    write_json("scenes/levels.json", {"name": "Levels", "objects": [
        obj("Environment", components=[{
            "type": "RenderSettings", "AmbientSkyColor": "#6A84A3", "AmbientGroundColor": "#4A5860",
            "Fog": True, "FogColor": "#0E7C86", "FogMode": "Linear", "FogStartDistance": 40,
            "FogEndDistance": 110}]),
        obj("Sun", rotation=(50, 135, 0), components=[{
            "type": "Light", "Color": "#FFF1D6", "Intensity": 0.8, "Shadows": "Soft", "ShadowStrength": 0.65}]),
        water(),
        obj("LevelViewer", components=[{
            "type": "LevelViewer",
            "LevelsPrefabs": ["levels/%s.json" % name for name, _ in LEVELS],
            "ProceduralLevelPrefab": "levels/procedural-level.json",
            "ProceduralLevels": "levels/procedural.json",
            "UseMovableObstacles": True,
            "LevelNumber": 0}]),
        # The player stands on the floor tops; the autopilot plays him through the joystick as a thumb would.
        instance("characters/player.json", "Player", (0, CHUNK_Y + FLOOR_TOP, 0)),
        obj("PlayerHost", components=[{"type": "PlayerHost"}]),
        obj("SoberMode", components=[{"type": "SoberMode"}]),
        obj("Autopilot", components=[{"type": "Autopilot", "Skill": 1, "Joystick": {"ref": "Joystick"}}]),
        joystick(),
        camera,
    ]})


def joystick():
    # The floating on-screen joystick the player is steered with, as in the sandbox.
    handle = obj("Handle", components=[
        {"type": "OverlaySprite", "Texture": "Disc", "Color": "#FFFFFFE6", "Size": [140, 140], "Order": 1}])
    base = obj("Base", components=[
        {"type": "OverlaySprite", "Texture": "Ring", "Color": "#FFFFFFB4", "Size": [300, 300]}], children=[handle])
    return obj("Joystick", components=[{
        "type": "Joystick", "DeadZone": 0.1, "Base": {"ref": "Joystick/Base"},
        "Handle": {"ref": "Joystick/Base/Handle"}}], children=[base])


def main():
    write_materials()
    write_arrow_png()
    write_props()
    write_finish_mark()
    chunks = library()
    for name, template in chunks.items():
        write_json("chunks/%s.json" % name, template)
    write_levels(chunks)
    write_viewer_scene()
    write_floor_meshes()


if __name__ == "__main__":
    main()
