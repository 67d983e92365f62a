#!/bin/sh
# debuggers_test.sh CMAKE BUILD SOURCE DRIVER
# Installs BUILD into a fresh prefix and runs a program built with the
# installed driver under valgrind and gdb: both read the stripped library's
# debug information from the file its .gnu_debuglink names, and gdb shows
# the library's sources by their paths in the tree, found from the top of the
# tree given as a source directory. Skipped (77) where
# either tool is missing.
set -eu
cmake=$1 build=$2 src=$3 driver_name=$4
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessel-debuggers.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
want="hypot 5.000000, stoi refused x"
failed=0 skipped=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
cd "$tmp"
cp "$here/hello.cpp" .
"$prefix/bin/$driver_name" hello.cpp -o hello || fail "driver"

if command -v valgrind >/dev/null; then
  # Any error, a definite leak, or valgrind giving up on the library's
  # debug information fails.
  if valgrind -q --demangle=no --error-exitcode=1 --leak-check=full \
       --errors-for-leak-kinds=definite,indirect ./hello >out.txt 2>err.txt; then
    [ "$(cat out.txt)" = "$want" ] || fail "under valgrind the program printed '$(cat out.txt)'"
    [ ! -s err.txt ] || { fail "valgrind reported"; cat err.txt >&2; }
  else
    fail "valgrind"
    cat out.txt err.txt >&2
  fi
else
  echo "SKIPPED: no valgrind here" >&2
  skipped=1
fi

if command -v gdb >/dev/null; then
  # The throw inside the library stops at a line of its source.
  gdb -nx -batch -iex "set debuginfod enabled off" -iex "set breakpoint pending on" \
      -ex "directory $src" -ex "break __cxa_throw" -ex run -ex "info source" \
      ./hello >gdb.txt 2>&1 || true
  grep -Eq "__cxa_throw \(.*\) at src/abi/[a-z_]+\.cpp:[0-9]+" gdb.txt &&
    grep -Eq "^Current source file is src/abi/[a-z_]+\.cpp" gdb.txt &&
    ! grep -q "No such file" gdb.txt ||
    { fail "gdb does not show __cxa_throw in the library's source"; cat gdb.txt >&2; }
else
  echo "SKIPPED: no gdb here" >&2
  skipped=1
fi

[ $failed = 0 ] || exit 1
[ $skipped = 0 ] || exit 77
echo "debuggers: all passed"
