#!/bin/sh
# imports_check.sh PROGRAM: fails when PROGRAM imports a string member that
# an optimised program compiles into itself (compare, find, rfind, swap,
# operator+=, the copy constructor, operator==) from the library.
set -eu
prog=$1
syms=$(readelf --dyn-syms -W "$prog" | awk '$7 == "UND" { print $8 }' | sed 's/@.*//')
[ -n "$syms" ] || { echo "no dynamic symbols read from $prog" >&2; exit 1; }
# std::string of the copy-on-write family (Ss) and of the small-buffer one.
str='(Ss|St7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE)'
self='S(s|4_)'
members="7compareE(RK${self}|PKc)\$|4findE|5rfindE|4swapER${self}\$|pLE|C[12]ERK${self}\$"
bad=$(printf '%s\n' $syms | grep -E "^_ZNK?${str}(${members})|^_ZSteq" || true)
if [ -n "$bad" ]; then
  echo "$prog calls the library for members it should compile inline:" >&2
  printf '%s\n' "$bad" | llvm-cxxfilt >&2 2>/dev/null || printf '%s\n' "$bad" >&2
  exit 1
fi
