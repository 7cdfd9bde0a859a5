# Opens a workbook with openpyxl and writes, into the report, one line per sheet: "sheet" and its
# name, then one line per cell that holds a value: its address, a tab and the value's repr.
# Exits with 77 when openpyxl is not installed.
import sys

try:
    import openpyxl
except ImportError:
    sys.stderr.write("the python3 module openpyxl is not installed\n")
    sys.exit(77)

report, path = sys.argv[1], sys.argv[2]
workbook = openpyxl.load_workbook(path)
with open(report, "w", encoding="utf-8") as out:
    for sheet in workbook.worksheets:
        out.write(f"sheet {sheet.title}\n")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    out.write(f"{cell.coordinate}\t{cell.value!r}\n")
