#!/usr/bin/python3
# What beancount's own loader reads in a file, the balance checks included: a line per
# transaction (date, flag, payee, narration, its "number" metadata, then the account and the
# amount of each posting), fields joined by the byte 31; then "assets <sum of every posting
# to an Assets account>" and "errors <count>", and each error's message.
#   beancount_read.py FILE
import sys

from beancount import loader
from beancount.core import data

entries, errors, _ = loader.load_file(sys.argv[1])
assets = 0
for e in entries:
    if not isinstance(e, data.Transaction):
        continue
    fields = [str(e.date), e.flag, e.payee or "", e.narration or "", str(e.meta.get("number", ""))]
    for p in e.postings:
        fields += [p.account, str(p.units)]
        if p.account.startswith("Assets"):
            assets += p.units.number
    print("\x1f".join(fields))
print("assets", assets)
print("errors", len(errors))
for error in errors:
    print(error.message)
