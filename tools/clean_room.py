#!/usr/bin/env python3
"""Checks that a build tree uses no C++ runtime but ours.

- every ELF file under the build directory has no NEEDED entry naming
  another C++ runtime;
- every C++ compile command in compile_commands.json carries -nostdinc++.
"""
import argparse
import json
import os
import re
import subprocess
import sys

FOREIGN = re.compile(r"libstdc\+\+|libc\+\+|libc\+\+abi|libsupc\+\+|libcxxrt")


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--readelf", default="readelf")
    a = ap.parse_args()
    bad = []
    paths = []
    for root, dirs, files in os.walk(a.build):
        for name in files:
            path = os.path.join(root, name)
            if os.path.islink(path) or not is_elf(path) or name.endswith(".o"):
                continue
            paths.append(path)
    elves = len(paths)
    # Many files to each readelf, which heads each one's output with
    # "File: <path>": a process per file costs more than the reading.
    for i in range(0, len(paths), 200):
        out = subprocess.run([a.readelf, "-d", "-W"] + paths[i:i + 200], capture_output=True,
                             text=True).stdout
        path = paths[i]
        for line in out.splitlines():
            if line.startswith("File: "):
                path = line[len("File: "):]
            elif "(NEEDED)" in line and FOREIGN.search(line):
                bad.append("%s: %s" % (path, line.strip()))
    cc = os.path.join(a.build, "compile_commands.json")
    try:
        with open(cc) as f:
            commands = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit("%s: %s (configure with CMAKE_EXPORT_COMPILE_COMMANDS)" % (cc, e))
    cxx = 0
    for c in commands:
        src = c.get("file", "")
        cmd = c.get("command") or " ".join(c.get("arguments", []))
        if src.endswith((".c", ".S", ".s")):
            continue
        cxx += 1
        if "-nostdinc++" not in cmd.split():
            bad.append("compiled without -nostdinc++: %s" % src)
    for b in bad:
        print(b)
    print("%d ELF files, %d C++ compile commands, %d problem(s)" % (elves, cxx, len(bad)))
    return 1 if bad or not elves or not cxx else 0


if __name__ == "__main__":
    sys.exit(main())
