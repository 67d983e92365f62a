# Shared by the side-by-side benchmarks (sourced; needs $out set). Each
# program takes an iteration count and prints lines "<case> <value> <unit>".

# alternate RUNS ITERS PROGRAM...: runs the programs of $out in turn, RUNS
# times, each appending to $out/PROGRAM.txt; through the command in the
# array $run (an emulator) where one is set. Alternating and keeping each
# case's best value keeps the machine's other load out: it only ever adds.
alternate() {
  local runs=$1 iters=$2 p
  shift 2
  for p in "$@"; do : > "$out/$p.txt"; done
  for _ in $(seq "$runs"); do
    for p in "$@"; do ${run[@]+"${run[@]}"} "$out/$p" "$iters" >> "$out/$p.txt"; done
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
table() {
  if [ $# -eq 1 ]; then
    printf '%-44s %11s\n' case ours
    best "$out/$1.txt" | awk -F'|' '{ printf "%-44s %9.2f%-2s\n", $2, $3, $4 }'
  elif [ $# -gt 2 ]; then
    printf '%-44s %11s %11s %7s %11s\n' case ours libc++ ratio "$3"
    join -t'|' -j1 <(best "$out/$1.txt") <(best "$out/$2.txt") | join -t'|' -j1 - <(best "$out/$3.txt") |
      awk -F'|' '{ printf "%-44s %9.2f%-2s %9.2f%-2s %7.2f %9.2f%-2s\n",
                   $2, $3, $4, $6, $7, ($6 > 0 ? $3 / $6 : 0), $9, $10 }'
  else
    printf '%-44s %11s %11s %7s\n' case ours libc++ ratio
    join -t'|' -j1 <(best "$out/$1.txt") <(best "$out/$2.txt") |
      awk -F'|' '{ printf "%-44s %9.2f%-2s %9.2f%-2s %7.2f\n", $2, $3, $4, $6, $7, ($6 > 0 ? $3 / $6 : 0) }'
  fi
}
