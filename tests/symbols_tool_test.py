#!/usr/bin/env python3
"""tools/symbols.py on copies of symbols/ against a built native library:
bad data is refused with its line, check sees binding changes, and the
lines `missing` and `fmt` write are the lines the data had."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(TOP, "tools", "symbols.py")
LIB = sys.argv[1]
sys.path.insert(0, os.path.dirname(TOOL))
import symbols  # noqa: E402
failures = 0


def run(root, *args):
    r = subprocess.run([sys.executable, TOOL] + list(args) + ["--root", root, "--arch", "x86_64"],
                       capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def expect(cond, what, detail=""):
    global failures
    if not cond:
        failures += 1
        print("FAIL: %s\n%s" % (what, detail))


def copy_data(tmp):
    root = os.path.join(tmp, "symbols")
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(os.path.join(TOP, "symbols"), root)
    return root


def edit(path, fn):
    with open(path) as f:
        lines = f.read().split("\n")
    with open(path, "w") as f:
        f.write("\n".join(fn(lines)))


def data_lines(root):
    out = {}
    for d, _, files in os.walk(root):
        for name in files:
            if name.endswith(".syms"):
                with open(os.path.join(d, name)) as f:
                    for line in f:
                        if line.strip() and not line.startswith("#"):
                            out[line.split()[3]] = line.rstrip("\n")
    return out


def bad_data(tmp):
    """Each bad line is refused, naming its file and line."""
    cases = [
        ("FUNC GLOBAL - foo", "no version on symbol"),
        ("FUNC GLOBAL - foo@@NOPE_1", "unknown version node NOPE_1"),
        ("FUNC STRONG - foo@@TESSEL_3.4", "malformed line"),
        ("OBJECT GLOBAL - foo@@TESSEL_3.4", "needs a size"),
        ("FUNC UNIQUE - foo@@TESSEL_3.4 const=1", "UNIQUE object needs"),
        ("OBJECT UNIQUE 8 foo@@TESSEL_3.4", "UNIQUE object needs"),
        ("OBJECT UNIQUE 8 foo@@TESSEL_3.4 const=1 var=0", "UNIQUE object needs"),
        ("OBJECT UNIQUE 32 foo@@TESSEL_3.4 const=1", "bad size"),
        ("OBJECT UNIQUE 8 foo@@TESSEL_3.4 var=1", "var= takes only 0"),
        ("OBJECT UNIQUE 1 foo@@TESSEL_3.4 const=0x100", "does not fit in 1 bytes"),
        ("OBJECT GLOBAL 8 foo@@TESSEL_3.4 const=1", "only on UNIQUE"),
        ("FUNC GLOBAL - foo@@TESSEL_3.4 unit=x", "unit= belongs"),
        ("FUNC GLOBAL - bar@TESSEL_3.4 unit=x", "unit= belongs"),
        ("FUNC GLOBAL - foo@@TESSEL_3.4 impl=bar", "impl= needs unit="),
        ("FUNC GLOBAL - foo@@TESSEL_3.4.1  foo", "duplicate foo@@TESSEL_3.4.1"),
    ]
    root = os.path.join(tmp, "small")
    os.makedirs(os.path.join(root, "common"), exist_ok=True)
    shutil.copy(os.path.join(TOP, "symbols", "nodes"), root)
    with open(os.path.join(root, "common", "aa.syms"), "w") as f:
        f.write("FUNC GLOBAL - foo@@TESSEL_3.4.1\n")
    for line, message in cases:
        path = os.path.join(root, "common", "zz.syms")
        with open(path, "w") as f:
            f.write("# fixture\n" + line + "\n")
        out = "\n".join(symbols.Data(root, "x86_64").errors)
        expect(message in out and "zz.syms:2" in out, "refuses %r" % line, out)
    edit(os.path.join(root, "nodes"), lambda ls: [l.replace("TESSEL_3.4.3 TESSEL_3.4.2",
                                                            "TESSEL_3.4.3 TESSEL_3.4.1") for l in ls])
    try:
        symbols.Data(root, "x86_64")
        out = "accepted"
    except SystemExit as e:
        out = str(e)
    expect("must follow its predecessor" in out, "refuses a broken chain", out)


def check_sees_bindings(tmp):
    """A unique object listed as global, a weak instance as global, and an
    old-layout line all fail the surface check."""
    root = copy_data(tmp)
    string = os.path.join(root, "common", "string.syms")

    def flip(lines):
        out = []
        for l in lines:
            f = l.split()
            if len(f) > 3 and f[3] in ("_ZNSs4nposE@@TESSEL_3.4", "_ZNKSs4sizeEv@@TESSEL_3.4"):
                l = l.replace("UNIQUE", "GLOBAL").replace(" const=0xffffffffffffffff", "")
                l = l.replace("WEAK  ", "GLOBAL")
            out.append(l)
        return out

    edit(string, flip)
    rc, out = run(root, "check", "--lib", LIB)
    expect(rc != 0 and "_ZNSs4nposE@@TESSEL_3.4: listed OBJECT GLOBAL 8, built OBJECT UNIQUE 8" in out
           and "_ZNKSs4sizeEv@@TESSEL_3.4: listed FUNC GLOBAL -, built FUNC WEAK -" in out
           and "2 difference(s)" in out, "check sees binding changes", out)
    root = copy_data(tmp)
    edit(string, lambda ls: [re.sub(r"^FUNC +WEAK +- (_ZNKSs4sizeEv@@TESSEL_3.4).*", r"FUNC - \1", l)
                             for l in ls])
    rc, out = run(root, "check", "--lib", LIB)
    expect(rc != 0 and "older three-column layout" in out, "check refuses the older layout", out)


def newest(root):
    """The last node of the library's chain."""
    with open(os.path.join(root, "nodes")) as f:
        nodes = [l.split()[0] for l in f if l.strip() and not l.startswith("#")]
    return [n for n in nodes if n.startswith("TESSEL_")][-1]


