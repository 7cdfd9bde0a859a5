# Writes, with ezdxf, one small drawing per DXF version into the folder given, and their names into
# the report: a block PIECE (base point (1, 0): a line and a circle) placed twice, a block UNUSED
# that nothing places, a line and a text on the accented layer "Calque é", a closed polyline with
# a bulge, and entities the readers do not take (a spline and a multi-line text; a solid in R12,
# which has neither). A layer "Кириллица" in a drawing of code page ANSI_1251 shows that code page.
# Exits with 77 when ezdxf is not installed.
import os
import sys

try:
    import ezdxf
except ImportError:
    sys.stderr.write("the python3 module ezdxf is not installed\n")
    sys.exit(77)

report, folder = sys.argv[1], sys.argv[2]
names = []
for version in ["R12", "R2000", "R2010", "R2018"]:
    doc = ezdxf.new(version)
    doc.layers.add("Calque é")
    piece = doc.blocks.new("PIECE", base_point=(1, 0))
    piece.add_line((1, 0), (3, 0))
    piece.add_circle((2, 1), 0.5)
    unused = doc.blocks.new("UNUSED")
    unused.add_line((100, 100), (101, 100))
    msp = doc.modelspace()
    msp.add_blockref("PIECE", (10, 0))
    msp.add_blockref("PIECE", (20, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
    msp.add_line((0, 0), (5, 0), dxfattribs={"layer": "Calque é", "color": 7})
    msp.add_text("Voile é", dxfattribs={"layer": "Calque é", "height": 0.5, "insert": (1, 2)})
    square = [(0, -4, 0), (4, -4, 0), (4, -8, 1), (0, -8, 0)]
    if version == "R12":
        msp.add_polyline2d([(x, y) for x, y, _ in square], close=True)
        polyline = msp.query("POLYLINE").first
        # The bulge of the segment from the third vertex: a half circle.
        list(polyline.vertices)[2].dxf.bulge = 1
        msp.add_solid([(30, 0), (31, 0), (30, 1)])
    else:
        msp.add_lwpolyline([(x, y, 0, 0, b) for x, y, b in square], format="xyseb", close=True)
        msp.add_spline([(0, 10), (1, 11), (2, 10), (3, 11)])
        msp.add_mtext("Note", dxfattribs={"insert": (0, 12)})
    name = os.path.join(folder, f"drawing_{version}.dxf")
    doc.saveas(name)
    names.append(name)

doc = ezdxf.new("R2000")
doc.encoding = "cp1251"
doc.layers.add("Кириллица")
doc.modelspace().add_line((0, 0), (1, 0), dxfattribs={"layer": "Кириллица"})
name = os.path.join(folder, "drawing_1251.dxf")
doc.saveas(name)
names.append(name)

with open(report, "w") as out:
    for name in names:
        out.write(name + "\n")
