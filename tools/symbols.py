#!/usr/bin/env python3
"""The exported surface as data: symbols/ is the one source for the version
script, the assembler the compiler cannot write, and the surface check.

symbols/nodes      the version nodes in order: `<node> [<predecessor>]`; a
                   node without a predecessor starts a chain.
symbols/local      names (shell patterns) the objects define with global
                   binding but the library keeps local.
symbols/{common,<arch>}/<area>.syms
                   every export, one per line, one file per src/ area, or
                   per source where the area has <area>/<stem>.syms:
    <kind> <binding> <size> <name>@@<node> [<attr>=<value> ...] <demangled>
  kind     FUNC or OBJECT
  binding  GLOBAL, WEAK or UNIQUE
  size     an object's size in bytes, `-` for a function
  @@/@     default or non-default version
  attrs    unit=<source stem>  on a non-default entry whose name also has a
                               default one: that source emits the .symver
                               pair (TESSEL_EXPORTS(<stem>)).
           impl=<symbol>       the out-of-line copy the pair aliases, when
                               not the name itself (inline functions).
           const=<integer>     a UNIQUE object: read-only, this value.
           var=0               a UNIQUE object: writable, zero-filled.
  demangled  the library's own __cxa_demangle text (empty for C names).
Lines starting with `#` are comments.

  map      writes the linker version script
  asm      writes the generated unique objects (a C++ unit of assembler) and
           the header of .symver pairs and unique values
  check    compares `readelf --dyn-syms -W` of a built library with the data
  missing  lists what a build's objects define and the data lacks, as data
           lines (with --write, appends them to their area's file), and
           the lines of names now defined in another area (--move moves
           them)
  fmt      rewrites the files in the canonical layout, converting old
           three-column lines and refreshing the demangled text
  count    counts the exports of built libraries (one per target) by node,
           kind and default or not, as a Markdown table
"""
import argparse
import collections
import fnmatch
import glob
import os
import re
import subprocess
import sys

KINDS = ("FUNC", "OBJECT")
BINDS = ("GLOBAL", "WEAK", "UNIQUE")
ATTRS = ("unit", "impl", "const", "var")
ATTR_RE = re.compile(r"(%s)=(\S*)$" % "|".join(ATTRS))
GENERATED = "generated"  # the build's directory of units made from symbols/
NAME_RE = re.compile(r"([^@\s]+)(@@?)([A-Za-z0-9_.]+)$")


class Entry:
    __slots__ = ("kind", "bind", "size", "name", "at", "node", "attrs", "text", "where")

    def key(self):
        return self.name + self.at + self.node


