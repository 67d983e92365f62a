// dynamic_cast and initialised-guard costs. Uses no library header, so the
// same source builds against this library and against a baseline.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

extern "C" int __cxa_guard_acquire(long long*);

namespace {

template <class T>
inline T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// Single inheritance, five levels, and a sibling of the leaf.
struct A { virtual ~A() {} int a = 0; };
struct B : A { int b = 0; };
struct C : B { int c = 0; };
struct D : C { int d = 0; };
struct E : D { int e = 0; };
struct F : D { int f = 0; };

// Multiple inheritance.
struct L { virtual ~L() {} int l = 0; };
struct R { virtual ~R() {} int r = 0; };
struct M : L, R { int m = 0; };
struct X1 { virtual ~X1() {} int x = 0; };
struct X2 { virtual ~X2() {} int x = 0; };
struct X3 { virtual ~X3() {} int x = 0; };
struct X4 { virtual ~X4() {} int x = 0; };
struct MM : X1, X2, X3, X4 { int mm = 0; };

// Virtual diamond.
struct V { virtual ~V() {} int v = 0; };
struct D1 : virtual V { int d1 = 0; };
struct D2 : virtual V { int d2 = 0; };
struct DD : D1, D2 { int dd = 0; };

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e9 + ts.tv_nsec;
}

long sink;

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    double t0 = now();
    for (long i = 0; i < iters; ++i) sink += reinterpret_cast<long>(op());
    double t = (now() - t0) / iters;
    if (t < best) best = t;
  }
  return best;
}

int& counter() {
  static int value = static_cast<int>(sink) + 1;  // a function-local static
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  long iters = argc > 1 ? atol(argv[1]) : 2000000;
  E e;
  M m;
  MM mm;
  DD dd;
  long long guard = 1;  // initialised
  counter();

  struct Row {
    const char* name;
    double ns;
  };
  Row rows[] = {
      {"single: downcast A->E", measure(iters, [&] { return dynamic_cast<E*>(opaque<A>(&e)); })},
      {"single: failed A->F", measure(iters, [&] { return dynamic_cast<F*>(opaque<A>(&e)); })},
      {"single: downcast C->E", measure(iters, [&] { return dynamic_cast<E*>(opaque<C>(&e)); })},
      {"multiple: downcast R->M", measure(iters, [&] { return dynamic_cast<M*>(opaque<R>(&m)); })},
      {"multiple: cross L->R", measure(iters, [&] { return dynamic_cast<R*>(opaque<L>(&m)); })},
      {"multiple: cross X1->X4", measure(iters, [&] { return dynamic_cast<X4*>(opaque<X1>(&mm)); })},
      {"multiple: cross X4->X1", measure(iters, [&] { return dynamic_cast<X1*>(opaque<X4>(&mm)); })},
      {"diamond: downcast V->DD", measure(iters, [&] { return dynamic_cast<DD*>(opaque<V>(&dd)); })},
      {"diamond: cross D1->D2", measure(iters, [&] { return dynamic_cast<D2*>(opaque<D1>(&dd)); })},
      {"guard: __cxa_guard_acquire, done",
       measure(iters, [&] { return reinterpret_cast<void*>(long(__cxa_guard_acquire(opaque(&guard)))); })},
      {"guard: initialised static", measure(iters, [&] { return &counter(); })},
  };
  for (const Row& r : rows) printf("%-36s %8.2f ns\n", r.name, r.ns);
  return 0;
}
