# Reads a finite-element triangle file with meshio's Tecplot reader and writes, into the report,
# the point count and the triangle count, then one line per point (x y z) and one per triangle
# (0-based node indices). The reader stops at the first empty line, so the file's empty second
# line is left out of the copy it reads; nothing else is changed.
import os
import sys
import tempfile

import meshio

report, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    data = f.read()
lines = data.split(b"\r\n")
if lines[-1] != b"" or any(b"\n" in line for line in lines):
    sys.exit("the lines do not all end with CR LF")
kept = [line for i, line in enumerate(lines[:-1]) if not (i == 1 and line == b"")]
with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "mesh.dat")
    with open(copy, "wb") as f:
        f.write(b"\n".join(kept) + b"\n")
    mesh = meshio.read(copy, file_format="tecplot")
triangles = [c.data for c in mesh.cells if c.type == "triangle"]
with open(report, "w") as out:
    out.write(f"{len(mesh.points)} {sum(len(t) for t in triangles)}\n")
    for p in mesh.points:
        out.write(f"{p[0]!r} {p[1]!r} {p[2]!r}\n")
    for block in triangles:
        for t in block:
            out.write(" ".join(str(int(i)) for i in t) + "\n")
