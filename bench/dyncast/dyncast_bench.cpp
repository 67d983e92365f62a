// dynamic_cast costs, first initialisation of statics under contention and
// thread_local destructors. Uses no library header, so the same source
// builds against this library and against a baseline.
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#include "../bench_timer.h"

extern "C" int __cxa_guard_acquire(long long*);
extern "C" void __cxa_guard_release(long long*);
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*);
extern "C" void* __dso_handle;

namespace {

// Single inheritance, five levels, and a sibling of the leaf.
struct A {
  virtual ~A() {}
  int a = 0;
};
struct B : A {
  int b = 0;
};
struct C : B {
  int c = 0;
};
struct D : C {
  int d = 0;
};
struct E : D {
  int e = 0;
};
struct F : D {
  int f = 0;
};

// Multiple inheritance.
struct L {
  virtual ~L() {}
  int l = 0;
};
struct R {
  virtual ~R() {}
  int r = 0;
};
struct M : L, R {
  int m = 0;
};
struct X1 {
  virtual ~X1() {}
  int x = 0;
};
struct X2 {
  virtual ~X2() {}
  int x = 0;
};
struct X3 {
  virtual ~X3() {}
  int x = 0;
};
struct X4 {
  virtual ~X4() {}
  int x = 0;
};
struct MM : X1, X2, X3, X4 {
  int mm = 0;
};

// Virtual diamond.
struct V {
  virtual ~V() {}
  int v = 0;
};
struct D1 : virtual V {
  int d1 = 0;
};
struct D2 : virtual V {
  int d2 = 0;
};
struct DD : D1, D2 {
  int dd = 0;
};

long sink;

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  return bench::per_call_ns(iters, 5, [&](long) { sink += reinterpret_cast<long>(op()); });
}

// Threads race through the same fresh guards, as threads meeting a
// function-local static for the first time do: the first to arrive runs a
// short initialiser, the others wait for it. Nanoseconds per guard.
struct GuardRace {
  long long* guards;
  long* values;
  long count;
  pthread_barrier_t* start;
  double begin[8], end[8];
};

struct Racer {
  GuardRace* race;
  int id;
};

void* guard_racer(void* arg) {
  GuardRace* r = static_cast<Racer*>(arg)->race;
  int id = static_cast<Racer*>(arg)->id;
  pthread_barrier_wait(r->start);
  r->begin[id] = bench::now_ns();
  long sum = 0;
  for (long i = 0; i < r->count; ++i) {
    if (__cxa_guard_acquire(&r->guards[i])) {
      long v = i;
      for (int k = 0; k < 64; ++k) v = v * 31 + k;  // the initialiser
      r->values[i] = v;
      __cxa_guard_release(&r->guards[i]);
    }
    sum += r->values[i];
  }
  r->end[id] = bench::now_ns();
  return reinterpret_cast<void*>(sum);
}

double guard_contended(int threads, long count) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    long long* guards = static_cast<long long*>(calloc(count, sizeof(long long)));
    long* values = static_cast<long*>(calloc(count, sizeof(long)));
    pthread_barrier_t start;
    pthread_barrier_init(&start, nullptr, threads);
    GuardRace race = {guards, values, count, &start, {}, {}};
    pthread_t tid[8];
    Racer racers[8];
    for (int i = 0; i < threads; ++i) {
      racers[i] = Racer{&race, i};
      pthread_create(&tid[i], nullptr, guard_racer, &racers[i]);
    }
    for (int i = 0; i < threads; ++i) pthread_join(tid[i], nullptr);
    double first = race.begin[0], last = race.end[0];
    for (int i = 1; i < threads; ++i) {
      if (race.begin[i] < first) first = race.begin[i];
      if (race.end[i] > last) last = race.end[i];
    }
    double ns = (last - first) / count;
    if (ns < best) best = ns;
    pthread_barrier_destroy(&start);
    free(guards);
    free(values);
  }
  return best;
}

// A thread registers destructors the way each thread_local object with
// one does on first use, then exits, which runs them. Nanoseconds per
// object, thread start and exit included (spread over many objects).
void count_down(void* p) { --*static_cast<long*>(p); }

void* tls_thread(void* arg) {
  long n = *static_cast<long*>(arg);
  long* live = static_cast<long*>(arg) + 1;
  for (long i = 0; i < n; ++i) {
    ++*live;
    __cxa_thread_atexit(count_down, live, &__dso_handle);
  }
  return nullptr;
}

double thread_local_dtors(long count) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    long state[2] = {count, 0};
    double t0 = bench::now_ns();
    pthread_t t;
    pthread_create(&t, nullptr, tls_thread, state);
    pthread_join(t, nullptr);
    double ns = (bench::now_ns() - t0) / count;
    if (state[1] != 0) abort();  // every destructor ran
    if (ns < best) best = ns;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  long iters = argc > 1 ? atol(argv[1]) : 2000000;
  E e;
  M m;
  MM mm;
  DD dd;

  struct Row {
    const char* name;
    double ns;
  };
  Row rows[] = {
      {"single: downcast A->E",
       measure(iters, [&] { return dynamic_cast<E*>(bench::opaque<A>(&e)); })},
      {"single: failed A->F",
       measure(iters, [&] { return dynamic_cast<F*>(bench::opaque<A>(&e)); })},
      {"single: downcast C->E",
       measure(iters, [&] { return dynamic_cast<E*>(bench::opaque<C>(&e)); })},
      {"multiple: downcast R->M",
       measure(iters, [&] { return dynamic_cast<M*>(bench::opaque<R>(&m)); })},
      {"multiple: cross L->R",
       measure(iters, [&] { return dynamic_cast<R*>(bench::opaque<L>(&m)); })},
      {"multiple: cross X1->X4",
       measure(iters, [&] { return dynamic_cast<X4*>(bench::opaque<X1>(&mm)); })},
      {"multiple: cross X4->X1",
       measure(iters, [&] { return dynamic_cast<X1*>(bench::opaque<X4>(&mm)); })},
      {"diamond: downcast V->DD",
       measure(iters, [&] { return dynamic_cast<DD*>(bench::opaque<V>(&dd)); })},
      {"diamond: cross D1->D2",
       measure(iters, [&] { return dynamic_cast<D2*>(bench::opaque<D1>(&dd)); })},
      {"guard: first init, 4 threads contending", guard_contended(4, iters / 100)},
      {"thread_local destructors: register, run", thread_local_dtors(iters / 20)},
  };
  for (const Row& r : rows) printf("%-36s %8.2f ns\n", r.name, r.ns);
  return 0;
}
