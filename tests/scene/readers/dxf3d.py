# Reads a DXF file of 3D polylines with ezdxf and writes, into the report, the polyline count,
# then per polyline its vertex count followed by one line per vertex (x y z).
import sys

import ezdxf

report, path = sys.argv[1], sys.argv[2]
doc = ezdxf.readfile(path)
polylines = doc.modelspace().query("POLYLINE")
with open(report, "w") as out:
    out.write(f"{len(polylines)}\n")
    for p in polylines:
        points = list(p.points())
        out.write(f"{len(points)}\n")
        for v in points:
            out.write(f"{v[0]!r} {v[1]!r} {v[2]!r}\n")
