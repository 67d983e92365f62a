#!/usr/bin/env bash
# Demangling throughput: this library's __cxa_demangle against the LLVM C++
# runtime's, the same source built twice and run side by side on two
# corpora: the names the library exports plus the symbols of a generated
# source, and the real dynamic symbols of the LLVM shared library (a large
# C++ library that is not a C++ runtime), when one is installed.
#   bench/demangle/run.sh [--lib DIR] [--out DIR] [--iters N] [--runs N]
# (defaults: build/native/src, build/bench-demangle, 5 passes per run over
# each corpus, 5 runs). Needs the library built and the LLVM C++ library's
# development packages.
set -euo pipefail
. "$(dirname "$0")/../side_by_side.sh"
bench_options demangle 5 5 "$@"
need_library
need_baseline

# The generated corpus: the exported names, and the symbols of a source.
python3 "$top/bench/demangle/gen_corpus.py" --scale 1000 > "$out/corpus_src.cpp"
clang++ -std=c++17 -nostdinc++ -w -c "$out/corpus_src.cpp" -o "$out/corpus_src.o"
{
  find "$top/symbols" -name '*.syms' -exec cat {} + | awk '$1 !~ /^#/ && NF >= 4 {print $4}' |
    sed 's/@.*//' | grep '^_Z' || true
  nm "$out/corpus_src.o" | awk '{print $NF}' | grep '^_Z'
} | sort -u > "$out/generated.txt"
args=("generated=$out/generated.txt")
echo "generated: $(wc -l < "$out/generated.txt") names"

# The LLVM library's defined C++ dynamic symbols.
llvm=$(ls /usr/lib/llvm-*/lib/libLLVM-*.so* 2>/dev/null | sort -V | tail -1 || true)
if [ -n "$llvm" ]; then
  readelf --dyn-syms -W "$llvm" | awk '$7 != "UND" { print $8 }' | sed 's/@.*//' |
    grep '^_Z' | sort -u > "$out/llvm.txt"
  args+=("llvm-dynsym=$out/llvm.txt")
  echo "llvm-dynsym: $(wc -l < "$out/llvm.txt") names from $llvm"
else
  echo "no LLVM shared library found: the real-symbol corpus is skipped"
fi

ours "$top/bench/demangle/bench.cpp" "$out/ours"
baseline "$top/bench/demangle/bench.cpp" "$out/baseline"
alternate "$runs" "$iters" ours baseline
table ours baseline