class Data:
    def __init__(self, root, arch):
        self.root = root
        self.arch = arch
        self.chains, self.nodes = load_nodes(os.path.join(root, "nodes"))
        self.local = load_local(os.path.join(root, "local"))
        self.files = {}      # path -> list of lines (str or Entry)
        self.entries = {}    # key -> Entry
        self.errors = []
        for d in ("common", arch):
            for path in sorted(glob.glob(os.path.join(root, d, "**", "*.syms"), recursive=True)):
                self.files[path] = self.read(path)
        self.names = collections.defaultdict(list)  # name -> its entries
        for e in self.entries.values():
            self.names[e.name].append(e)
        self.local_re = re.compile("|".join(fnmatch.translate(p) for p in self.local) or "(?!)")
        self.validate()

    def read(self, path):
        out = []
        with open(path) as f:
            for no, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                s = line.strip()
                if not s or s.startswith("#"):
                    out.append(line)
                    continue
                e = self.parse(s, "%s:%d" % (path, no))
                if e is None:
                    continue
                if e.key() in self.entries:
                    self.errors.append("%s: duplicate %s (first at %s)"
                                       % (e.where, e.key(), self.entries[e.key()].where))
                    continue
                self.entries[e.key()] = e
                out.append(e)
        return out

    def parse(self, s, where):
        f = s.split()
        e = Entry()
        e.where = where
        e.attrs = {}
        if len(f) == 3 and f[0] in KINDS:
            # The older layout: <kind> <size> <name>@<node>; binding and
            # text unknown until `fmt` converts it.
            e.kind, e.size, full = f
            e.bind = None
            e.text = None
        elif len(f) >= 4 and f[0] in KINDS and f[1] in BINDS:
            e.kind, e.bind, e.size, full = f[:4]
            parts = s.split(None, 4)
            rest = parts[4] if len(parts) > 4 else ""
            while True:
                tok = rest.split(None, 1)
                m = ATTR_RE.match(tok[0]) if tok else None
                if not m:
                    break
                e.attrs[m.group(1)] = m.group(2)
                rest = tok[1] if len(tok) > 1 else ""
            e.text = rest.strip()
        else:
            self.errors.append("%s: malformed line: %s" % (where, s))
            return None
        m = NAME_RE.match(full)
        if not m:
            self.errors.append("%s: no version on symbol: %s" % (where, full))
            return None
        e.name, e.at, e.node = m.groups()
        if e.node not in self.nodes:
            self.errors.append("%s: unknown version node %s (see symbols/nodes)" % (where, e.node))
        if e.kind == "OBJECT" and not e.size.isdigit():
            self.errors.append("%s: object %s needs a size" % (where, e.name))
        if e.kind == "FUNC":
            e.size = "-"
        return e

    def validate(self):
        for e in self.entries.values():
            a = e.attrs
            if e.bind == "UNIQUE":
                if e.kind != "OBJECT" or (("const" in a) == ("var" in a)):
                    self.errors.append("%s: a UNIQUE object needs exactly one of const= or var="
                                       % e.where)
                elif "var" in a and a["var"] != "0":
                    self.errors.append("%s: var= takes only 0" % e.where)
                elif "const" in a and not re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", a["const"]):
                    self.errors.append("%s: const= takes an integer" % e.where)
                elif int(e.size) == 0 or ("const" in a and int(e.size) not in (1, 2, 4, 8)):
                    self.errors.append("%s: bad size for a generated object" % e.where)
                elif "const" in a and int(a["const"], 0) >= 1 << (8 * int(e.size)):
                    self.errors.append("%s: const= does not fit in %s bytes" % (e.where, e.size))
            elif "const" in a or "var" in a:
                self.errors.append("%s: const=/var= only on UNIQUE objects" % e.where)
            if "unit" in a:
                if e.at != "@" or e.kind != "FUNC" or \
                        not any(o.name == e.name and o.at == "@@" for o in self.by_name(e.name)):
                    self.errors.append("%s: unit= belongs on the non-default entry of a function "
                                       "also listed with @@" % e.where)
                elif not re.fullmatch(r"[A-Za-z0-9_]+", a["unit"]):
                    self.errors.append("%s: unit= takes a source file's stem" % e.where)
            elif "impl" in a:
                self.errors.append("%s: impl= needs unit=" % e.where)

    def by_name(self, name):
        return self.names.get(name, [])

    def die_on_errors(self):
        if self.errors:
            for err in self.errors:
                print(err, file=sys.stderr)
            sys.exit(1)

    def is_local(self, name):
        return self.local_re.match(name) is not None


def load_nodes(path):
    chains, nodes = [], {}
    try:
        f = open(path)
    except OSError as err:
        sys.exit("%s: %s" % (path, err.strerror))
    with f:
        for no, raw in enumerate(f, 1):
            fields = raw.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) > 2 or fields[0] in nodes:
                sys.exit("%s:%d: want `<node> [<predecessor>]`, each node once" % (path, no))
            node, prev = fields[0], (fields[1] if len(fields) == 2 else None)
            if prev is None:
                chains.append([node])
            elif prev not in nodes or chains[-1][-1] != prev:
                sys.exit("%s:%d: %s must follow its predecessor %s" % (path, no, node, prev))
            else:
                chains[-1].append(node)
            nodes[node] = prev
    return chains, nodes


def load_local(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [l.split("#", 1)[0].strip() for l in f if l.split("#", 1)[0].strip()]


# ---------------------------------------------------------------- outputs

def write_file(out, text):
    if os.path.exists(out) and not os.path.isfile(out):
        with open(out, "w") as f:  # a device or pipe: never replace it
            f.write(text)
        return
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, out)


