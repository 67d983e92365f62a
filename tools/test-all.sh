#!/usr/bin/env bash
# Installs what a fresh machine lacks, then builds and tests both targets:
# native x86_64, AArch64 (tests under qemu-aarch64), and native x86_64
# again with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=${TESSEL_JOBS:-$(nproc)}  # shared machines set a lower count
# The compilers' and linkers' heaps in transparent huge pages, grown and
# kept in large steps: a compile then takes a third of its page faults,
# which cost much on a virtual machine, and a fifth less time. The test
# programs run with the C library's defaults.
build_tunables=glibc.malloc.hugetlb=1:glibc.malloc.top_pad=33554432
build_tunables+=:glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=268435456
for preset in native aarch64 native-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  GLIBC_TUNABLES=$build_tunables cmake --build --preset "$preset" -j "$jobs" --target all tessel-tests
  ctest --preset "$preset" -j "$jobs"
done
