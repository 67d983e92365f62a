#!/usr/bin/env python3
"""sized_delete_test.py LLVM-OBJDUMP LIB: every deleting destructor of the
library (a function whose name ends in D0Ev) that frees the object through
the global operator delete calls the sized one, operator delete(void*,
size_t), never the unsized operator delete(void*). The object is freed
last: earlier calls are members' destructors inlined before it (a string's
buffer, which std::allocator frees unsized)."""
import collections
import re
import subprocess
import sys

objdump, lib = sys.argv[1:3]
r = subprocess.run([objdump, "-d", "--no-show-raw-insn", lib], capture_output=True, text=True)
if r.returncode != 0:
    sys.exit("%s: %s" % (objdump, r.stderr.strip()))
frees = collections.defaultdict(list)
current = None
for line in r.stdout.splitlines():
    m = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
    if m:
        current = m.group(1)
        continue
    if current and current.endswith("D0Ev"):
        m = re.search(r"<(_ZdlPvm?)(@plt)?>", line)
        if m:
            frees[current].append(m.group(1))
unsized = sorted(f for f, c in frees.items() if c[-1] == "_ZdlPv")
sized = sorted(f for f, c in frees.items() if c[-1] == "_ZdlPvm")
for f in unsized:
    print("unsized operator delete in %s" % f)
print("%d deleting destructors free sized, %d unsized" % (len(sized), len(unsized)))
sys.exit(1 if unsized or not sized else 0)
