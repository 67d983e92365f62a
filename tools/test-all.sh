#!/usr/bin/env bash
# Installs what a fresh machine lacks, then builds and tests both targets:
# native x86_64, AArch64 (tests under qemu-aarch64), and native x86_64
# again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=${TESSEL_JOBS:-$(nproc)}  # shared machines set a lower count
for preset in native aarch64 native-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target all tessel-tests
  ctest --preset "$preset" -j "$jobs"
done
