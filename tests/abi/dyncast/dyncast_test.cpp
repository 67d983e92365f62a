// dynamic_cast over the inheritance shapes, with the hints the compiler
// computes at each cast site. Every success is checked against the address
// a static conversion gives; failures must be null (or bad_cast for
// references).
#include <cxxabi.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <typeinfo>

#include "check.h"

namespace {

// Keeps the optimiser from knowing the dynamic type behind a pointer.
template <class T>
T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// Single inheritance.
struct A {
  virtual ~A() {}
  int a = 1;
};
struct B : A {
  int b = 2;
};
struct C : B {
  int c = 3;
};
// Deeper, with a sibling beside the chain at two depths: a cast to a
// sibling fails however the walk skips the nodes that cannot match.
struct D : C {
  int d = 4;
};
struct E : D {
  int e = 5;
};
struct Cs : B {
  int cs = 6;
};
struct Es : D {
  int es = 7;
};

// Two independent bases.
struct L {
  virtual ~L() {}
  int l = 1;
};
struct R {
  virtual ~R() {}
  int r = 2;
};
struct M : L, R {
  int m = 3;
};
// A single-inheritance chain ending at a class with two bases.
struct SM : M {
  int sm = 4;
};

// A base repeated without virtual inheritance, plus an unrelated base.
struct X {
  virtual ~X() {}
  int x = 1;
};
struct P1 : X {
  int p1 = 2;
};
struct P2 : X {
  int p2 = 3;
};
struct Y {
  virtual ~Y() {}
  int y = 4;
};
struct Z : P1, P2, Y {
  int z = 5;
};

// Virtual diamond.
struct V {
  virtual ~V() {}
  int v = 1;
};
struct D1 : virtual V {
  int d1 = 2;
};
struct D2 : virtual V {
  int d2 = 3;
};
struct DD : D1, D2 {
  int dd = 4;
};

// V both as a virtual base (through D1) and a non-virtual one (through NV).
struct NV : V {
  int nv = 5;
};
struct Mix : D1, NV {
  int mix = 6;
};

// A private base next to a public one.
struct Q : private L, public R {
  L* as_l() { return this; }
};
// A virtual diamond with one private arm: the shared V stays public
// through the other arm.
struct PD : private D1, public D2 {
  V* via_d1() { return static_cast<D1*>(this); }
  D1* d1() { return this; }
};
// The shared V a private direct base, and public through D2: its direct
// path alone does not give its access.
struct PV : private virtual V, public D2 {
  V* v() { return static_cast<D2*>(this); }
};
// A virtual base that is not shared: its one path is the direct one.
struct VL : virtual L, R {
  int vl = 7;
};

// The target occurs twice, each containing its own copy of the source.
struct T {
  virtual ~T() {}
  int t = 1;
};
struct T1 : T {
  int t1 = 2;
};
struct U1 : T1 {
  int u1 = 3;
};
struct U2 : T1 {
  int u2 = 4;
};
struct UU : U1, U2, Y {
  int uu = 5;
};

// The target occurs twice and the source occurs twice inside each target
// (hint -3): only the search below each target can tell them apart.
struct S {
  virtual ~S() {}
  int s = 1;
};
struct Sa : S {
  int sa = 2;
};
struct Sb : S {
  int sb = 3;
};
struct Tg : Sa, Sb {
  int tg = 4;
};
struct K1 : Tg {
  int k1 = 5;
};
struct K2 : Tg {
  int k2 = 6;
};
struct KK : K1, K2 {
  int kk = 7;
};

// The target occurs twice and shares one virtual source: ambiguous.
struct Tv : virtual S {
  int tv = 1;
};
struct W1 : Tv {
  int w1 = 2;
};
struct W2 : Tv {
  int w2 = 3;
};
struct WW : W1, W2 {
  int ww = 4;
};

// Casts made while a base is being constructed.
struct Late;
const void* during_ctor_down = &during_ctor_down;
const void* during_ctor_cross = &during_ctor_cross;
struct S1 {
  S1();
  virtual ~S1() {}
};
struct S2 {
  virtual ~S2() {}
  int s2 = 7;
};
struct Late : S1, S2 {};
S1::S1() {
  during_ctor_down = dynamic_cast<Late*>(opaque(this));
  during_ctor_cross = dynamic_cast<S2*>(opaque(this));
}

// The same with a virtual base, so the object's table is a construction
// table while the base runs.
struct VB {
  virtual ~VB() {}
  int vb = 1;
};
struct LateV;
const void* during_vctor = &during_vctor;
struct CB : virtual VB {
  CB();
};
struct LateV : CB {
  int lv = 2;
};
struct LateW : S2, CB {
  int lw = 3;
};  // CB away from offset 0
CB::CB() { during_vctor = dynamic_cast<LateV*>(opaque(static_cast<VB*>(this))); }

struct Row {
  const char* label;
  const void* got;
  const void* want;
};

// A name as another module's copy of a descriptor would hold it: equal
// text at another address.
struct NameCopy {
  char text[64];
  explicit NameCopy(const std::type_info& t) {
    CHECK(t.name()[0] != '*' && strlen(t.name()) < sizeof text);
    strcpy(text, t.name());
  }
};

// Names are compared several bytes a step but never read across a page
// boundary: copies of C's descriptor (of its descriptor class, with its
// base) whose names end on the last byte before a page without access, and
// ones that differ from it at each position, as the target of a cast of a C.
void names_at_a_page_end(A* c_a, const void* want) {
  const long page = sysconf(_SC_PAGESIZE);
  char* area = static_cast<char*>(
      mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  CHECK(area != MAP_FAILED);
  if (area == MAP_FAILED) return;
  CHECK(mprotect(area + page, size_t(page), PROT_NONE) == 0);
  const abi::__class_type_info* ta = static_cast<const abi::__class_type_info*>(&typeid(A));
  const abi::__class_type_info* c_base =
      static_cast<const abi::__si_class_type_info*>(&typeid(C))->__base_type;
  const char* name = typeid(C).name();
  const size_t len = strlen(name);
  for (size_t gap = 0; gap < 10; ++gap) {
    // The copy's terminator is gap bytes before the protected page.
    char* text = area + page - 1 - gap - len;
    memcpy(text, name, len + 1);
    char row[32];
    snprintf(row, sizeof row, "equal, gap %zu", gap);
    CHECK_AT(
        abi::__dynamic_cast(c_a, ta, new (area) abi::__si_class_type_info(text, c_base), 0) == want,
        row);
    // Each character changed in turn; with room, one more at the end.
    for (size_t at = 0; at < len + (gap > 0); ++at) {
      const char keep = text[at];
      text[at] = '#';  // in no mangled name
      if (at == len) text[at + 1] = '\0';
      snprintf(row, sizeof row, "differs at %zu, gap %zu", at, gap);
      CHECK_AT(abi::__dynamic_cast(c_a, ta, new (area) abi::__si_class_type_info(text, c_base),
                                   0) == nullptr,
               row);
      text[at] = keep;
    }
  }
  munmap(area, size_t(2 * page));
}

// A complete object of three polymorphic bases laid out by hand, 16 bytes
// apart, for descriptor graphs no single module emits: each base's table
// pointer points just past a table prefix (offset to top, complete type).
struct made_object {
  struct prefix {
    std::ptrdiff_t to_top;
    const std::type_info* type;
    const void* end;
  };
  prefix tables[3];
  const void* words[6];
  explicit made_object(const std::type_info* whole) {
    for (int i = 0; i < 3; ++i) {
      tables[i] = prefix{-16 * i, whole, nullptr};
      words[2 * i] = &tables[i].end;
      words[2 * i + 1] = nullptr;
    }
  }
  void* base(int i) { return &words[2 * i]; }
};

// Its descriptor: three public bases at offsets 0, 16 and 32; `flags` say
// whether a class occurs twice.
struct made_type {
  abi::__vmi_class_type_info info;
  abi::__base_class_type_info more[2];
  made_type(const char* name, int flags, const abi::__class_type_info* b0,
            const abi::__class_type_info* b1, const abi::__class_type_info* b2)
      : info(name, flags) {
    const long pub = abi::__base_class_type_info::__public_mask;
    const int shift = abi::__base_class_type_info::__offset_shift;
    info.__base_count = 3;
    info.__base_info[0] = {b0, pub};
    more[0] = {b1, (16L << shift) | pub};
    more[1] = {b2, (32L << shift) | pub};
  }
};

// One class's descriptor duplicated, as two modules that each keep their
// own copy hold it, inside one hierarchy: the copies are one type by name,
// so a class holding both has that base twice, and either copy finds the
// other's subobjects. The bases are leaves, vmi complete types are found by
// copies of their descriptor, and the hint cases of the compiler are tried.
void duplicated_descriptors() {
  typedef abi::__class_type_info cti;
  const cti* tl = static_cast<const cti*>(&typeid(L));
  const cti* tr = static_cast<const cti*>(&typeid(R));
  NameCopy nl(typeid(L)), nr(typeid(R));
  const cti cl(nl.text), cr(nr.text);
  static const char once_name[] = "N12_GLOBAL__N_14OnceE";
  char once_text[sizeof once_name];
  memcpy(once_text, once_name, sizeof once_name);
  // L, L's copy and R: L is an ambiguous base.
  made_type twice("N12_GLOBAL__N_15TwiceE", abi::__vmi_class_type_info::__non_diamond_repeat_mask,
                  tl, &cl, tr);
  made_object t(&twice.info);
  // L, R and X: nothing repeated; and a copy of its descriptor.
  const cti* tx = static_cast<const cti*>(&typeid(X));
  made_type once(once_name, 0, tl, tr, tx);
  made_object o(&once.info);
  made_type once_copy(once_text, 0, tl, tr, tx);
  const Row rows[] = {
      {"R->L, L twice", abi::__dynamic_cast(t.base(2), tr, tl, -2), nullptr},
      {"R->copy L, L twice", abi::__dynamic_cast(t.base(2), tr, &cl, -2), nullptr},
      {"L->R, L twice", abi::__dynamic_cast(t.base(0), tl, tr, -2), t.base(2)},
      {"copy L (as L)->R, L twice", abi::__dynamic_cast(t.base(1), tl, tr, -2), t.base(2)},
      {"L (as copy)->R, L twice", abi::__dynamic_cast(t.base(0), &cl, tr, -2), t.base(2)},
      {"L->copy R, L twice", abi::__dynamic_cast(t.base(0), tl, &cr, -2), t.base(2)},
      {"R->L", abi::__dynamic_cast(o.base(1), tr, tl, -2), o.base(0)},
      {"X->L", abi::__dynamic_cast(o.base(2), tx, tl, -2), o.base(0)},
      {"R->copy L", abi::__dynamic_cast(o.base(1), tr, &cl, -2), o.base(0)},
      {"X->copy L", abi::__dynamic_cast(o.base(2), tx, &cl, -2), o.base(0)},
      {"copy R->L", abi::__dynamic_cast(o.base(1), &cr, tl, -2), o.base(0)},
      {"L->copy R", abi::__dynamic_cast(o.base(0), tl, &cr, -2), o.base(1)},
      {"R->copy whole, hint", abi::__dynamic_cast(o.base(1), tr, &once_copy.info, 16), o.base(0)},
      {"R->copy whole, no hint", abi::__dynamic_cast(o.base(1), tr, &once_copy.info, -1),
       o.base(0)},
      {"copy whole->R, no hint", abi::__dynamic_cast(o.base(0), &once_copy.info, tr, -1), nullptr},
      {"R->unrelated whole of as many bases",
       abi::__dynamic_cast(t.base(2), tr, &once_copy.info, -1), nullptr},
  };
  for (const Row& r : rows) {
    if (r.got != r.want) fprintf(stderr, "  got %p want %p\n", r.got, r.want);
    CHECK_AT(r.got == r.want, r.label);
  }
}

}  // namespace

int main() {
  B b;
  C c;
  E e;
  Es es;
  M m;
  Z z;
  DD dd;
  Mix mix;
  Q q;
  PD pd;
  PV pv;
  VL vl;
  UU uu;
  KK kk;
  WW ww;

  X* z_x1 = static_cast<P1*>(&z);
  X* z_x2 = static_cast<P2*>(&z);
  V* mix_vv = static_cast<D1*>(&mix);  // the virtual V
  V* mix_nv = static_cast<NV*>(&mix);  // the non-virtual V
  T* uu_t1 = static_cast<U1*>(&uu);
  T* uu_t2 = static_cast<U2*>(&uu);
  Tg* kk_tg1 = static_cast<K1*>(&kk);
  Tg* kk_tg2 = static_cast<K2*>(&kk);
  S* kk_s[] = {static_cast<Sa*>(kk_tg1), static_cast<Sb*>(kk_tg1), static_cast<Sa*>(kk_tg2),
               static_cast<Sb*>(kk_tg2)};

  const Row rows[] = {
      // Single inheritance.
      {"A->C, object C", dynamic_cast<C*>(opaque<A>(&c)), &c},
      {"A->B, object C", dynamic_cast<B*>(opaque<A>(&c)), static_cast<B*>(&c)},
      {"B->C, object C", dynamic_cast<C*>(opaque<B>(&c)), &c},
      {"A->C, object B", dynamic_cast<C*>(opaque<A>(&b)), nullptr},
      {"A->B, object B", dynamic_cast<B*>(opaque<A>(&b)), &b},
      {"A->E, object E", dynamic_cast<E*>(opaque<A>(&e)), &e},
      {"A->D, object E", dynamic_cast<D*>(opaque<A>(&e)), static_cast<D*>(&e)},
      {"A->C, object E", dynamic_cast<C*>(opaque<A>(&e)), static_cast<C*>(&e)},
      {"B->D, object E", dynamic_cast<D*>(opaque<B>(&e)), static_cast<D*>(&e)},
      {"C->E, object E", dynamic_cast<E*>(opaque<C>(&e)), &e},
      {"A->Es sibling, object E", dynamic_cast<Es*>(opaque<A>(&e)), nullptr},
      {"A->Cs sibling, object E", dynamic_cast<Cs*>(opaque<A>(&e)), nullptr},
      {"D->Es sibling, object E", dynamic_cast<Es*>(opaque<D>(&e)), nullptr},
      {"A->E, object Es", dynamic_cast<E*>(opaque<A>(&es)), nullptr},
      {"A->D, object Es", dynamic_cast<D*>(opaque<A>(&es)), static_cast<D*>(&es)},
      {"A->M unrelated, object E", dynamic_cast<M*>(opaque<A>(&e)), nullptr},
      // Two bases: downcast from the second, cross-casts both ways.
      {"R->M", dynamic_cast<M*>(opaque<R>(&m)), &m},
      {"L->R cross", dynamic_cast<R*>(opaque<L>(&m)), static_cast<R*>(&m)},
      {"R->L cross", dynamic_cast<L*>(opaque<R>(&m)), static_cast<L*>(&m)},
      {"L->C unrelated", dynamic_cast<C*>(opaque<L>(&m)), nullptr},
      // Repeated non-virtual base.
      {"X(1)->Z", dynamic_cast<Z*>(opaque(z_x1)), &z},
      {"X(2)->Z", dynamic_cast<Z*>(opaque(z_x2)), &z},
      {"X(1)->P1", dynamic_cast<P1*>(opaque(z_x1)), static_cast<P1*>(&z)},
      {"X(2)->P2", dynamic_cast<P2*>(opaque(z_x2)), static_cast<P2*>(&z)},
      {"X(1)->P2 cross", dynamic_cast<P2*>(opaque(z_x1)), static_cast<P2*>(&z)},
      {"X(2)->P1 cross", dynamic_cast<P1*>(opaque(z_x2)), static_cast<P1*>(&z)},
      {"X(1)->Y cross", dynamic_cast<Y*>(opaque(z_x1)), static_cast<Y*>(&z)},
      {"Y->X ambiguous", dynamic_cast<X*>(opaque<Y>(&z)), nullptr},
      {"Y->P2 cross", dynamic_cast<P2*>(opaque<Y>(&z)), static_cast<P2*>(&z)},
      // Virtual diamond.
      {"V->DD", dynamic_cast<DD*>(opaque<V>(&dd)), &dd},
      {"V->D1", dynamic_cast<D1*>(opaque<V>(&dd)), static_cast<D1*>(&dd)},
      {"V->D2", dynamic_cast<D2*>(opaque<V>(&dd)), static_cast<D2*>(&dd)},
      {"D1->D2 cross", dynamic_cast<D2*>(opaque<D1>(&dd)), static_cast<D2*>(&dd)},
      {"D2->D1 cross", dynamic_cast<D1*>(opaque<D2>(&dd)), static_cast<D1*>(&dd)},
      // V reached virtually and non-virtually.
      {"V(virtual)->Mix", dynamic_cast<Mix*>(opaque(mix_vv)), &mix},
      {"V(plain)->Mix", dynamic_cast<Mix*>(opaque(mix_nv)), &mix},
      {"V(virtual)->D1", dynamic_cast<D1*>(opaque(mix_vv)), static_cast<D1*>(&mix)},
      {"V(plain)->NV", dynamic_cast<NV*>(opaque(mix_nv)), static_cast<NV*>(&mix)},
      {"V(plain)->D1 cross", dynamic_cast<D1*>(opaque(mix_nv)), static_cast<D1*>(&mix)},
      {"V(virtual)->NV cross", dynamic_cast<NV*>(opaque(mix_vv)), static_cast<NV*>(&mix)},
      {"NV->D1 cross", dynamic_cast<D1*>(opaque<NV>(&mix)), static_cast<D1*>(&mix)},
      // Private bases.
      {"private L->Q", dynamic_cast<Q*>(opaque(q.as_l())), nullptr},
      {"private L->R cross", dynamic_cast<R*>(opaque(q.as_l())), nullptr},
      {"R->Q", dynamic_cast<Q*>(opaque<R>(&q)), &q},
      {"R->L (private) cross", dynamic_cast<L*>(opaque<R>(&q)), nullptr},
      {"V via private D1 ->PD", dynamic_cast<PD*>(opaque(pd.via_d1())), &pd},
      // D1 holds V publicly, so the downcast stands though D1 is private.
      {"V->D1 (private arm)", dynamic_cast<D1*>(opaque(pd.via_d1())), pd.d1()},
      {"D2->D1 (private) cross", dynamic_cast<D1*>(opaque<D2>(&pd)), nullptr},
      {"V->D2 via shared V", dynamic_cast<D2*>(opaque(pd.via_d1())), static_cast<D2*>(&pd)},
      {"V (private direct, public via D2)->D2", dynamic_cast<D2*>(opaque(pv.v())),
       static_cast<D2*>(&pv)},
      {"V (private direct, public via D2)->PV", dynamic_cast<PV*>(opaque(pv.v())), &pv},
      {"L (virtual)->R cross", dynamic_cast<R*>(opaque<L>(&vl)), static_cast<R*>(&vl)},
      {"R->L (virtual) cross", dynamic_cast<L*>(opaque<R>(&vl)), static_cast<L*>(&vl)},
      // A target type occurring twice.
      {"T(1)->T1", dynamic_cast<T1*>(opaque(uu_t1)), static_cast<T1*>(static_cast<U1*>(&uu))},
      {"T(2)->T1", dynamic_cast<T1*>(opaque(uu_t2)), static_cast<T1*>(static_cast<U2*>(&uu))},
      {"T(1)->U2 cross", dynamic_cast<U2*>(opaque(uu_t1)), static_cast<U2*>(&uu)},
      {"T(2)->UU", dynamic_cast<UU*>(opaque(uu_t2)), &uu},
      {"Y->T1 ambiguous", dynamic_cast<T1*>(opaque<Y>(&uu)), nullptr},
      {"Y->T ambiguous", dynamic_cast<T*>(opaque<Y>(&uu)), nullptr},
      {"Y->U1 cross", dynamic_cast<U1*>(opaque<Y>(&uu)), static_cast<U1*>(&uu)},
      // Two targets, two sources in each.
      {"S(1.1)->Tg", dynamic_cast<Tg*>(opaque(kk_s[0])), kk_tg1},
      {"S(1.2)->Tg", dynamic_cast<Tg*>(opaque(kk_s[1])), kk_tg1},
      {"S(2.1)->Tg", dynamic_cast<Tg*>(opaque(kk_s[2])), kk_tg2},
      {"S(2.2)->Tg", dynamic_cast<Tg*>(opaque(kk_s[3])), kk_tg2},
      {"S(2.2)->K2", dynamic_cast<K2*>(opaque(kk_s[3])), static_cast<K2*>(&kk)},
      {"S(1.2)->K1", dynamic_cast<K1*>(opaque(kk_s[1])), static_cast<K1*>(&kk)},
      {"S(1.1)->K2 cross", dynamic_cast<K2*>(opaque(kk_s[0])), static_cast<K2*>(&kk)},
      {"S(2.1)->KK", dynamic_cast<KK*>(opaque(kk_s[2])), &kk},
      {"S(1.1)->Sb ambiguous", dynamic_cast<Sb*>(opaque(kk_s[0])), nullptr},
      {"S(1.2)->Sa ambiguous", dynamic_cast<Sa*>(opaque(kk_s[1])), nullptr},
      // Two targets sharing one virtual source.
      {"S->Tv ambiguous", dynamic_cast<Tv*>(opaque<S>(&ww)), nullptr},
      {"S->W2", dynamic_cast<W2*>(opaque<S>(&ww)), static_cast<W2*>(&ww)},
      {"S->WW", dynamic_cast<WW*>(opaque<S>(&ww)), &ww},
      {"W1->Tv", dynamic_cast<Tv*>(opaque<W1>(&ww)), static_cast<Tv*>(static_cast<W1*>(&ww))},
      // void*: the complete object.
      {"void* from R", dynamic_cast<void*>(opaque<R>(&m)), &m},
      {"void* from X(2)", dynamic_cast<void*>(opaque(z_x2)), &z},
      {"void* from V", dynamic_cast<const void*>(opaque<const V>(&dd)), &dd},
  };
  for (const Row& r : rows) {
    if (r.got != r.want) fprintf(stderr, "  got %p want %p\n", r.got, r.want);
    CHECK_AT(r.got == r.want, r.label);
  }

  // Direct calls: descriptors equal to the compiler's by name only, and
  // sources met before the target (which must fail the cast however deep
  // the target lies).
  typedef abi::__class_type_info cti;
  typedef abi::__si_class_type_info sti;
  const cti* ta = static_cast<const cti*>(&typeid(A));
  const cti* tb = static_cast<const cti*>(&typeid(B));
  const cti* tc = static_cast<const cti*>(&typeid(C));
  const cti* tl = static_cast<const cti*>(&typeid(L));
  const cti* tm = static_cast<const cti*>(&typeid(M));
  const cti* tr = static_cast<const cti*>(&typeid(R));
  const cti* tsm = static_cast<const cti*>(&typeid(SM));
  NameCopy na(typeid(A)), nb(typeid(B)), nc(typeid(C)), nsm(typeid(SM));
  const cti ca(na.text);
  const sti cb(nb.text, static_cast<const sti*>(tb)->__base_type);
  const sti cc(nc.text, static_cast<const sti*>(tc)->__base_type);
  const sti csm(nsm.text, tm);
  // D's descriptor as another module's copy would have it, and as one of a
  // descriptor class this library does not know (whose chain it cannot
  // measure): either is found at D's place in an E.
  NameCopy nd(typeid(D)), nes(typeid(Es));
  const cti* td = static_cast<const cti*>(&typeid(D));
  const sti cd(nd.text, static_cast<const sti*>(td)->__base_type);
  const sti ces(nes.text, td);
  struct other_si : sti {
    using sti::sti;
  };
  const other_si od(nd.text, static_cast<const sti*>(td)->__base_type);
  A* e_a = static_cast<A*>(&e);
  SM sm;
  A* c_a = static_cast<A*>(&c);
  L* sm_l = static_cast<L*>(&sm);
  R* sm_r = static_cast<R*>(&sm);
  const Row direct[] = {
      {"C as C ->B: source first", abi::__dynamic_cast(c_a, tc, tb, 0), nullptr},
      {"C as copy C ->B", abi::__dynamic_cast(c_a, &cc, tb, 0), nullptr},
      {"C as B ->A", abi::__dynamic_cast(c_a, &cb, ta, -1), nullptr},
      {"A->copy C", abi::__dynamic_cast(c_a, ta, &cc, 0), &c},
      {"A->copy B", abi::__dynamic_cast(c_a, ta, &cb, 0), static_cast<B*>(&c)},
      {"A->copy D in E", abi::__dynamic_cast(e_a, ta, &cd, 0), static_cast<D*>(&e)},
      {"A->copy D in E, no hint", abi::__dynamic_cast(e_a, ta, &cd, -1), static_cast<D*>(&e)},
      {"A->other D in E", abi::__dynamic_cast(e_a, ta, &od, 0), static_cast<D*>(&e)},
      {"A->other D in E, no hint", abi::__dynamic_cast(e_a, ta, &od, -1), static_cast<D*>(&e)},
      {"A->copy Es in E", abi::__dynamic_cast(e_a, ta, &ces, 0), nullptr},
      {"copy B->copy D in E", abi::__dynamic_cast(e_a, &cb, &cd, -1), static_cast<D*>(&e)},
      {"copy A->copy B", abi::__dynamic_cast(c_a, &ca, &cb, 0), static_cast<B*>(&c)},
      {"copy A->C", abi::__dynamic_cast(c_a, &ca, tc, 0), &c},
      {"SM as SM ->M: source first", abi::__dynamic_cast(sm_l, tsm, tm, 0), nullptr},
      {"SM as copy SM ->M", abi::__dynamic_cast(sm_l, &csm, tm, 0), nullptr},
      {"SM as copy SM ->R", abi::__dynamic_cast(sm_l, &csm, tr, -1), nullptr},
      {"SM as M ->R: source first", abi::__dynamic_cast(sm_l, tm, tr, -1), nullptr},
      {"R->copy SM", abi::__dynamic_cast(sm_r, tr, &csm, -1), &sm},
      {"L->R in SM", abi::__dynamic_cast(sm_l, tl, tr, -2), sm_r},
      // Compiled casts over the chain that ends at two bases.
      {"R->M in SM", dynamic_cast<M*>(opaque(sm_r)), static_cast<M*>(&sm)},
      {"R->SM", dynamic_cast<SM*>(opaque(sm_r)), &sm},
      {"R->L cross in SM", dynamic_cast<L*>(opaque(sm_r)), sm_l},
      {"R->C in SM", dynamic_cast<C*>(opaque(sm_r)), nullptr},
  };
  for (const Row& r : direct) {
    if (r.got != r.want) fprintf(stderr, "  got %p want %p\n", r.got, r.want);
    CHECK_AT(r.got == r.want, r.label);
  }
  names_at_a_page_end(c_a, &c);
  duplicated_descriptors();

  // Casts from a constructor of a base see only the part built so far.
  Late late;
  CHECK(during_ctor_down == nullptr);
  CHECK(during_ctor_cross == nullptr);
  CHECK(dynamic_cast<Late*>(opaque<S1>(&late)) == &late);
  LateV latev;
  CHECK(during_vctor == nullptr);
  CHECK(dynamic_cast<LateV*>(opaque<VB>(&latev)) == &latev);
  during_vctor = &during_vctor;
  LateW latew;
  CHECK(during_vctor == nullptr);
  CHECK(dynamic_cast<LateW*>(opaque<VB>(&latew)) == &latew);

  // References: failures throw bad_cast, successes bind to the right object.
  struct RefCase {
    const char* label;
    bool (*cast)(A&);
    A* object;
    bool want_throw;
  };
  const RefCase refs[] = {
      {"A&->C& of B", [](A& a) { return &dynamic_cast<C&>(a) != nullptr; }, &b, true},
      {"A&->C& of C", [](A& a) { return &dynamic_cast<C&>(a) == static_cast<C*>(&a); }, &c, false},
  };
  for (const RefCase& rc : refs) {
    bool threw = false;
    bool ok = false;
    try {
      ok = rc.cast(*opaque(rc.object));
    } catch (const std::bad_cast& e) {
      threw = true;
      CHECK_STR(e.what(), "std::bad_cast");
    }
    CHECK_AT(threw == rc.want_throw, rc.label);
    CHECK_AT(threw || ok, rc.label);
  }
  {
    bool threw = false;
    try {
      (void)dynamic_cast<X&>(*opaque<Y>(&z));  // ambiguous target
    } catch (const std::bad_cast&) {
      threw = true;
    }
    CHECK(threw);
  }

  return check::report();
}
