#!/usr/bin/python3
# python-stdnum judges form1099's identification-number rules: thousands of numbers (every SSN
# area with the edges of the groups and serials, random ones, every EIN prefix) go to COMMAND,
# which prints for each "number<TAB>kind<TAB>problem" (problem empty when it may be valid), and
# each verdict must be stdnum's: stdnum.us.ssn for an SSN, .itin and .atin for a 9XX number by
# its group, .ein for an EIN. The one exception: Debian's stdnum 1.18 refuses the ITIN groups
# 50-65, which the IRS issues; there the IRS ranges judge, and nowhere else may the two differ.
#   tin_judge.py COMMAND [ARGUMENT...]
import random
import subprocess
import sys

from stdnum.us import atin, ein, itin, ssn

IRS_ITIN_GROUPS = set(range(50, 66)) | set(range(70, 89)) | set(range(90, 93)) | set(range(94, 100))
ATIN_GROUP = 93


def numbers():
    edges = [0, 1, 9, 10, 49, 50, 51, 64, 65, 66, 69, 70, 71, 87, 88, 89, 90, 91, 92, 93, 94, 95, 98, 99]
    serials = ["0000", "0001", "1120", "5462", "9999"]
    out = []
    for area in range(1000):
        for group in edges:
            for serial in serials:
                out.append("%03d-%02d-%s" % (area, group, serial))
    rng = random.Random(1099)
    for _ in range(20000):
        out.append("%03d-%02d-%04d" % (rng.randrange(1000), rng.randrange(100), rng.randrange(10000)))
    for area in range(900, 1000):
        for group in range(100):
            out.append("%03d-%02d-%04d" % (area, group, rng.randrange(10000)))
    out += ["078-05-1120", "219-09-9999", "457-55-5462", "078-05-1121", "219-09-9998", "457-55-5463"]
    for prefix in range(100):
        for rest in ["0000000", "0000001", "1234567", "9999999"] + ["%07d" % rng.randrange(10**7) for _ in range(5)]:
            out.append("%02d-%s" % (prefix, rest))
    return out


def judged(number):
    """The kind and validity stdnum gives, and whether this is the one exception."""
    if len(number) == 10:
        return "EIN", ein.is_valid(number), False
    area, group = number[:3], int(number[4:6])
    if area[0] != "9":
        return "SSN", ssn.is_valid(number), False
    if ssn.is_valid(number):
        raise SystemExit("stdnum takes %s as an SSN" % number)
    if group == ATIN_GROUP:
        return "ATIN", atin.is_valid(number), False
    valid = itin.is_valid(number)
    if 50 <= group <= 65 and not valid:
        return "ITIN", group in IRS_ITIN_GROUPS, True
    return "ITIN", valid, False


def verdict(valid):
    return "valid" if valid else "invalid"


def main():
    listed = numbers()
    run = subprocess.run(sys.argv[1:], input="\n".join(listed) + "\n", capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("%s exited %d: %s" % (sys.argv[1], run.returncode, run.stderr))
    lines = run.stdout.split("\n")[:-1]
    if len(lines) != len(listed):
        raise SystemExit("%d numbers, %d lines printed" % (len(listed), len(lines)))
    wrong = []
    exceptions = 0
    for number, line in zip(listed, lines):
        fields = line.split("\t")
        if len(fields) != 3 or fields[0] != number:
            raise SystemExit("for %s the line %r" % (number, line))
        kind, valid, exception = judged(number)
        exceptions += exception
        if fields[1] != kind or (fields[2] == "") != valid:
            said = "%s %s" % (fields[1], repr(fields[2]) if fields[2] else "valid")
            judge = "the IRS ranges" if exception else "stdnum"
            wrong.append("%s: said %s, %s %s %s" % (number, said, judge, kind, verdict(valid)))
    for w in wrong[:20]:
        print("disagree:", w)
    print("%d numbers judged, %d disagree; %d are ITIN groups 50-65, judged by the IRS ranges"
          % (len(listed), len(wrong), exceptions))
    return 1 if wrong else 0


sys.exit(main())
