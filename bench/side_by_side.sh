# Shared by the side-by-side benchmarks (sourced). Each program takes an
# iteration count (then the words of $args, if set) and prints lines
# "<case> <value> <unit>".
#
# Every run.sh takes the same options, read by bench_options:
#   --lib DIR     the directory holding libtessel.so (default build/native/src)
#   --out DIR     where binaries and figures go (default build/bench-TOPIC)
#   --iters N     the iteration count handed to each program
#   --runs N      how many times the programs are run in turn
#   --target T    native (default) or aarch64, for benchmarks without a
#                 baseline that can run under the emulator
# Nothing is installed: a missing baseline stops the script with a message.
#
# bench/run-all.sh runs every run.sh and gathers their ratios against the
# LLVM C++ library: a program built by `baseline` is named baseline or
# baseline-<how>, and every `table` setting a program against one of those
# also appends its rows to $BENCH_RATIOS when that is set.
# $BENCH_ITERS_DIVISOR divides each script's default iteration count (for a
# quick check that everything runs; the figures then mean little).
# $BENCH_BUILD_ONLY=1 builds this library's programs, unoptimised, and
# neither builds the baseline nor runs anything: CI's check that every
# benchmark still builds (the bench-build test).

# bench_options TOPIC ITERS RUNS "$@": sets top, lib, out, iters, runs,
# target from the defaults given and the options; creates $out.
bench_options() {
  topic=$1
  iters=$2
  [ -z "${BENCH_ITERS_DIVISOR:-}" ] || iters=$(( (iters + BENCH_ITERS_DIVISOR - 1) / BENCH_ITERS_DIVISOR ))
  runs=$3
  shift 3
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  lib="$top/build/native/src"
  out="$top/build/bench-$topic"
  target=native
  while [ $# -gt 0 ]; do
    case "$1" in
      --lib) lib=$2 ;;
      --out) out=$2 ;;
      --iters) iters=$2 ;;
      --runs) runs=$2 ;;
      --target) target=$2 ;;
      *)
        echo "usage: $0 [--lib DIR] [--out DIR] [--iters N] [--runs N] [--target native|aarch64]" >&2
        exit 2 ;;
    esac
    [ $# -ge 2 ] || { echo "$0: $1 needs a value" >&2; exit 2; }
    shift 2
  done
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
}

# need_library: stops unless $lib holds a built libtessel.so.
need_library() {
  [ -e "$lib/libtessel.so" ] || {
    echo "$0: no $lib/libtessel.so: build the native preset first (or give --lib)" >&2
    exit 2
  }
  lib=$(cd "$lib" && pwd)
}

# need_baseline: stops unless clang++ -stdlib=libc++ can build and link,
# which takes the LLVM C++ library's development packages.
need_baseline() {
  [ -z "${BENCH_BUILD_ONLY:-}" ] || return 0
  local probe="$out/.baseline-probe"
  if ! printf 'int main() { return 0; }\n' |
       clang++ -x c++ -stdlib=libc++ - -o "$probe" 2>/dev/null; then
    echo "$0: the baseline needs the LLVM C++ library's development files" >&2
    echo "(Debian: libc++-dev and libc++abi-dev, e.g. libc++-14-dev libc++abi-14-dev);" >&2
    echo "this script installs nothing" >&2
    exit 2
  fi
  rm -f "$probe"
}

# bench_opt: the optimisation a benchmark program is built with.
bench_opt() {
  if [ -n "${BENCH_BUILD_ONLY:-}" ]; then echo -O0; else echo -O2; fi
}

# built_only: ends a script that was asked only to build, once its programs
# are built (for the steps that run them outside alternate and table).
built_only() {
  [ -z "${BENCH_BUILD_ONLY:-}" ] || exit 0
}

# ours SOURCE OUTPUT [FLAGS...]: builds SOURCE against this library.
ours() {
  local src=$1 bin=$2
  shift 2
  clang++ -std=c++17 "$(bench_opt)" -nostdinc++ -nostdlib++ -I"$top/include" "$src" "$@" \
    -fuse-ld=lld -L"$lib" -Wl,-rpath,"$lib" -ltessel -o "$bin"
}

# baseline SOURCE OUTPUT [FLAGS...]: builds SOURCE against the LLVM C++
# library.
baseline() {
  [ -z "${BENCH_BUILD_ONLY:-}" ] || return 0
  local src=$1 bin=$2
  shift 2
  clang++ -std=c++17 -O2 -stdlib=libc++ "$src" "$@" -o "$bin"
}

