#!/usr/bin/env bash
# Small mixed-size allocations freed in random order: through new/delete,
# the pool resources and the monotonic resource of this library, against
# new/delete of the LLVM C++ library (clang++ -stdlib=libc++), whose
# version here has no <memory_resource>. The second table sets each
# resource against new/delete of the same library.
#   bench/memory_resource/run.sh [--lib DIR] [--out DIR] [--iters OPS] [--runs N]
# (defaults: build/native/src, build/bench-memory_resource, 4000000, 5).
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options memory_resource 4000000 5 "$@"
need_library
need_baseline
src="$top/bench/memory_resource/memory_resource_bench.cpp"
ours "$src" "$out/ours" -DWITH_PMR
baseline "$src" "$out/baseline" -pthread
built_only
alternate "$runs" "$iters" ours baseline
table ours baseline
echo
printf '%-44s %18s %7s\n' case ours "/ new/delete"
best "$out/ours.txt" | awk -F'|' '
  { c[NR] = $2; v[NR] = $3; u[NR] = $4; if ($2 == "new/delete") nd = $3; if ($2 == "new/delete, 4 threads") nd4 = $3 }
  END { for (i = 1; i <= NR; i++) { base = (c[i] ~ /4 threads/) ? nd4 : nd;
          printf "%-44s %10.2f %-7s %7.2f\n", c[i], v[i], u[i], v[i] / base } }'
