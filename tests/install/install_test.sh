#!/bin/sh
# install_test.sh CMAKE BUILD SOURCE LIBDIR DRIVER CXX [RUNNER...]
# Installs BUILD into a fresh prefix outside the source tree and uses it as
# a new user would; RUNNER (qemu for a cross build) runs the programs.
set -eu
cmake=$1 build=$2 src=$3 libdir_rel=$4 driver_name=$5 cxx=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessel-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
libdir=$prefix/$libdir_rel
driver=$prefix/bin/$driver_name
want="hypot 5.000000, stoi refused x"
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
# expect_quiet LABEL CMD...: CMD succeeds and writes nothing to stderr.
expect_quiet() {
  label=$1
  shift
  if ! "$@" 2>"$tmp/err" || [ -s "$tmp/err" ]; then
    fail "$label"
    cat "$tmp/err" >&2
  fi
}
# expect_run LABEL PROGRAM: PROGRAM prints the expected line.
# expect_run LABEL [RUNNER...] PROGRAM: PROGRAM needs libtessel and no
# other C++ library, and prints the expected line.
expect_run() {
  label=$1
  shift
  for last; do :; done
  needed=$(readelf -d "$last" | grep NEEDED || true)
  case $needed in
    *libtessel.so.6*) ;;
    *) fail "$label does not need libtessel" ;;
  esac
  case $needed in
    *libstdc++*|*libc++*) fail "$label needs another C++ library" ;;
  esac
  got=$("$@" 2>&1) || true
  [ "$got" = "$want" ] || fail "$label printed '$got'"
}
# The runner's words, then the program.
run() { "$@"; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cp "$here/hello.cpp" "$tmp/"
cd "$tmp"

# Nothing installed leads back into the source or build tree.
if grep -rlI -e "$src" -e "$build" "$prefix" >&2; then fail "installed text names the tree"; fi
if find "$prefix" -type l -exec readlink {} \; | grep -e "$src" -e "$build" >&2; then
  fail "installed link into the tree"
fi

# The library is installed stripped, its debug information beside it in the
# file its .gnu_debuglink names; neither names the tree.
lib=$libdir/libtessel.so.6
readelf -SW "$lib" >sections.txt
if grep -q -e "\.debug_" -e " \.symtab" sections.txt; then fail "installed library not stripped"; fi
readelf -p .gnu_debuglink "$lib" 2>/dev/null | grep -q "libtessel\.so\.6\.debug" ||
  fail "no .gnu_debuglink to libtessel.so.6.debug"
if readelf -SW "$build/src/libtessel.so.6" | grep -q "\.debug_line"; then
  readelf -SW "$lib.debug" | grep -q "\.debug_line" || fail "libtessel.so.6.debug has no line table"
  readelf --debug-dump=info "$lib.debug" | grep -m1 "Version:" | grep -q "4$" ||
    fail "libtessel.so.6.debug is not DWARF 4"
fi
for f in "$lib" "$lib.debug"; do
  if grep -aqF -e "$src/" -e "$build/" "$f"; then fail "$f names the tree"; fi
done

# The driver: compile-only steps with -Werror draw no warning; link, run.
expect_quiet "compile -c" "$driver" -Werror -Wall -c hello.cpp -o hello.o
for step in -fsyntax-only -E -S -M; do
  expect_quiet "compile $step" "$driver" -Werror $step hello.cpp -o "$tmp/out$step"
done
expect_quiet "link objects" "$driver" -Werror hello.o -o hello
expect_run "driver-built program" run "$@" ./hello
readelf -d hello | grep -q "PATH.*\[$libdir\]" || fail "no rpath to $libdir"

"$driver" --version >version.txt || fail "--version failed"
grep -q "libtessel 6" version.txt && grep -q "headers: $prefix/include/tessel" version.txt &&
  grep -q "library: $libdir/libtessel.so.6" version.txt && grep -q "clang version" version.txt ||
  { fail "--version says"; cat version.txt >&2; }
"$driver" --help >help.txt && grep -q "usage:" help.txt && grep -q OVERVIEW help.txt ||
  fail "--help"

if "$driver" 2>err.txt; then fail "no input: success"; fi
grep -q "no input files" err.txt && ! grep -q main err.txt || { fail "no input says"; cat err.txt >&2; }
if "$driver" -static hello.cpp -o static 2>err.txt; then fail "-static: success"; fi
grep -q "shared library only" err.txt || { fail "-static says"; cat err.txt >&2; }

# A Makefile with pkg-config, only the installed .pc file in view. Every
# program below must reach our headers through the flags the install gives:
# without them the compiler would use its own C++ library.
mkdir make && cp hello.cpp make/ && cp "$here/Makefile.user" make/Makefile
# A cross build names the target only: the .pc file adds the rest.
cc_cross=""
triple=$(uname -m)-linux-gnu
if [ "$driver_name" != tessel-c++ ]; then
  triple=${driver_name%-tessel-c++}
  cc_cross="--target=$triple"
fi
# The Makefile adds to CXXFLAGS from the environment.
expect_quiet "make with pkg-config" env PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH= \
  CXXFLAGS=-Werror make -s -C make CXX="$cxx $cc_cross"
expect_run "pkg-config-built program" run "$@" make/hello

# A CMake project with find_package(Tessel), through the installed
# toolchain file of the target, which keeps even the compiler's probe off
# any other C++ library; with -Werror, neither compiles nor links warn.
mkdir cmake && cp hello.cpp cmake/ && cp "$here/project.cmake" cmake/CMakeLists.txt
cfg="-DCMAKE_TOOLCHAIN_FILE=$prefix/lib/cmake/Tessel/$triple-toolchain.cmake"
if [ ! -f "$prefix/lib/cmake/Tessel/$triple-toolchain.cmake" ]; then fail "no $triple-toolchain.cmake"; fi
if CXXFLAGS=-Werror "$cmake" -S cmake -B cmake/build -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
     -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $cfg >cmake.log 2>&1 &&
   "$cmake" --build cmake/build >>cmake.log 2>&1; then
  expect_run "find_package-built program" run "$@" cmake/build/hello
  grep -q -e "-nostdinc++.*-isystem $prefix/include/tessel" -e "-isystem $prefix/include/tessel.*-nostdinc++" \
    cmake/build/compile_commands.json || fail "find_package target's compile flags"
else
  fail "CMake project"
  cat cmake.log >&2
fi

[ $failed = 0 ] && echo "install: all passed"
exit $failed