def missing_and_fmt_round_trip(tmp):
    """Lines taken out come back from `missing --write` as they were (the
    nodes being their classes'), lines in the wrong area file move with
    `--move`, and `fmt` turns older lines back into them."""
    root = copy_data(tmp)
    want = data_lines(root)
    taken = {
        os.path.join("common", "string.syms"): ["_ZNKSs4sizeEv@@TESSEL_3.4",
                                                "_ZNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEE4swapERS4_@@TESSEL_3.4.21"],
        os.path.join("common", "error.syms"): ["_ZNSt12system_errorD1Ev@@TESSEL_3.4.11"],
        os.path.join("common", "abi.syms"): ["_ZTISt9exception@@TESSEL_3.4"],
        # A namespace's function takes the newest node, never the base one.
        os.path.join("common", "support", "special_math.syms"): ["_ZSt5betafff@@" + newest(root)],
        # A source with a file of its own gets its names back there.
        os.path.join("common", "filesystem", "dir.syms"):
            ["_ZNKSt10filesystem18directory_iteratordeEv@@TESSEL_3.4.26"],
    }
    for rel, keys in taken.items():
        edit(os.path.join(root, rel), lambda ls: [l for l in ls if len(l.split()) < 4 or l.split()[3] not in keys])
    rc, out = run(root, "missing", "--lib", LIB, "--write")
    expect(rc == 0 and "# 6 defined, not listed and not local" in out and "defined in" not in out,
           "missing finds 6 and moves nothing", out)
    rc, out2 = run(root, "check", "--lib", LIB)
    expect(rc == 0, "the written lines pass the check", out + out2)
    expect(data_lines(root) == want, "the written lines are the lines taken out",
           "\n".join(sorted(set(data_lines(root).values()) ^ set(want.values()))))

    # A name whose source moved to another area goes back to that area's
    # file with all its versions.
    root = copy_data(tmp)
    pair = "_ZNSs7_M_copyEPcPKcm@"
    string, abi = (os.path.join(root, "common", f) for f in ("string.syms", "abi.syms"))
    with open(string) as f:
        lines = [l for l in f.read().split("\n") if pair in l]
    edit(string, lambda ls: [l for l in ls if pair not in l])
    edit(abi, lambda ls: ls[:3] + lines + ls[3:])
    rc, out = run(root, "missing", "--lib", LIB, "--move")
    with open(string) as f:
        tail = f.read().rstrip("\n").split("\n")[-2:]
    expect(rc == 0 and "defined in" in out and sorted(tail) == sorted(lines) and
           data_lines(root) == want, "missing --move puts a pair back", out)

    root = copy_data(tmp)

    def older(lines):
        out = []
        for l in lines:
            f = l.split()
            if len(f) > 3 and f[0] in ("FUNC", "OBJECT") and f[1] != "UNIQUE" and "=" not in l:
                l = "%s %s %s" % (f[0], f[2], f[3])
            out.append(l)
        return out

    for rel in taken:
        edit(os.path.join(root, rel), older)
    rc, out = run(root, "fmt", "--lib", LIB)
    expect(rc == 0 and data_lines(root) == want, "fmt restores the older lines", out)


with tempfile.TemporaryDirectory() as tmp:
    bad_data(tmp)
    check_sees_bindings(tmp)
    missing_and_fmt_round_trip(tmp)
print("%d failure(s)" % failures)
sys.exit(1 if failures else 0)
