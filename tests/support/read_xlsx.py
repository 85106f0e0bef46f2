#!/usr/bin/env python3
"""Prints what a spreadsheet reader that is not ours finds in an .xlsx file:
one line per sheet, per column width and per cell, tab-separated:
  sheet <name>
  width <column letter> <width in whole characters>
  cell <coordinate> <python type> <value> <number format>
"""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet\t" + sheet.title)
    for letter, dim in sorted(sheet.column_dimensions.items()):
        if dim.customWidth:
            # The file holds the width with the cell padding added.
            print("width\t%s\t%d" % (letter, int(dim.width)))
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value.isoformat(" ") if hasattr(cell.value, "isoformat") else str(cell.value)
            print("cell\t%s\t%s\t%s\t%s" % (cell.coordinate, type(cell.value).__name__, value, cell.number_format))