def write_map(data, out):
    by_node = collections.defaultdict(list)
    for e in data.entries.values():
        # Non-default versions are bound by .symver in the sources. They are
        # still listed under their node: lld 14 otherwise lets the first
        # node's "local: *" hide a name@node definition.
        by_node[e.node].append(e.name)
    lines = ["/* Generated by tools/symbols.py from symbols/; do not edit. */"]
    for chain in data.chains:
        prev = None
        for node in chain:
            lines.append("%s {" % node)
            names = sorted(by_node[node])
            if names:
                lines.append("  global:")
                lines.extend("    %s;" % n for n in names)
            if prev is None:
                lines.append("  local:\n    *;")
            lines.append("}%s;" % (" " + prev if prev else ""))
            prev = node
    write_file(out, "\n".join(lines) + "\n")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '\\n\\t"'


def write_asm(data, header, unit):
    """The unique objects are defined here (the compiler never gives an object
    STB_GNU_UNIQUE binding); the .symver pairs go into a macro per source
    unit, because .symver must sit in the unit that defines its target."""
    gen = "// Generated by tools/symbols.py from symbols/; do not edit.\n"
    uniques = sorted((e for e in data.entries.values() if e.bind == "UNIQUE"), key=Entry.key)
    pairs = collections.defaultdict(list)
    for e in sorted(data.entries.values(), key=Entry.key):
        if "unit" in e.attrs:
            default = [o for o in data.by_name(e.name) if o.at == "@@"][0]
            pairs[e.attrs["unit"]].append((e.attrs.get("impl", e.name), e.name, default.node, e.node))

    h = [gen, "#ifndef TESSEL_EXPORTS_H", "#define TESSEL_EXPORTS_H", "",
         "// TESSEL_EXPORTS(stem) binds the version pairs the source `stem` defines.",
         "#define TESSEL_EXPORTS(stem) TESSEL_EXPORTS_##stem", ""]
    for stem in sorted(pairs):
        body = []
        for impl, name, default, old in pairs[stem]:
            body.append(".symver %s, %s@@%s" % (impl, name, default))
            body.append(".symver %s, %s@%s" % (impl, name, old))
        h.append("#define TESSEL_EXPORTS_%s __asm__( \\" % stem)
        h.extend("  %s \\" % c_string(b) for b in body)
        h.append("  \"\")")
        h.append("")
    h.append("// The values the generated unique constants hold, for static_asserts.")
    for e in uniques:
        if "const" in e.attrs:
            h.append("#define TESSEL_UNIQUE_%s %sUL" % (e.name, e.attrs["const"]))
    h += ["", "#endif", ""]
    write_file(header, "\n".join(h))

    u = [gen]
    directive = {1: ".byte", 2: ".short", 4: ".long", 8: ".quad"}
    for e in uniques:
        size = int(e.size)
        align = size if size in (1, 2, 4, 8) else 8
        if "const" in e.attrs:
            section, flags = ".rodata", "a"
            contents = "%s %#x" % (directive[size], int(e.attrs["const"], 0))
        else:
            section, flags = ".data", "aw"
            contents = ".zero %d" % size
        n = e.name
        # Its own COMDAT group, as the compiler places a template's static data.
        body = [".pushsection %s.%s,\"%sG\",%%progbits,%s,comdat" % (section, n, flags, n),
                ".globl %s" % n, ".type %s, %%gnu_unique_object" % n, ".size %s, %d" % (n, size),
                ".balign %d" % align, "%s:" % n, contents, ".popsection"]
        u.append("// %s" % e.text if e.text else "// %s" % n)
        u.append("__asm__(")
        u.extend("    %s" % c_string(b) for b in body)
        u.append("    \"\");")
    write_file(unit, "\n".join(u) + "\n")


# ---------------------------------------------------------------- readelf

