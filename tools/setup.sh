#!/usr/bin/env bash
# Make a fresh Debian machine ready to build and test both targets.
# Idempotent: a second run only checks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tc="$top/.toolchain/aarch64"

need=()
for cmd in clang clang-format ld.lld llvm-objcopy ninja cmake qemu-aarch64 readelf python3 pkg-config make msgfmt; do
  command -v "$cmd" >/dev/null || need+=("$cmd")
done
# The directory alone proves nothing: kernel headers for the target live there too.
[ -e /usr/aarch64-linux-gnu/lib/crt1.o ] || need+=(cross-libc)

if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  # The compiler-support runtime is unpacked below, not installed: its
  # package dependencies would pull in another C++ runtime.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    clang clang-format lld llvm ninja-build cmake qemu-user libc6-dev-arm64-cross binutils python3 \
    pkg-config make gettext >/dev/null
fi

if [ ! -e "$tc/.done" ]; then
  rm -rf "$tc" && mkdir -p "$tc/debs"
  debs=(libgcc-12-dev-arm64-cross libgcc-s1-arm64-cross)
  # Package lists may be missing or stale when nothing had to be installed.
  if ! (cd "$tc/debs" && apt-get download -qq "${debs[@]}"); then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    (cd "$tc/debs" && apt-get download -qq "${debs[@]}")
  fi
  for d in "$tc"/debs/*.deb; do dpkg -x "$d" "$tc"; done
  # clang finds crt files and the C library through the gcc toolchain root;
  # join the cross C library into the unpacked tree.
  for sub in include lib; do
    mkdir -p "$tc/usr/aarch64-linux-gnu/$sub"
    cp -rsn /usr/aarch64-linux-gnu/$sub/. "$tc/usr/aarch64-linux-gnu/$sub/" 2>/dev/null || true
  done
  for f in lib/crt1.o lib/libc.so lib/libgcc_s.so.1 include/stdio.h; do
    [ -e "$tc/usr/aarch64-linux-gnu/$f" ] || { echo "setup: $tc lacks $f" >&2; exit 1; }
  done
  ls "$tc"/usr/lib/gcc-cross/aarch64-linux-gnu/*/crtbegin.o >/dev/null ||
    { echo "setup: $tc lacks the compiler-support runtime" >&2; exit 1; }
  touch "$tc/.done"
fi
echo "toolchain ready: $tc"
