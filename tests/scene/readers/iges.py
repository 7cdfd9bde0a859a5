# Reads an IGES file with gmsh (through OpenCASCADE) and writes, into the report, the count of the
# curves read, then per curve its two end points (x y z each, in millimetres, OpenCASCADE's unit),
# sorted. OpenCASCADE cuts a degree-1 curve at its inner knots: one curve per segment. OpenCASCADE misreads a global section
# written one parameter per record (it takes the blanks that end each record into the next
# parameter), so the copy it reads has that section's parameters packed into full records, with
# the terminate record's count to match; the other sections are read as written.
import os
import sys
import tempfile

import gmsh

report, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    records = [r.decode("ascii") for r in f.read().split(b"\r\n") if r]
if any(len(r) != 80 for r in records):
    sys.exit("a record is not 80 columns")
glob = "".join(r[:72].rstrip() for r in records if r[72] == "G")
packed = [glob[i : i + 72] for i in range(0, len(glob), 72)]
out = []
for r in records:
    if r[72] == "G":
        continue
    if r[72] == "T":
        r = r[:8] + "G" + str(len(packed)).rjust(7) + r[16:]
    out.append(r)
    if r[72] == "S" and int(r[73:]) == sum(1 for x in records if x[72] == "S"):
        out += [p.ljust(72) + "G" + str(i + 1).rjust(7) for i, p in enumerate(packed)]

gmsh.initialize(["-noenv"])
gmsh.option.setNumber("General.Terminal", 0)
with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "copy.igs")
    with open(copy, "w", newline="") as f:
        f.write("\r\n".join(out) + "\r\n")
    gmsh.model.occ.importShapes(copy)
gmsh.model.occ.synchronize()
curves = gmsh.model.getEntities(1)
ends = []
for dim, tag in curves:
    lo, hi = gmsh.model.getParametrizationBounds(dim, tag)
    a = gmsh.model.getValue(dim, tag, [lo[0]])
    b = gmsh.model.getValue(dim, tag, [hi[0]])
    ends.append((tuple(a), tuple(b)))
gmsh.finalize()
with open(report, "w") as out_file:
    out_file.write(f"{len(curves)}\n")
    for a, b in sorted(ends):
        out_file.write(" ".join(repr(v) for v in a + b) + "\n")
