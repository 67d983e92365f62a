#!/usr/bin/env python3
"""The string classes' static data must have unique binding (one instance
per process): readelf shows it as UNIQUE, or as "<OS specific>: 10" in a
library without the GNU OS/ABI mark."""
import subprocess
import sys

WANT = {}
for prefix, char_size in (("_ZNSs", 1), ("_ZNSbIwSt11char_traitsIwESaIwEE", 4)):
    WANT[prefix + "4_Rep20_S_empty_rep_storageE"] = 32
    WANT[prefix + "4_Rep11_S_max_sizeE"] = 8
    WANT[prefix + "4_Rep11_S_terminalE"] = char_size
    WANT[prefix + "4nposE"] = 8
for char in "cw":
    WANT["_ZNSt7__cxx1112basic_stringI%sSt11char_traitsI%sESaI%sEE4nposE" % (char, char, char)] = 8

out = subprocess.run(["readelf", "--dyn-syms", "-W", sys.argv[1]], check=True,
                     capture_output=True, text=True).stdout
seen = {}
for line in out.splitlines():
    line = line.replace("<OS specific>: 10", "UNIQUE")
    f = line.split()
    if len(f) >= 8 and f[7].split("@")[0] in WANT:
        seen[f[7].split("@")[0]] = (f[3], f[4], int(f[2], 0))
bad = 0
for name, size in sorted(WANT.items()):
    got = seen.get(name)
    if got != ("OBJECT", "UNIQUE", size):
        print("%s: want OBJECT UNIQUE %d, got %s" % (name, size, got))
        bad += 1
print("%d objects checked, %d wrong" % (len(WANT), bad))
sys.exit(1 if bad else 0)