def readelf(args, tool):
    r = subprocess.run([tool] + args, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("%s: %s" % (" ".join(args[-1:]), r.stderr.strip() or "readelf failed"))
    return r.stdout


def symbol_rows(text):
    """Yields (file, type, bind, size, ndx, vis, name) for each symbol row."""
    current = None
    for line in text.splitlines():
        if line.startswith("File: "):
            current = line[6:].strip()
            continue
        # Without the GNU OS/ABI mark (lld never sets it) readelf shows the
        # unique binding as "<OS specific>: 10".
        f = line.replace("<OS specific>: 10", "UNIQUE").split()
        if len(f) < 8 or not f[0].endswith(":") or not f[0][:-1].isdigit():
            continue
        yield current, f[3], f[4], int(f[2], 0), f[6], f[5], f[7]


def kind_of(typ):
    return {"FUNC": "FUNC", "IFUNC": "FUNC", "OBJECT": "OBJECT", "TLS": "OBJECT"}.get(typ)


def exported(lib, tool):
    got = {}
    for _, typ, bind, size, ndx, _, name in symbol_rows(readelf(["--dyn-syms", "-W", lib], tool)):
        if ndx == "UND" or bind not in BINDS:
            continue
        m = re.fullmatch(r"([^@]+)(@@?)(.+)", name)
        if not m:
            got[name] = ("?", bind, "-", name, "", "(no version)")
            continue
        base, at, node = m.groups()
        if typ == "OBJECT" and base == node:
            continue  # version-node marker symbols
        kind = kind_of(typ) or typ
        got[base + at + node] = (kind, bind, str(size) if kind == "OBJECT" else "-", base, at, node)
    return got


def machine(lib, tool):
    m = re.search(r"Machine:\s*(.+)", readelf(["-h", lib], tool))
    name = m.group(1).strip() if m else lib
    return {"Advanced Micro Devices X86-64": "x86_64", "AArch64": "aarch64"}.get(name, name)


def count(data, libs, tool):
    """Per node and target: functions and objects, default (non-default),
    then what differs between the targets."""
    nodes = list(data.nodes)
    cols, unknown = [], set()
    for lib in libs:
        got = exported(lib, tool)
        c = collections.Counter()
        for kind, _, _, _, at, node in got.values():
            if node not in data.nodes and node not in unknown:
                unknown.add(node)
                nodes.append(node)
            c[node, kind, at] += 1
        cols.append((machine(lib, tool), c, got))
    head = ["node"] + ["%s %s" % (t, k) for t, _, _ in cols for k in ("functions", "objects")]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))

    def cell(c, among, kind):
        d = sum(v for (n, k, a), v in c.items() if k == kind and a == "@@" and n in among)
        o = sum(v for (n, k, a), v in c.items() if k == kind and a == "@" and n in among)
        return "%d (%d)" % (d, o) if o else "%d" % d

    for node in nodes + ["all"]:
        among = set(nodes) if node == "all" else {node}
        print("| %s | %s |" % (node, " | ".join(cell(c, among, k) for _, c, _ in cols
                                              for k in ("FUNC", "OBJECT"))))
    for (t1, _, g1), (t2, _, g2) in zip(cols, cols[1:]):
        only1, only2 = sorted(set(g1) - set(g2)), sorted(set(g2) - set(g1))
        sized = sorted(k for k in set(g1) & set(g2) if g1[k][2] != g2[k][2])
        print()
        print("%s and %s: %d names only on %s, %d only on %s, %d objects of other sizes%s"
              % (t1, t2, len(only1), t1, len(only2), t2, len(sized),
                 (": " + ", ".join(sized)) if 0 < len(sized) <= 8 else ""))
        for k in only1 + only2:
            print("- %s" % k)
    return 0


def check(data, lib, tool):
    got = exported(lib, tool)
    want = data.entries
    bad = list(data.errors)
    old = sorted(e.where for e in want.values() if e.bind is None)
    if old:
        bad.append("%d line(s) in the older three-column layout, first %s: "
                   "run `tools/symbols.py fmt --lib <native libtessel.so.6>`" % (len(old), old[0]))
    for key in sorted(set(want) - set(got)):
        bad.append("missing from the library: %s" % key)
    for key in sorted(set(got) - set(want)):
        g = got[key]
        bad.append("exported but not listed: %s %s %s %s" % (g[0], g[1], g[2], key))
    for key in sorted(set(got) & set(want)):
        e, g = want[key], got[key]
        listed = (e.kind, e.bind or g[1], e.size)
        if listed != g[:3]:
            bad.append("%s: listed %s, built %s" % (key, " ".join(listed), " ".join(g[:3])))
    for b in bad:
        print(b)
    print("%d listed, %d exported, %d difference(s)" % (len(want), len(got), len(bad)))
    return 1 if bad else 0


# ---------------------------------------------------------------- demangling

