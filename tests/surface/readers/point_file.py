# Reads a tab-separated point file with numpy and writes, into the report, the row and column
# counts, then one line per row (x y z).
import sys

import numpy

report, path = sys.argv[1], sys.argv[2]
points = numpy.loadtxt(path, delimiter="\t", ndmin=2)
with open(report, "w") as out:
    out.write(f"{points.shape[0]} {points.shape[1]}\n")
    for p in points:
        out.write(" ".join(repr(float(v)) for v in p) + "\n")
