#!/usr/bin/python3
# What Python's csv module reads in a file: each row's fields joined by the byte 31, then for
# each column named on the command line "sum <column> <total>", summed exactly (Decimal).
#   csv_read.py FILE [COLUMN...]
import csv
import decimal
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
for row in rows:
    print("\x1f".join(row))
header = rows[0] if rows else []
for column in sys.argv[2:]:
    k = header.index(column)
    total = sum((decimal.Decimal(row[k]) for row in rows[1:]), decimal.Decimal("0.00"))
    print("sum", column, total)
