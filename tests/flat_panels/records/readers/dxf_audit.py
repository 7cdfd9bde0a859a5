# Audits a DXF file with ezdxf and writes, into the report, the number of audit errors and their
# messages, then one line per entity of the model space: its kind, its layer, whether it is closed
# (polylines) and its points "x,y" separated by ";" (vertices, positions, insertion points).
# Exits with 77 when ezdxf is not installed.
import sys

try:
    import ezdxf
except ImportError:
    sys.stderr.write("the python3 module ezdxf is not installed\n")
    sys.exit(77)

report, path = sys.argv[1], sys.argv[2]
doc = ezdxf.readfile(path)
auditor = doc.audit()
with open(report, "w", encoding="utf-8") as out:
    out.write(f"errors {len(auditor.errors)}\n")
    for error in auditor.errors:
        out.write(f"error {error.message}\n")
    for e in doc.modelspace():
        kind = e.dxftype()
        closed = 0
        points = []
        if kind == "POLYLINE":
            closed = 1 if e.is_closed else 0
            points = [v.dxf.location for v in e.vertices]
        elif kind == "LWPOLYLINE":
            closed = 1 if e.closed else 0
            points = [p[:2] for p in e.get_points()]
        elif kind in ("POINT",):
            points = [e.dxf.location]
        elif kind in ("INSERT", "TEXT", "CIRCLE", "ARC"):
            points = [e.dxf.insert if kind in ("INSERT", "TEXT") else e.dxf.center]
        elif kind == "LINE":
            points = [e.dxf.start, e.dxf.end]
        text = ";".join(f"{p[0]!r},{p[1]!r}" for p in points)
        out.write(f"{kind}\t{e.dxf.layer}\t{closed}\t{text}\n")