class Demangler:
    """The library's own __cxa_demangle, loaded into this process."""

    def __init__(self, lib):
        import ctypes
        self.ct = ctypes
        try:
            dl = ctypes.CDLL(os.path.abspath(lib))
        except OSError as err:
            sys.exit("%s: cannot load it here (%s); give a native build's library with "
                     "--demangler" % (lib, err))
        self.fn = getattr(dl, "__cxa_demangle")
        self.fn.restype = ctypes.c_void_p
        self.fn.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p,
                            ctypes.POINTER(ctypes.c_int)]
        self.free = ctypes.CDLL(None).free
        self.free.argtypes = [ctypes.c_void_p]

    def __call__(self, name):
        if not name.startswith("_Z"):
            return ""
        status = self.ct.c_int(1)
        p = self.fn(name.encode(), None, None, self.ct.byref(status))
        if status.value != 0 or not p:
            return None
        text = self.ct.string_at(p).decode("utf-8", "replace")
        self.free(p)
        return text


# ---------------------------------------------------------------- layout

def render(e):
    if e.bind is None:  # not converted yet: keep the older layout
        return "%s %s %s%s%s" % (e.kind, e.size, e.name, e.at, e.node)
    attrs = "".join(" %s=%s" % (k, e.attrs[k]) for k in ATTRS if k in e.attrs)
    line = "%-6s %-6s %4s %s%s%s%s" % (e.kind, e.bind, e.size, e.name, e.at, e.node, attrs)
    return line + ("  " + e.text if e.text else "")


def fmt(data, lib, demangler_lib, tool):
    got = exported(lib, tool) if lib else {}
    dem = Demangler(demangler_lib or lib) if (demangler_lib or lib) else None
    failed = []
    texts = {}
    for path, lines in data.files.items():
        out = []
        for e in lines:
            if not isinstance(e, Entry):
                out.append(e)
                continue
            if e.bind is None:
                g = got.get(e.key())
                if not g:
                    sys.exit("%s: %s is not exported by %s; build the library with this line "
                             "first" % (e.where, e.key(), lib or "a library (give --lib)"))
                e.bind = g[1]
            if dem:
                text = dem(e.name)
                if text is None:
                    failed.append(e.where + ": " + e.name)
                else:
                    e.text = text
            out.append(render(e))
        texts[path] = "\n".join(out) + "\n"
    changed = 0
    for path, text in texts.items():
        with open(path) as f:
            if f.read() == text:
                continue
        write_file(path, text)
        changed += 1
    for f in failed:
        print("does not demangle: %s" % f, file=sys.stderr)
    print("%d file(s) rewritten" % changed)
    return 1 if failed else 0


# ---------------------------------------------------------------- missing

def scope_of(text):
    """The class a demangled name belongs to, or None."""
    for prefix in ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for "):
        if text.startswith(prefix):
            return text[len(prefix):]
    depth, cut = 0, len(text)
    for i, c in enumerate(text):
        if c in "<(":
            if c == "(" and depth == 0:
                cut = i
                break
            depth += 1
        elif c in ">)":
            depth -= 1
    head = text[:cut]
    depth, last = 0, -1
    for i in range(len(head) - 1):
        c = head[i]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0 and head[i:i + 2] == "::":
            last = i
    return head[:last] if last > 0 else None


def is_class_entry(text, scope):
    """Whether a demangled entry shows its scope to be a class (its type
    descriptor, virtual table, a constructor, the destructor or a const
    member), not a namespace."""
    if text.startswith(("typeinfo for ", "typeinfo name for ", "vtable for ", "VTT for ")):
        return True
    if text.endswith(") const"):
        return True
    last = re.sub(r"<.*>$", "", scope).rsplit("::", 1)[-1]
    return text.startswith((scope + "::~", scope + "::" + last + "("))


def link_inputs(lib):
    """The objects the build links into `lib`, each with its target's object
    directory, from Ninja; None where Ninja cannot say. Globbing the build
    tree instead would also read objects of sources that moved or went."""
    d = os.path.dirname(os.path.abspath(lib))
    while not os.path.exists(os.path.join(d, "build.ninja")):
        if os.path.dirname(d) == d:
            return None
        d = os.path.dirname(d)
    try:
        r = subprocess.run(["ninja", "-C", d, "-t", "query", os.path.relpath(os.path.abspath(lib), d)],
                           capture_output=True, text=True)
    except OSError:
        return None
    if r.returncode != 0:
        return None
    objs = []
    for line in r.stdout.splitlines():
        path = line.strip()
        m = re.match(r"(.*/CMakeFiles/[^/]+\.dir)/.*\.o$", path)
        if m:
            objs.append((os.path.join(d, path), os.path.join(d, m.group(1))))
    return objs or None