# alternate RUNS ITERS PROGRAM...: runs the programs of $out in turn, RUNS
# times, each appending to $out/PROGRAM.txt; through the command in the
# array $run (an emulator) where one is set. Alternating and keeping each
# case's best value keeps the machine's other load out: it only ever adds.
alternate() {
  [ -z "${BENCH_BUILD_ONLY:-}" ] || return 0
  local runs=$1 iters=$2 p
  shift 2
  for p in "$@"; do : > "$out/$p.txt"; done
  for _ in $(seq "$runs"); do
    for p in "$@"; do
      ${run[@]+"${run[@]}"} "$out/$p" "$iters" ${args[@]+"${args[@]}"} >> "$out/$p.txt"
    done
  done
}

# best FILE: "order|case|best value|unit", in the order the cases first appear.
best() {
  awk '{ v = $(NF - 1); u = $NF; $NF = ""; $(NF - 1) = ""; sub(/ +$/, "");
         if (!($0 in b) || v < b[$0]) b[$0] = v; unit[$0] = u; if (!($0 in o)) o[$0] = n++ }
       END { for (k in b) printf "%d|%s|%s|%s\n", o[k], k, b[k], unit[k] }' "$1" | sort -n
}

# table OURS [BASELINE [EXTRA]]: each case's best figures with the ratio
# OURS / BASELINE (below 1.0 is faster), and EXTRA's figure beside them.
# Cases are matched by name, in OURS's order; a case the others lack is
# left out. Cases named in the array $same_code run the same code in both
# programs (the C library's, for scale): their figures follow the table
# without a ratio, which would only measure the machine's noise, and they
# stay out of $BENCH_RATIOS.
table() {
  [ -z "${BENCH_BUILD_ONLY:-}" ] || return 0
  if [ $# -eq 1 ]; then
    printf '%-44s %18s\n' case ours
    best "$out/$1.txt" | awk -F'|' '{ printf "%-44s %10.2f %-7s\n", $2, $3, $4 }'
    return
  fi
  best "$out/$1.txt" > "$out/.best-ours"
  best "$out/$2.txt" > "$out/.best-base"
  : > "$out/.best-extra"
  if [ $# -gt 2 ]; then
    printf '%-44s %18s %18s %7s %18s\n' case ours "$2" ratio "$3"
    best "$out/$3.txt" > "$out/.best-extra"
  else
    printf '%-44s %18s %18s %7s\n' case ours "$2" ratio
  fi
  local same
  same=$(printf '%s|' ${same_code[@]+"${same_code[@]}"})
  awk -F'|' -v three=$(($# > 2)) -v same="$same" '
    BEGIN { n = split(same, s, "|"); for (i = 1; i <= n; i++) if (s[i] != "") skip[s[i]] = 1 }
    FILENAME ~ /best-base$/ { bv[$2] = $3; bu[$2] = $4; next }
    FILENAME ~ /best-extra$/ { ev[$2] = $3; eu[$2] = $4; next }
    !($2 in bv) || (three && !($2 in ev)) { next }
    $2 in skip { kept[k++] = sprintf("%-44s %10.2f %-7s %10.2f %-7s", $2, $3, $4, bv[$2], bu[$2]); next }
    { printf "%-44s %10.2f %-7s %10.2f %-7s %7.2f", $2, $3, $4, bv[$2], bu[$2], (bv[$2] > 0 ? $3 / bv[$2] : 0)
      if (three) printf " %10.2f %-7s", ev[$2], eu[$2]
      printf "\n" }
    END { if (k) { printf "the same code in both programs (the C library), no ratio:\n"
                   for (i = 0; i < k; i++) print kept[i] } }' \
    "$out/.best-base" "$out/.best-extra" "$out/.best-ours"
  case "$2" in baseline | baseline-*) ;; *) return 0 ;; esac
  [ -n "${BENCH_RATIOS:-}" ] || return 0
  # topic, case, ours, unit, baseline, unit, ratio; a baseline other than
  # the plain one is named beside the case.
  awk -F'|' -v topic="$topic" -v base="$2" -v same="$same" '
    BEGIN { n = split(same, s, "|"); for (i = 1; i <= n; i++) if (s[i] != "") skip[s[i]] = 1 }
    FILENAME ~ /best-base$/ { bv[$2] = $3; bu[$2] = $4; next }
    !($2 in bv) || ($2 in skip) { next }
    { c = $2; if (base != "baseline") c = c " [" base "]"
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%.3f\n", topic, c, $3, $4, bv[$2], bu[$2], (bv[$2] > 0 ? $3 / bv[$2] : 0) }' \
    "$out/.best-base" "$out/.best-ours" >> "$BENCH_RATIOS"
}
