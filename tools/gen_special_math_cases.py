#!/usr/bin/env python3
"""Prints the reference table of tests/support/special_math/cases.inc.

Each row is {function, n, m, a, b, c, reference}: the unsigned orders, up
to three floating arguments (all exact in float, so one row serves the f,
double and l forms) and the value to 40 digits, from mpmath.

    tools/gen_special_math_cases.py > tests/support/special_math/cases.inc
"""
import mpmath as mp

mp.mp.dps = 60

# The definitions of <cmath>, in mpmath's terms. assoc_legendre has no
# Condon-Shortley phase (mpmath's legenp has it); ellint_3's integrand is
# 1 / ((1 - nu sin^2) sqrt(1 - k^2 sin^2)), mpmath's ellippi(nu, phi, k^2).
FUNCS = {
    "assoc_laguerre": lambda n, m, x: mp.laguerre(n, m, x),
    "assoc_legendre": lambda l, m, x: (-1) ** m * mp.legenp(l, m, x, type=2),
    "beta": lambda x, y: mp.beta(x, y),
    "comp_ellint_1": lambda k: mp.ellipk(k * k),
    "comp_ellint_2": lambda k: mp.ellipe(k * k),
    "comp_ellint_3": lambda k, nu: mp.ellippi(nu, mp.pi / 2, k * k),
    "cyl_bessel_i": lambda nu, x: mp.besseli(nu, x),
    "cyl_bessel_j": lambda nu, x: mp.besselj(nu, x),
    "cyl_bessel_k": lambda nu, x: mp.besselk(nu, x),
    "cyl_neumann": lambda nu, x: mp.bessely(nu, x),
    "ellint_1": lambda k, phi: mp.ellipf(phi, k * k),
    "ellint_2": lambda k, phi: mp.ellipe(phi, k * k),
    "ellint_3": lambda k, nu, phi: mp.ellippi(nu, phi, k * k),
    "expint": lambda x: mp.ei(x),
    "hermite": lambda n, x: mp.hermite(n, x),
    "laguerre": lambda n, x: mp.laguerre(n, 0, x),
    "legendre": lambda l, x: mp.legendre(l, x),
    "riemann_zeta": lambda x: mp.zeta(x),
    "sph_bessel": lambda n, x: mp.sqrt(mp.pi / (2 * x)) * mp.besselj(n + 0.5, x),
    "sph_legendre": lambda l, m, t: mp.re(mp.spherharm(l, m, t, 0)),
    "sph_neumann": lambda n, x: mp.sqrt(mp.pi / (2 * x)) * mp.bessely(n + 0.5, x),
}