def object_symbols(objs, tool):
    """objs: (object file, its target's object directory) pairs."""
    if not objs:
        sys.exit("no objects to read")
    base_of = dict(objs)
    found = {}
    for i in range(0, len(objs), 200):
        chunk = [p for p, _ in objs[i:i + 200]]
        for obj, typ, bind, size, ndx, vis, name in symbol_rows(readelf(["-sW"] + chunk, tool)):
            if ndx == "UND" or bind not in BINDS or vis not in ("DEFAULT", "PROTECTED"):
                continue
            kind = kind_of(typ)
            if kind is None:
                continue
            if obj is None:  # readelf names the file only when given several
                obj = chunk[0]
            # The source's directory under its target's object directory is
            # its src/ area.
            rel = os.path.relpath(os.path.dirname(obj), base_of.get(obj, os.path.dirname(obj)))
            if rel == GENERATED or rel.startswith(".."):
                continue  # made from the data itself
            if rel.split(os.sep)[0] == "__":
                continue  # a source outside src/: a test stand-in
            area = "" if rel == "." else rel
            stem = os.path.basename(obj).split(".")[0]
            # A weak instance may come from several sources: each is a home.
            f = found.setdefault(name.split("@")[0],
                                 (kind, bind, size if kind == "OBJECT" else "-", area, stem, []))
            f[5].append((area, stem))
    return found


def home_file(data, area, stem):
    """The common file a name defined by src/<area>/<stem>.cpp belongs in:
    the source's own file where the area has one per source
    (<area>/<stem>.syms), else the area's."""
    common = os.path.join(data.root, "common")
    own = os.path.join(common, area, stem + ".syms") if area else None
    if own and os.path.isfile(own):
        return own
    return os.path.join(common, (area or "misc") + ".syms")


def move_entries(data, moves):
    """Moves every entry of each name (all its versions) to the end of the
    file it belongs in; comments stay where they are."""
    moved = collections.defaultdict(list)
    for path, lines in data.files.items():
        kept = []
        for item in lines:
            if isinstance(item, Entry) and item.name in moves:
                moved[moves[item.name]].append(item)
            else:
                kept.append(item)
        if len(kept) != len(lines):
            write_file(path, "".join((x if isinstance(x, str) else render(x)) + "\n"
                                     for x in kept))
    for path, entries in moved.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a") as f:
            f.write("".join(render(e) + "\n" for e in entries))
    print("# moved %d line(s)" % sum(len(v) for v in moved.values()), file=sys.stderr)


