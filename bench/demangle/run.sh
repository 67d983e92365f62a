#!/usr/bin/env bash
# Demangling benchmark: libtessel's __cxa_demangle against the LLVM C++
# runtime's, the same source built twice, run side by side on one corpus.
#
#   bench/demangle/run.sh [BUILD-DIR]     (default build/native, built
#                                          with `cmake --build --preset native`)
# Environment: SECONDS_PER_RUN (default 0.5), ROUNDS (default 10), SCALE (corpus
# size, default 1000).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$top/build/native}" && pwd)
lib="$build/src"
[ -e "$lib/libtessel.so" ] || { echo "no $lib/libtessel.so: build the native preset first" >&2; exit 2; }
out="$build/bench/demangle"
mkdir -p "$out"
secs=${SECONDS_PER_RUN:-0.5}

# The baseline needs the LLVM C++ runtime's development files.
if ! [ -e /usr/lib/llvm-14/lib/libc++abi.so ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y -qq libc++-14-dev libc++abi-14-dev >/dev/null
fi

# Corpus: the exported names, and the symbols of a generated source.
python3 "$top/bench/demangle/gen_corpus.py" --scale "${SCALE:-1000}" > "$out/corpus_src.cpp"
clang++ -std=c++17 -nostdinc++ -w -c "$out/corpus_src.cpp" -o "$out/corpus_src.o"
{
  find "$top/symbols" -name '*.syms' -exec cat {} + | awk '$1 !~ /^#/ && NF >= 4 {print $4}' |
    sed 's/@.*//' | grep '^_Z' || true
  nm "$out/corpus_src.o" | awk '{print $NF}' | grep '^_Z'
} | sort -u > "$out/corpus.txt"
echo "corpus: $(wc -l < "$out/corpus.txt") names"

clang++ -std=c++17 -O2 -nostdinc++ -nostdlib++ "$top/bench/demangle/bench.cpp" \
  -L"$lib" -ltessel -Wl,-rpath,"$lib" -o "$out/bench-tessel"
clang++ -std=c++17 -O2 -stdlib=libc++ "$top/bench/demangle/bench.cpp" \
  -lc++abi -o "$out/bench-baseline"

# Alternate the two several times and keep each one's best run: the
# machine may be shared, and interference only ever slows a run down.
rounds=${ROUNDS:-10}
best() { sort -t: -k2 -g | head -1; }
ours=""; base=""
for _ in $(seq "$rounds"); do
  ours+=$("$out/bench-tessel" "$out/corpus.txt" "$secs" | sed 's/.*: \([0-9.]*\) ns\/name/x:\1/')$'\n'
  base+=$("$out/bench-baseline" "$out/corpus.txt" "$secs" | sed 's/.*: \([0-9.]*\) ns\/name/x:\1/')$'\n'
done
"$out/bench-tessel" "$out/corpus.txt" 0 | sed 's/, [0-9]* passes.*//;s/^/libtessel: /'
"$out/bench-baseline" "$out/corpus.txt" 0 | sed 's/, [0-9]* passes.*//;s/^/baseline:  /'
a=$(printf '%s' "$ours" | grep . | best | cut -d: -f2)
b=$(printf '%s' "$base" | grep . | best | cut -d: -f2)
echo "time per name, best of $rounds runs of ${secs}s: libtessel $a ns, baseline $b ns"
awk -v a="$a" -v b="$b" 'BEGIN { printf "ratio (libtessel / baseline): %.3f\n", a / b }'
