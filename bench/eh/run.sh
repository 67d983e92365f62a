#!/usr/bin/env bash
# Throw-and-catch latency and its scaling over threads: this library against
# the LLVM C++ library (clang++ -stdlib=libc++, libc++abi), built from the
# same source and run side by side. Native only: the baseline is not
# installed for the cross target.
#   bench/eh/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-eh, 200000, 3). Needs the library
# built and the LLVM C++ library's development packages.
#
# The baseline's C++ runtime binds LLVM's unwinder, ours the platform's
# (libgcc_s), so the comparison mixes runtime and unwinder. The baseline
# runs twice: as built, and with the platform's unwinder preloaded, which
# then serves every _Unwind_* call; the second ratio compares the runtimes
# over the same unwinder.
# Ratio = ours / baseline: below 1.0 is faster. For the "slowdown" rows
# (time per throw with n threads over time with one) below 1.0 means we
# scale better.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options eh 200000 3 "$@"
need_library
need_baseline
src="$top/bench/eh/eh_bench.cpp"
ours "$src" "$out/ours" -lpthread
baseline "$src" "$out/baseline" -lpthread
unwinder=$(clang++ -print-file-name=libgcc_s.so.1)
[ -e "$unwinder" ] || unwinder=$(ldd "$out/ours" | awk '/libgcc_s/ { print $3 }')
[ -n "$unwinder" ] && [ -e "$unwinder" ] || { echo "$0: libgcc_s.so.1 not found" >&2; exit 2; }
cat > "$out/baseline-libgcc_s" <<WRAP
#!/bin/sh
LD_PRELOAD=$unwinder exec "$out/baseline" "\$@"
WRAP
chmod +x "$out/baseline-libgcc_s"
alternate "$runs" "$iters" ours baseline baseline-libgcc_s
echo "baseline as built (LLVM's unwinder):"
table ours baseline
echo
echo "baseline with the platform's unwinder preloaded ($unwinder):"
table ours baseline-libgcc_s
