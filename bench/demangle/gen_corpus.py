#!/usr/bin/env python3
"""Writes a C++ source whose symbols make a demangling corpus: functions
and instantiations over randomly built types with deep templates, function
types, pointers to members, arrays, qualifiers, packs, lambdas and nested
names. Deterministic for a given seed.

    gen_corpus.py [--seed N] [--scale N] > corpus_src.cpp
"""
import argparse
import random

PRELUDE = r"""
typedef __SIZE_TYPE__ size_t;
template <class T> using ptr = T*;
template <class T> using lref = T&;
template <class T> using rref = T&&;
template <class T, int N> using arr = T[N];
template <class R, class... A> using fn = R(A...);
template <class C, class M> using mptr = M C::*;
template <class T> using cst = const T;
template <class T> using vol = volatile T;
namespace alpha { struct A {}; namespace beta { struct B {}; namespace gamma { struct C {}; } } }
namespace delta { inline namespace v2 { struct D {}; } enum E { e0 }; }
struct Top {};
template <class... T> struct T0 {};
template <class... T> struct T1 {};
namespace alpha { template <class... T> struct T2 {}; namespace beta { template <class... T> struct T3 {}; } }
template <int N> struct I {};
template <class T> void g1(T) {}
template <class T> T* g2(T*) { return 0; }
template <class... T> void g3(T...) {}
template <class T, class U> U* g4(T, U*) { return 0; }
template <class T> void g5(T&&) {}
template <template <class...> class TT, class... A> void g6(TT<A...>) {}
template <int N, class T> void g7(T (&)[N]) {}
template <class T> struct H {
  void m(T*) const {}
  int k(int, T*) && { return 0; }
  static T* s;
  H() {}
  ~H() {}
};
template <class T> T* H<T>::s = 0;
template <class T> inline int lam(T* p) {
  auto l = [](T* q, int) { return 0; };
  struct Local { static int f(T*) { return 1; } };
  return l(p, 1) + Local::f(p);
}
"""

BUILTINS = ["int", "char", "long", "unsigned", "double", "bool", "short",
            "signed char", "unsigned long", "long long", "float", "wchar_t",
            "char16_t", "unsigned char", "long double", "__int128"]
CLASSES = ["Top", "alpha::A", "alpha::beta::B", "alpha::beta::gamma::C",
           "delta::D", "delta::E"]
TEMPLATES = ["T0", "T1", "alpha::T2", "alpha::beta::T3"]


class Gen:
    def __init__(self, rnd, max_depth):
        self.r = rnd
        self.max_depth = max_depth

    def leaf(self):
        if self.r.random() < 0.6:
            return self.r.choice(BUILTINS)
        return self.r.choice(CLASSES)

    def obj(self, d, array_ok=True):
        """A complete object type."""
        if d >= self.max_depth:
            return self.leaf()
        k = self.r.random()
        if k < 0.25:
            return self.leaf()
        if k < 0.45:
            return self.tmpl(d)
        if k < 0.62:
            return "ptr<%s>" % self.pointee(d + 1)
        if k < 0.70 and array_ok:
            return "arr<%s, %d>" % (self.obj(d + 1), self.r.randint(1, 64))
        if k < 0.80:
            return "mptr<%s, %s>" % (self.r.choice(CLASSES[:5]), self.member(d + 1))
        if k < 0.90:
            return "cst<%s>" % self.obj(d + 1, array_ok)
        if k < 0.95:
            return "vol<%s>" % self.obj(d + 1, array_ok)
        return "I<%d>" % self.r.randint(0, 1000)

    def pointee(self, d):
        k = self.r.random()
        if k < 0.6:
            return self.obj(d)
        if k < 0.9:
            return self.fn(d)
        return self.r.choice(["void", "cst<void>"])

    def member(self, d):
        return self.fn(d) if self.r.random() < 0.4 else self.obj(d, False)

    def ret(self, d):
        k = self.r.random()
        if k < 0.3:
            return "void"
        if k < 0.45:
            return "lref<%s>" % self.obj(d)
        return self.obj(d, False)

    def fn(self, d):
        n = self.r.randint(0, 4)
        parts = [self.ret(d + 1)] + [self.param(d + 1) for _ in range(n)]
        return "fn<%s>" % ", ".join(parts)

    def param(self, d):
        k = self.r.random()
        if k < 0.15:
            return "lref<%s>" % (self.fn(d) if self.r.random() < 0.3 else self.obj(d))
        if k < 0.22:
            return "rref<%s>" % self.obj(d)
        return self.obj(d, False)

    def tmpl(self, d):
        n = self.r.randint(0, 4)
        args = []
        for _ in range(n):
            k = self.r.random()
            if k < 0.7:
                args.append(self.obj(d + 1))
            elif k < 0.85:
                args.append(self.fn(d + 1))
            else:
                args.append("lref<%s>" % self.obj(d + 1))
        return "%s<%s>" % (self.r.choice(TEMPLATES), ", ".join(args))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--scale", type=int, default=1000)
    a = ap.parse_args()
    r = random.Random(a.seed)
    g = Gen(r, 5)
    out = [PRELUDE]
    ns_names = ["n%d" % i for i in range(12)]
    for i in range(a.scale * 3):
        params = ", ".join(g.param(0) for _ in range(r.randint(0, 5)))
        ns = r.sample(ns_names, r.randint(0, 3))
        body = "void f%d(%s) {}" % (i, params)
        for n in reversed(ns):
            body = "namespace %s { %s }" % (n, body)
        out.append(body)
    # Instantiations through taken addresses: implicit, so two spellings
    # of one type are no error.
    v = [0]

    def take(expr):
        v[0] += 1
        out.append("auto* v%d = &%s;" % (v[0], expr))

    for i in range(a.scale * 3):
        which = r.randint(1, 7)
        if which == 1:
            take("g1<%s>" % g.param(0))
        elif which == 2:
            take("g2<%s>" % g.obj(0, False))
        elif which == 3:
            take("g3<%s>" % ", ".join(g.param(1) for _ in range(r.randint(0, 4))))
        elif which == 4:
            take("g4<%s, %s>" % (g.obj(0, False), g.obj(0, False)))
        elif which == 5:
            take("g5<lref<%s>>" % g.obj(0, False))
        elif which == 6:
            ts = [g.obj(1) for _ in range(r.randint(0, 3))]
            take("g6<%s%s>" % (r.choice(TEMPLATES), "".join(", " + t for t in ts)))
        else:
            take("g7<%d, %s>" % (r.randint(1, 9), g.obj(0, False)))
    for i in range(a.scale):
        t = g.obj(1, False)
        out.append("void use_h%d() { H<%s> h; h.m(0); H<%s>().k(0, 0); (void)H<%s>::s; }"
                   % (i, t, t, t))
        take("lam<%s>" % g.obj(1, False))
    print("\n".join(out))


if __name__ == "__main__":
    main()
