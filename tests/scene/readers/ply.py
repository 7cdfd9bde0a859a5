# Reads a PLY file with meshio and with "assimp info", and writes, into the report, the vertex and
# face counts meshio found, then those assimp reports. meshio knows no edge element, so the empty
# one ("element edge 0" and its two properties) is left out of the copy it reads.
import os
import re
import subprocess
import sys
import tempfile

import meshio

report, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    lines = f.read().split(b"\r\n")
edge = lines.index(b"element edge 0")
kept = lines[:edge] + lines[edge + 3 :]
with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "mesh.ply")
    with open(copy, "wb") as f:
        f.write(b"\n".join(kept))
    mesh = meshio.read(copy, file_format="ply")
faces = sum(len(c.data) for c in mesh.cells)
info = subprocess.run(["assimp", "info", path], capture_output=True, text=True, check=True).stdout
vertices = re.search(r"Vertices:\s*(\d+)", info)
assimp_faces = re.search(r"Faces:\s*(\d+)", info)
if vertices is None or assimp_faces is None:
    sys.exit("assimp info gave no counts:\n" + info)
with open(report, "w") as out:
    out.write(f"{len(mesh.points)} {faces}\n")
    out.write(f"{vertices.group(1)} {assimp_faces.group(1)}\n")