def missing(data, a):
    lib = a.lib
    if a.objects:
        objs = []
        for d in a.objects:
            if os.path.isfile(d):
                objs.append((d, os.path.dirname(d)))
            for p in sorted(glob.glob(os.path.join(d, "**", "*.o"), recursive=True)):
                objs.append((p, d))
    else:
        objs = link_inputs(lib)
        if objs is None:
            sys.exit("%s: cannot ask Ninja for its objects; give them with --objects" % lib)
    defined = object_symbols(objs, a.readelf)
    listed = set(e.name for e in data.entries.values())
    dem = Demangler(a.demangler or lib)
    # A new member takes the node its class already has (the most common
    # one among the class's default entries); anything else, a namespace's
    # function included, the newest node of the library's chain, never the
    # base node that every older build also has.
    newest = next(c[-1] for c in data.chains if c[0] == "TESSEL_3.4")
    scope_nodes = collections.defaultdict(collections.Counter)
    classes = set()
    for e in data.entries.values():
        if e.at == "@@" and e.text:
            s = scope_of(e.text)
            if s:
                scope_nodes[s][e.node] += 1
                if is_class_entry(e.text, s):
                    classes.add(s)
    by_file = collections.defaultdict(list)
    failed = []
    for name in sorted(defined):
        if name in listed or data.is_local(name):
            continue
        kind, bind, size, area, stem, _ = defined[name]
        e = Entry()
        e.kind, e.bind, e.size, e.name, e.at, e.attrs = kind, bind, str(size), name, "@@", {}
        text = dem(name)
        if text is None:
            failed.append(name)
            text = ""
        e.text = text
        s = scope_of(text) if text else None
        if a.node:
            e.node = a.node
        elif s in classes:
            e.node = scope_nodes[s].most_common(1)[0][0]
        elif name.startswith(("__cxa_", "_ZN10__cxxabiv1", "_ZTIN10__cxxabiv1", "_ZTSN10__cxxabiv1",
                              "_ZTVN10__cxxabiv1")):
            e.node = "CXXABI_1.3"
        else:
            e.node = newest
        path = home_file(data, area, stem)
        by_file[path].append(e)
    if by_file:
        print("# Nodes are guesses (the class's node, else %s or CXXABI_1.3): check each: "
              "an export new in this release goes on the newest node." % newest)
    for path in sorted(by_file):
        print("# %s: %d new" % (os.path.relpath(path), len(by_file[path])))
        for e in by_file[path]:
            print(render(e))
        if a.write:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "a") as f:
                f.write("".join(render(e) + "\n" for e in by_file[path]))
    # Entries whose defining source is now in another area (common files only:
    # a target's own files hold what only it has).
    common = os.path.normpath(os.path.join(data.root, "common"))
    moves = {}  # name -> the file it belongs in
    for e in sorted(data.entries.values(), key=Entry.key):
        if e.at != "@@" or e.name not in defined:
            continue
        have = os.path.normpath(e.where.rsplit(":", 1)[0])
        homes = [os.path.normpath(home_file(data, *place)) for place in defined[e.name][5]]
        want = homes[0]
        if have.startswith(common + os.sep) and have not in homes:
            print("# %s: defined in %s" % (e.where, os.path.relpath(want)), file=sys.stderr)
            moves[e.name] = want
    if a.move and moves:
        move_entries(data, moves)
    for name in failed:
        print("does not demangle: %s" % name, file=sys.stderr)
    total = sum(len(v) for v in by_file.values())
    print("# %d defined, not listed and not local%s" % (total, ", written" if a.write and total else ""),
          file=sys.stderr)
    return 1 if failed else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("cmd", choices=["map", "asm", "check", "missing", "fmt", "count"])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(here), "symbols"))
    ap.add_argument("--arch", default=os.uname().machine)
    ap.add_argument("-o", help="map: the version script")
    ap.add_argument("--header", help="asm: the header of .symver pairs and unique values")
    ap.add_argument("--unit", help="asm: the C++ unit defining the unique objects")
    ap.add_argument("--lib", action="append", help="a built libtessel.so.6 (count: one "
                    "per target)")
    ap.add_argument("--demangler", help="a native libtessel.so.6 for the demangled text "
                    "(default: --lib)")
    ap.add_argument("--objects", nargs="*", help="missing: object files or directories "
                    "(default: what the build links into --lib, asked of Ninja)")
    ap.add_argument("--node", help="missing: version node for every new line")
    ap.add_argument("--write", action="store_true", help="missing: append to the area files")
    ap.add_argument("--move", action="store_true", help="missing: move the lines of names "
                    "now defined in another area to that area's file")
    ap.add_argument("--readelf", default="readelf")
    a = ap.parse_args()
    need = {"map": ["o"], "asm": ["header", "unit"], "check": ["lib"], "missing": ["lib"],
            "count": ["lib"]}
    for opt in need.get(a.cmd, []):
        if not getattr(a, opt):
            ap.error("%s needs --%s" % (a.cmd, opt if len(opt) > 1 else "o"))
    libs = a.lib or []
    if len(libs) > 1 and a.cmd != "count":
        ap.error("%s takes one --lib" % a.cmd)
    a.lib = libs[0] if libs else None
    data = Data(a.root, a.arch)
    if a.cmd == "count":
        return count(data, libs, a.readelf)
    if a.cmd == "check":
        return check(data, a.lib, a.readelf)
    data.die_on_errors()
    if a.cmd == "map":
        write_map(data, a.o)
    elif a.cmd == "asm":
        write_asm(data, a.header, a.unit)
    elif a.cmd == "fmt":
        return fmt(data, a.lib, a.demangler, a.readelf)
    elif a.cmd == "missing":
        return missing(data, a)
    return 0


if __name__ == "__main__":
    sys.exit(main())
