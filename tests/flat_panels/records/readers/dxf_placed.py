# Reads DXF files with ezdxf, places every block reference of the model space with ezdxf's own
# expansion (nested ones included), and writes, into the report, for each file a line "file" and
# its name, then one line per placed entity: its kind, a tab, its layer, a tab and its points in
# world coordinates "x,y,z" separated by ";". Curves (lines, arcs, circles, ellipses, polylines)
# give their vertices or a flattening 0.0001 close to them; points, texts and polyface meshes give
# their positions, a text its insertion point. Exits with 77 when ezdxf is not installed.
import sys

try:
    import ezdxf
    from ezdxf import disassemble
except ImportError:
    sys.stderr.write("the python3 module ezdxf is not installed\n")
    sys.exit(77)


def points_of(e):
    kind = e.dxftype()
    if kind == "LINE":
        return [e.dxf.start, e.dxf.end]
    if kind == "POINT":
        return [e.dxf.location]
    if kind == "TEXT":
        return [e.ocs().to_wcs(e.dxf.insert)]
    if kind == "POLYLINE":
        if e.is_poly_face_mesh:
            return [v.dxf.location for v in e.vertices if v.is_poly_face_mesh_vertex]
        if e.is_3d_polyline:
            return [v.dxf.location for v in e.vertices]
        return list(e.points_in_wcs())
    if kind in ("ARC", "CIRCLE", "ELLIPSE"):
        return list(e.flattening(0.0001))
    raise ValueError(f"unexpected entity {kind}")


report, files = sys.argv[1], sys.argv[2:]
with open(report, "w", encoding="utf-8") as out:
    for name in files:
        doc = ezdxf.readfile(name)
        out.write(f"file {name}\n")
        for e in disassemble.recursive_decompose(doc.modelspace()):
            points = ";".join(f"{p[0]!r},{p[1]!r},{p[2]!r}" for p in points_of(e))
            out.write(f"{e.dxftype()}\t{e.dxf.layer}\t{points}\n")
