# Writes, with ezdxf, a drawing whose blocks are placed inside one another, scaled, turned,
# mirrored by their extrusion and in arrays of rows and columns, beside arcs, circles and a bulged
# polyline whose own extrusion points down; then reports where ezdxf's own expansion places each
# line, arc and circle, seen from above.
# Report: the drawing's path, then one line per entity:
#   LINE x1 y1 x2 y2 | ARC cx cy sx sy ex ey (counter-clockwise from s to e) | CIRCLE cx cy r
# Exits with 77 when ezdxf is not installed.
import os
import sys

try:
    import ezdxf
    from ezdxf.disassemble import recursive_decompose
except ImportError:
    sys.stderr.write("the python3 module ezdxf is not installed\n")
    sys.exit(77)

report, folder = sys.argv[1], sys.argv[2]
down = {"extrusion": (0, 0, -1)}
doc = ezdxf.new("R2000")
part = doc.blocks.new("PART", base_point=(1, 0))
part.add_line((1, 0), (3, 0))
part.add_arc((2, 1), 0.5, 0, 90)
# In the frame of a downward extrusion X runs the other way: these lie right of the line.
part.add_circle((-2, 1), 0.25, dxfattribs=down)
part.add_arc((-3, 0.5), 0.4, 10, 100, dxfattribs=down)
cell = doc.blocks.new("CELL")
cell.add_line((0, 0), (1, 0))
cell.add_arc((0, 0), 1, 0, 45)
outer = doc.blocks.new("OUTER")
outer.add_blockref("PART", (0, 5), dxfattribs={"rotation": 30})
outer.add_blockref("CELL", (3, 3), dxfattribs={"rotation": 90}).grid(size=(2, 3), spacing=(4, 2))
# ezdxf 0.18 keeps an array's spacing when it scales the block that holds it (CAD programs scale
# the whole): the blocks holding arrays are placed at scale 1 here.
msp = doc.modelspace()
msp.add_blockref("PART", (10, 0))
msp.add_blockref("PART", (20, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
msp.add_blockref("PART", (-30, 0), dxfattribs=down)
msp.add_blockref("CELL", (0, 20), dxfattribs={"rotation": 30, "xscale": 1.5, "yscale": 1.5}).grid(
    size=(2, 3), spacing=(5, 7)
)
# A spacing of 0 puts the columns in one place.
msp.add_blockref("CELL", (0, 40)).grid(size=(2, 4), spacing=(3, 0))
msp.add_blockref("OUTER", (50, 50), dxfattribs={"rotation": -45})
msp.add_blockref("OUTER", (-80, 50), dxfattribs=down)
msp.add_arc((-5, -5), 2, 20, 160, dxfattribs=down)
msp.add_circle((-5, 5), 1, dxfattribs=down)
msp.add_lwpolyline(
    [(0, -10, 0, 0, 0.5), (4, -10, 0, 0, 0), (4, -14, 0, 0, 0)], format="xyseb", dxfattribs=down
)
name = os.path.join(folder, "placed.dxf")
doc.saveas(name)


def expanded(entities):
    for e in recursive_decompose(entities):
        if e.dxftype() == "LWPOLYLINE":
            yield from e.virtual_entities()
        else:
            yield e


def xy(v):
    return f"{v.x:.9g} {v.y:.9g}"


lines = [name]
for e in expanded(msp):
    kind = e.dxftype()
    if kind == "LINE":
        lines.append(f"LINE {xy(e.dxf.start)} {xy(e.dxf.end)}")
    elif kind == "ARC":
        start, end = e.start_point, e.end_point
        # Seen from above, an arc about a downward extrusion runs clockwise from its start.
        if e.dxf.extrusion.z < 0:
            start, end = end, start
        lines.append(f"ARC {xy(e.ocs().to_wcs(e.dxf.center))} {xy(start)} {xy(end)}")
    elif kind == "CIRCLE":
        lines.append(f"CIRCLE {xy(e.ocs().to_wcs(e.dxf.center))} {e.dxf.radius:.9g}")
    else:
        lines.append(f"OTHER {kind}")
with open(report, "w") as out:
    out.write("\n".join(lines) + "\n")
