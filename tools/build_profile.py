#!/usr/bin/env python3
"""Where a build's time goes: its critical path and its slowest steps.

Reads the last build recorded in BUILD/.ninja_log and the dependency graph
(`ninja -t graph`). The critical path is the chain of steps, each waiting
for the one before, whose durations add up the most: no number of cores
builds faster than it. Figures are wall time per step as ninja saw it, so
a loaded machine inflates them; compare runs on a quiet one.

  tools/build_profile.py build/native [--top 10]
"""
import argparse
import re
import subprocess
import sys


def last_build(log_path):
    """{output: (start_ms, end_ms)} of the most recent build in the log."""
    steps = {}
    with open(log_path) as f:
        if not f.readline().startswith("# ninja log"):
            sys.exit("%s: not a ninja log" % log_path)
        prev_end = -1
        for line in f:
            start, end, _, out, _ = line.rstrip("\n").split("\t")
            start, end = int(start), int(end)
            # Steps are logged as they finish, and each run restarts the
            # clock: an end before the previous one begins a later run.
            if end < prev_end:
                steps = {}
            prev_end = end
            steps[out] = (start, end)
    return steps


def graph_inputs(build_dir):
    """{output file: [input files]} from ninja's graph."""
    dot = subprocess.run(["ninja", "-C", build_dir, "-t", "graph"], check=True,
                         capture_output=True, text=True).stdout
    label, edges = {}, set()
    ins, outs = {}, {}
    for line in dot.splitlines():
        m = re.match(r'"(0x[0-9a-f]+)" \[label="(.*)"(, shape=ellipse)?\]$', line)
        if m:
            label[m.group(1)] = m.group(2)
            if m.group(3):
                edges.add(m.group(1))
    for line in dot.splitlines():
        m = re.match(r'"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"(?: \[label="[^"]*"\])?', line)
        if m:
            a, b = m.groups()
            if b in edges:
                ins.setdefault(b, []).append(a)
            elif a in edges:
                outs.setdefault(a, []).append(b)
            else:  # one input, one output: the edge is drawn directly
                ins.setdefault(b, []).append(a)
    deps = {}
    for e, os_ in outs.items():
        for o in os_:
            deps.setdefault(label.get(o, o), []).extend(label.get(i, i) for i in ins.get(e, []))
    for o, is_ in ins.items():
        if o not in edges:
            deps.setdefault(label.get(o, o), []).extend(label.get(i, i) for i in is_)
    return deps


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build")
    ap.add_argument("--top", type=int, default=8)
    a = ap.parse_args()
    steps = last_build("%s/.ninja_log" % a.build)
    deps = graph_inputs(a.build)
    dur = {o: (e - s) / 1000.0 for o, (s, e) in steps.items()}

    memo = {}

    def path(node, seen=()):
        if node in memo:
            return memo[node]
        best = (0.0, [])
        for i in deps.get(node, []):
            if i not in seen:
                best = max(best, path(i, seen + (node,)), key=lambda t: t[0])
        own = dur.get(node, 0.0)
        memo[node] = (best[0] + own, best[1] + ([node] if own else []))
        return memo[node]

    sys.setrecursionlimit(100000)
    total, chain = max((path(o) for o in steps), key=lambda t: t[0])
    wall = (max(e for _, e in steps.values()) - min(s for s, _ in steps.values())) / 1000.0
    print("steps %d, sum of step times %.1f s, wall %.1f s" % (len(steps), sum(dur.values()), wall))
    print("critical path %.1f s:" % total)
    for n in chain:
        print("  %7.1f s  %s" % (dur[n], n))
    print("slowest steps:")
    for o in sorted(dur, key=dur.get, reverse=True)[:a.top]:
        print("  %7.1f s  %s" % (dur[o], o))


if __name__ == "__main__":
    main()
