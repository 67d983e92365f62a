#!/usr/bin/env bash
# Runs every side-by-side benchmark (each run.sh under bench/, found anew
# on every run, so a new one is picked up by being there), one after
# another, and prints one table of this library's figures against the LLVM
# C++ library's: topic, case, ours, baseline, ratio (ours / baseline, below
# 1.0 is faster), with each topic's geometric mean. Natively only: the
# baseline exists for the native target alone.
#   bench/run-all.sh [--lib DIR] [--out DIR] [--runs N] [--quick | --build-only] [TOPIC...]
# --runs N     hands N to every script (default: each script's own)
# --quick      one run at a tenth of each script's iterations: to check that
#              everything builds and runs, not for figures
# --build-only builds this library's programs of every script and runs
#              nothing (BENCH_BUILD_ONLY, bench/side_by_side.sh): CI's check
# TOPIC...     only these (a topic is the run.sh's directory under bench/,
#              e.g. string or string/cow)
# Each script's own output goes to OUT/<topic>.log (default OUT:
# build/bench-all); the table also to OUT/ratios.txt. A script that fails
# is named at the end and makes the exit status 1; the others still run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
lib=
out="$top/build/bench-all"
runs=
topics=()
while [ $# -gt 0 ]; do
  case "$1" in
    --lib | --out | --runs)
      [ $# -ge 2 ] || { echo "$0: $1 needs a value" >&2; exit 2; }
      case "$1" in --lib) lib=$2 ;; --out) out=$2 ;; --runs) runs=$2 ;; esac
      shift 2 ;;
    --quick) runs=${runs:-1}; export BENCH_ITERS_DIVISOR=10; shift ;;
    --build-only) export BENCH_BUILD_ONLY=1; shift ;;
    -*)
      echo "usage: $0 [--lib DIR] [--out DIR] [--runs N] [--quick | --build-only] [TOPIC...]" >&2
      exit 2 ;;
    *) topics+=("$1"); shift ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -z "$lib" ] || lib=$(cd "$lib" && pwd)

scripts=()
while IFS= read -r s; do
  t=${s#"$here"/}
  t=${t%/run.sh}
  if [ ${#topics[@]} -gt 0 ]; then
    want=no
    for w in "${topics[@]}"; do [ "$w" != "$t" ] || want=yes; done
    [ $want = yes ] || continue
  fi
  scripts+=("$t")
done < <(find "$here" -mindepth 2 -name run.sh | sort)
[ ${#scripts[@]} -gt 0 ] || { echo "$0: no benchmark matches" >&2; exit 2; }

export BENCH_RATIOS="$out/ratios.tsv"
: > "$BENCH_RATIOS"
failed=()
for t in "${scripts[@]}"; do
  opts=(--out "$out/${t//\//-}")
  [ -z "$lib" ] || opts+=(--lib "$lib")
  [ -z "$runs" ] || opts+=(--runs "$runs")
  log="$out/${t//\//-}.log"
  start=$SECONDS
  printf '%-20s ' "$t" >&2
  if bash "$here/$t/run.sh" "${opts[@]}" > "$log" 2>&1; then
    echo "done in $((SECONDS - start)) s" >&2
  else
    echo "FAILED after $((SECONDS - start)) s (see $log)" >&2
    failed+=("$t")
  fi
done

# Asked only to build: nothing was measured.
if [ -n "${BENCH_BUILD_ONLY:-}" ]; then
  [ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
  echo "${#scripts[@]} benchmark(s) built"
  exit 0
fi

awk -F'\t' '
  { printf "%-16s %-52s %10s %-6s %10s %-6s %7.2f\n", $1, $2, $3, $4, $5, $6, $7
    if ($7 > 0) { s[$1] += log($7); n[$1]++ }
    if (!($1 in seen)) { seen[$1] = 1; order[k++] = $1 } }
  BEGIN { printf "%-16s %-52s %17s %17s %7s\n", "topic", "case", "ours", "baseline", "ratio" }
  END { printf "\ngeometric mean of the ratios per topic:\n"
        for (i = 0; i < k; i++) { t = order[i]; if (n[t]) printf "%-16s %7.2f  (%d cases)\n", t, exp(s[t] / n[t]), n[t] } }' \
  "$BENCH_RATIOS" | tee "$out/ratios.txt"
for t in "${scripts[@]}"; do
  case " ${failed[*]-} " in *" $t "*) continue ;; esac
  grep -q "^${t//\//-}"$'\t' "$BENCH_RATIOS" ||
    echo "$t: nothing against the LLVM library (its own table is in $out/${t//\//-}.log)"
done | tee -a "$out/ratios.txt"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
