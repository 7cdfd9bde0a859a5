# Reads a DXF file with ezdxf and writes, into the report, one line per block layout that holds
# entities: its name, a colon, and the sorted kinds of its entities.
import sys

import ezdxf

report, path = sys.argv[1], sys.argv[2]
doc = ezdxf.readfile(path)
with open(report, "w") as out:
    for block in doc.blocks:
        kinds = sorted(e.dxftype() for e in block)
        if kinds:
            out.write(f"{block.name}: {' '.join(kinds)}\n")