# Orders first, then the floating arguments; every value exact in float.
CASES = {
    "assoc_laguerre": [(0, 0, 0.5), (1, 2, 0.75), (5, 3, 2.5), (10, 1, 7.25), (20, 4, 30.5),
                       (3, 10, 1.5), (50, 2, 0.125), (12, 7, 40.0)],
    "assoc_legendre": [(2, 1, 0.5), (5, 3, -0.25), (10, 2, 0.875), (20, 10, 0.375), (3, 0, 0.75),
                       (30, 5, -0.625), (4, 5, 0.5), (60, 60, 0.25), (7, 0, 1.0)],
    "beta": [(0.5, 0.5), (1.5, 2.25), (10.5, 0.25), (100.5, 3.25), (200.5, 200.25),
             (0.0009765625, 3.5), (30.5, 40.75), (1.0, 1.0)],
    "comp_ellint_1": [(0.0,), (0.25,), (0.5,), (-0.75,), (0.9375,), (0.99951171875,)],
    "comp_ellint_2": [(0.0,), (0.25,), (0.5,), (-0.75,), (0.9375,), (0.99951171875,), (1.0,)],
    "comp_ellint_3": [(0.5, 0.25), (0.75, -0.5), (0.25, 0.875), (0.0, -4.5), (0.9375, 0.5),
                      (0.5, 0.0), (0.5, -1.0e6)],
    "cyl_bessel_i": [(0.0, 0.5), (0.5, 1.25), (1.0, 2.5), (2.25, 10.75), (10.5, 3.125),
                     (0.0, 50.5), (3.5, 100.25), (-0.75, 1.5), (-2.0, 3.5), (100.5, 20.25),
                     (0.25, 600.5)],
    "cyl_bessel_j": [(0.0, 0.5), (0.5, 1.25), (1.0, 2.5), (2.25, 9.75), (10.5, 3.125),
                     (0.0, 50.5), (3.5, 100.25), (50.25, 60.5), (0.75, 1000.5), (-0.75, 1.5),
                     (-3.0, 4.5), (20.0, 1.5), (5.5, 30.0), (120.0, 119.5)],
    "cyl_bessel_k": [(0.0, 0.5), (0.5, 1.25), (1.0, 2.5), (2.25, 10.75), (10.5, 3.125),
                     (0.0, 50.5), (3.5, 100.25), (-0.75, 1.5), (20.0, 1.5), (60.5, 0.25)],
    "cyl_neumann": [(0.0, 0.5), (0.5, 1.25), (1.0, 2.5), (2.25, 10.75), (10.5, 3.125),
                    (0.0, 50.5), (3.5, 100.25), (50.25, 60.5), (0.75, 1000.5), (-0.75, 1.5),
                    (-3.0, 4.5), (20.0, 1.5), (5.5, 30.0)],
    "ellint_1": [(0.5, 0.75), (0.875, 1.5), (-0.25, -1.25), (0.75, 10.5), (1.0, 1.25),
                 (0.9375, 3.125), (0.0, 0.5)],
    "ellint_2": [(0.5, 0.75), (0.875, 1.5), (-0.25, -1.25), (0.75, 10.5), (1.0, 1.25),
                 (0.9375, 3.125), (1.0, 4.0)],
    "ellint_3": [(0.5, 0.25, 0.75), (0.75, -0.5, 1.25), (0.25, 0.875, 1.0), (0.5, 0.5, 5.5),
                 (0.875, 1.5, 0.5), (0.0, 0.0, 1.0), (0.5, -3.0, -2.0),
                 (0.5, -1.0e3, 1.0), (0.5, -1.0e6, 1.0), (0.25, -8388608.0, 1.25)],
    "expint": [(-10.5,), (-1.5,), (-0.25,), (0.125,), (0.375,), (1.5,), (5.25,), (30.5,),
               (50.25,), (100.5,), (700.5,), (-700.5,)],
    "hermite": [(0, 1.5), (1, -0.75), (5, 2.25), (10, 0.5), (20, 3.5), (40, -1.25)],
    "laguerre": [(0, 1.5), (3, 1.25), (10, 2.5), (25, 50.5), (40, 0.75)],
    "legendre": [(0, 0.5), (1, -0.5), (5, 0.375), (10, 0.875), (50, -0.125), (100, 0.96875),
                 (7, 1.0)],
    "riemann_zeta": [(-20.5,), (-13.0,), (-2.0,), (-0.5,), (0.0,), (0.25,), (0.5,), (0.9375,),
                     (1.0625,), (1.5,), (2.0,), (3.5,), (10.0,), (30.5,), (70.0,), (-150.5,)],
    "sph_bessel": [(0, 0.5), (1, 2.5), (3, 10.25), (10, 1.5), (5, 50.5), (20, 30.25),
                   (2, 0.0009765625)],
    "sph_legendre": [(0, 0, 0.5), (1, 1, 0.75), (5, 2, 1.25), (10, 10, 0.5), (20, 3, 2.5),
                     (50, 25, 1.0), (3, 1, 0.0)],
    "sph_neumann": [(0, 0.5), (1, 2.5), (3, 10.25), (10, 1.5), (5, 50.5), (20, 30.25)],
}

ORDERS = {"assoc_laguerre": 2, "assoc_legendre": 2, "sph_legendre": 2, "hermite": 1,
          "laguerre": 1, "legendre": 1, "sph_bessel": 1, "sph_neumann": 1}


def lit(v):
    v = mp.mpf(v)
    if v == 0:
        return "0.0L"
    return mp.nstr(v, 40, min_fixed=1, max_fixed=0) + "L"


def main():
    print("// Generated by tools/gen_special_math_cases.py: do not edit.")
    for name, rows in CASES.items():
        k = ORDERS.get(name, 0)
        for row in rows:
            orders = list(row[:k]) + [0] * (2 - k)
            reals = [mp.mpf(v) for v in row[k:]]
            for v in row[k:]:
                assert float(mp.mpf(v)) == v and abs(v) < 2 ** 24 and (v * 2 ** 20).is_integer()
            ref = mp.re(FUNCS[name](*(list(row[:k]) + reals)))
            args = [lit(v) for v in reals] + ["0.0L"] * (3 - len(reals))
            print("{%s, %d, %d, %s, %s}," % (name, orders[0], orders[1], ", ".join(args), lit(ref)))


main()
