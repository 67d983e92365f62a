#!/usr/bin/env python3
"""Checks the source tree against the rules of docs/architecture.md.

- every area directory of src/ has a row in the layer map, and its files
  include private headers only from the areas its row allows;
- private headers are included by their path from src/ ("abi/lsda.h"),
  never relative to the including file, and no source includes a .cpp;
- public headers (include/) include nothing from src/;
- library code opens no top-level namespace but the ABI's (std,
  __cxxabiv1, __zarn_norm, __zarn_debug, __zarn_parallel), __zarn_cxx and
  unnamed ones;
- a source listed in tessel_dual_abi_sources() leaves _TESSEL_USE_CXX11_ABI
  to the build;
- library-wide flags are set in src/CMakeLists.txt only;
- a private header's guard is TESSEL_SRC_<PATH>_H, and every macro a
  source defines is the library's: TESSEL_ or _TESSEL_ first.
"""
import argparse
import os
import re
import sys

SOURCE_EXT = (".h", ".cpp", ".inc", ".tcc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MAP_ROW = re.compile(r"^\|\s*`([a-z0-9_]+)/`\s*\|[^|]*\|([^|]*)\|\s*$", re.M)
# __zarn_norm holds exported names of the old list nodes.
ALLOWED_NAMESPACES = {"std", "__cxxabiv1", "__zarn_cxx", "__zarn_norm", "__zarn_debug", "__zarn_parallel", ""}
WIDE_COMMANDS = re.compile(
    r"^\s*(target_compile_definitions|target_compile_options|target_include_directories|"
    r"target_link_libraries|target_link_options|add_compile_options|add_compile_definitions|"
    r"add_definitions|include_directories|add_link_options)\s*\(", re.M)
DUAL_LIST = re.compile(r"tessel_dual_abi_sources\s*\(([^)]*)\)", re.S)
SELF_DEFINE = re.compile(r"^\s*#\s*define\s+_TESSEL_USE_CXX11_ABI\b", re.M)
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)", re.M)
GUARD = re.compile(r"^\s*#\s*ifndef\s+(\w+)", re.M)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def layer_map(doc):
    """{area: set of areas it may include}, from the table in the doc."""
    rows = {}
    for area, allowed in MAP_ROW.findall(read(doc)):
        rows[area] = set(re.findall(r"`([a-z0-9_]+)/`", allowed))
    return rows


def strip_code(text):
    """The text without comments, string and character literals."""
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: "" if m.group(0)[0] == "/" else '""', text, flags=re.S)


def top_level_namespaces(text):
    """Names of the namespaces opened at file scope ("" for unnamed ones)."""
    code = strip_code(text.replace("\\\n", " "))
    code = re.sub(r"^\s*#.*$", "", code, flags=re.M)
    names = []
    depth = 0
    opener = re.compile(r'(?:inline\s+)?namespace\s*([A-Za-z_]\w*)?\s*(?:__attribute__\s*\(\(.*?\)\)\s*)?\{'
                        r'|extern\s+""\s*\{|[{}]', re.S)
    linkage = []
    for m in opener.finditer(code):
        tok = m.group(0)
        if tok == "}":
            if linkage and linkage[-1] == depth:
                linkage.pop()
            else:
                depth -= 1
        elif tok.startswith("extern"):
            linkage.append(depth)
        elif tok == "{":
            depth += 1
        else:
            if depth == 0:
                names.append(m.group(1) or "")
            depth += 1
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, help="the source tree")
    a = ap.parse_args()
    src = os.path.join(a.root, "src")
    inc = os.path.join(a.root, "include")
    doc = os.path.join(a.root, "docs", "architecture.md")
    bad = []

    rows = layer_map(doc)
    if not rows:
        sys.exit("%s: no layer map rows found" % doc)
    areas = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for area in areas:
        if area not in rows:
            bad.append("src/%s/: no row in the layer map of docs/architecture.md; add one" % area)

    dual = set()
    files = 0
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            area = rel.split(os.sep)[0] if os.sep in rel else None
            if name == "CMakeLists.txt":
                text = read(path)
                for group in DUAL_LIST.findall(text):
                    for f in group.split():
                        dual.add(os.path.normpath(os.path.join(root, f)))
                if area is not None:
                    for m in WIDE_COMMANDS.finditer(text):
                        bad.append("src/%s: %s: library-wide flags belong in src/CMakeLists.txt"
                                   % (rel, m.group(1)))
                continue
            if not name.endswith(SOURCE_EXT):
                continue
            files += 1
            text = read(path)
            for target in INCLUDE.findall(text):
                where = "src/%s: \"%s\"" % (rel, target)
                if target.endswith(".cpp"):
                    bad.append("%s: a source is built by the build, not included "
                               "(tessel_dual_abi_sources builds one twice)" % where)
                    continue
                from_src = os.path.join(src, target)
                if not os.path.exists(from_src):
                    if os.path.exists(os.path.join(root, target)):
                        bad.append("%s: include private headers by their path from src/" % where)
                    continue  # generated in the build tree
                first = target.split("/")[0]
                if "/" not in target or area is None or first == area:
                    continue  # a file at the top of src/, or the area's own
                if first not in rows.get(area, set()):
                    bad.append("%s: %s/ may not include from %s/ (docs/architecture.md)"
                               % (where, area, first))
            if name.endswith(".h"):
                want = "TESSEL_SRC_" + re.sub(r"[^A-Za-z0-9]", "_", rel).upper()
                m = GUARD.search(text)
                if not m or m.group(1) != want:
                    bad.append("src/%s: include guard %s, want %s (docs/architecture.md)"
                               % (rel, m.group(1) if m else "missing", want))
            for macro in DEFINE.findall(text):
                if not macro.startswith(("TESSEL_", "_TESSEL_")):
                    bad.append("src/%s: macro %s: the library's own macros begin with TESSEL_ "
                               "(docs/architecture.md)" % (rel, macro))
            for ns in top_level_namespaces(text):
                if ns not in ALLOWED_NAMESPACES:
                    bad.append("src/%s: namespace %s: library internals live in __zarn_cxx "
                               "(docs/architecture.md)" % (rel, ns))

    for path in sorted(dual):
        if not os.path.exists(path):
            bad.append("%s: listed in tessel_dual_abi_sources but missing" % path)
        elif SELF_DEFINE.search(read(path)):
            bad.append("src/%s: built once per string ABI, so it must not define "
                       "_TESSEL_USE_CXX11_ABI itself" % os.path.relpath(path, src))

    for root, dirs, names in os.walk(inc):
        for name in sorted(names):
            path = os.path.join(root, name)
            for target in INCLUDE.findall(read(path)):
                bad.append("include/%s: \"%s\": public headers include only public headers"
                           % (os.path.relpath(path, inc), target))

    for b in bad:
        print(b)
    print("%d areas, %d sources, %d built per string ABI, %d problem(s)"
          % (len(areas), files, len(dual), len(bad)))
    return 1 if bad or not files else 0


if __name__ == "__main__":
    sys.exit(main())
