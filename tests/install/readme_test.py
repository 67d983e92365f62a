#!/usr/bin/env python3
"""readme_test.py README SOURCE BUILD GROUP PROG

Follows the README's recipes of one group (the fenced blocks between
`<!-- recipes: GROUP -->` and `<!-- end recipes -->`) as written, with HOME
a fresh directory and CXXFLAGS=-Werror: a ```sh block runs in sh -e (one
that installs from the top of the tree, every other one in a fresh
directory holding PROG as prog.cpp and the files the README's
```<lang> file=<name> blocks give); a block that names prog must end by
printing what prog prints. Skipped (77) when BUILD is not the tree's
build/<GROUP>, the directory the recipes name."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
WANT = "refused .txt"


def blocks(text):
    """(group or None, info, body) of every fenced block, indentation of its
    fence removed."""
    group = None
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        m = re.match(r"<!-- recipes: (\S+) -->", line.strip())
        if m:
            group = m.group(1)
        elif line.strip() == "<!-- end recipes -->":
            group = None
        m = re.match(r"^(\s*)```(.*)$", line)
        if m:
            indent, info = len(m.group(1)), m.group(2).strip()
            body = []
            i += 1
            while not re.match(r"^\s*```\s*$", lines[i]):
                body.append(lines[i][indent:])
                i += 1
            yield group, info, "\n".join(body) + "\n"
        i += 1


def main():
    readme, src, build, group, prog = sys.argv[1:6]
    if os.path.realpath(build) != os.path.realpath(os.path.join(src, "build", group)):
        print("SKIPPED: the README's recipes use build/%s, this build is %s" % (group, build))
        return SKIP
    with open(readme) as f:
        found = list(blocks(f.read()))
    files = {}
    for _, info, body in found:
        m = re.search(r"\bfile=(\S+)", info)
        if m:
            files[m.group(1)] = body
    recipes = [body for g, info, body in found if g == group and info.split()[:1] == ["sh"]]
    if not recipes:
        print("FAILED: no recipes for %s in %s" % (group, readme))
        return 1
    failed = 0
    with tempfile.TemporaryDirectory(prefix="tessel-readme.") as tmp:
        env = dict(os.environ, HOME=tmp, CXXFLAGS="-Werror")
        for k in ("PKG_CONFIG_PATH", "CMAKE_PREFIX_PATH", "LD_LIBRARY_PATH"):
            env.pop(k, None)
        for n, body in enumerate(recipes):
            if "cmake --install" in body:
                cwd = src
            else:
                cwd = os.path.join(tmp, "project%d" % n)
                os.makedirs(cwd)
                shutil.copy(prog, os.path.join(cwd, "prog.cpp"))
                for name, text in files.items():
                    with open(os.path.join(cwd, name), "w") as f:
                        f.write(text)
            r = subprocess.run(["sh", "-e", "-c", body], cwd=cwd, env=env,
                               capture_output=True, text=True)
            out = r.stdout.rstrip("\n").split("\n")
            if r.returncode != 0:
                failed += 1
                print("FAILED (exit %d):\n%s%s%s" % (r.returncode, body, r.stdout, r.stderr))
            elif re.search(r"\bprog\b", body) and out[-1] != WANT:
                failed += 1
                print("FAILED: printed %r, not %r:\n%s%s" % (out[-1], WANT, body, r.stderr))
    print("%d recipe(s), %d failed" % (len(recipes), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
