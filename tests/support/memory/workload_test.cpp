// Each extension allocator under a container workload, against
// std::allocator: strings and chains of nodes of several sizes go through
// the same random edits, on one thread and on eight, and must end with the
// same contents. On eight threads every thread's containers are then
// destroyed by another thread, so blocks go back to pools from threads
// that did not take them.
#include <ext/bitmap_allocator.h>
#include <ext/mt_allocator.h>
#include <ext/pool_allocator.h>
#include <memory>
#include <string>
#include <thread>

#include "check.h"

namespace {

// Runs a seeded series of edits over fixed arrays of strings and node chains, folds the final
// contents into a digest and compares it with the digest std::allocator gives for the same seed.
// The edits depend only on the seed and the contents so far, not on addresses, so a differing
// digest points at the storage. In the threaded case the states outlive the threads that fill
// them, and joins separate filling, emptying and a fresh round.
const int kSlots = 48;

template <class A, class T>
using Rebind = typename std::allocator_traits<A>::template rebind_alloc<T>;

// A singly linked chain of nodes carrying Pad bytes of payload.
template <class A, int Pad>
struct Chain {
  // Only trivial members, so nodes are used without constructing or destroying them. With 8-byte
  // pointers and 4-byte unsigned, a Pad of 4 gives 16-byte nodes and 52 gives 64-byte ones.
  struct Node {
    Node* next;
    unsigned value;
    char pad[Pad];
  };
  typedef Rebind<A, Node> Alloc;
  typedef std::allocator_traits<Alloc> Traits;

  Node* head = nullptr;
  Alloc alloc;

  void push(unsigned v) {
    Node* n = Traits::allocate(alloc, 1);
    n->next = head;
    n->value = v;
    // The payload follows from v, so a block overwritten through another owner changes the digest.
    for (int i = 0; i < Pad; ++i) n->pad[i] = static_cast<char>(v + i);
    head = n;
  }
  // Requires a non-empty chain, as give() does; callers test head first.
  void pop() {
    Node* n = head;
    head = n->next;
    Traits::deallocate(alloc, n, 1);
  }
  void clear() {
    while (head) pop();
  }
  // Moves the first node to another chain without reallocating it.
  void give(Chain& to) {
    // The node will be freed through the other chain's alloc, so allocators of one type must be
    // interchangeable. Giving to itself relinks the same node and changes nothing.
    Node* n = head;
    head = n->next;
    n->next = to.head;
    to.head = n;
  }
  unsigned long digest() const {
    unsigned long h = 1469598103934665603ul;
    for (const Node* n = head; n; n = n->next) {
      // Multiplying after each XOR makes the order of the nodes count, not just their values.
      h = (h ^ n->value) * 1099511628211ul;
      for (int i = 0; i < Pad; ++i)
        h = (h ^ static_cast<unsigned char>(n->pad[i])) * 1099511628211ul;
    }
    return h;
  }
};

template <class A>
struct State {
  typedef std::basic_string<char, std::char_traits<char>, Rebind<A, char> > String;
  String strings[kSlots];
  Chain<A, 4> small[kSlots];
  Chain<A, 52> large[kSlots];

  void run(unsigned seed, int steps) {
    unsigned x = seed;
    for (int i = 0; i < steps; ++i) {
      // Unsigned wraparound is intended. Seed 1 gives x = 1103527590 first, hence a = 14, b = 9
      // and case 8.
      x = x * 1103515245u + 12345u;
      const unsigned a = (x >> 8) % kSlots, b = (x >> 14) % kSlots;
      String& s = strings[a];
      switch ((x >> 20) % 9) {
        case 0:
          s.append((x >> 3) % 60, static_cast<char>('a' + x % 26));
          break;
        case 1:
          s = strings[b];
          break;
        case 2:
          // An empty string would make the modulus zero.
          if (!s.empty()) s.erase((x >> 4) % s.size(), (x >> 24) % 32);
          break;
        case 3:
          // substr makes a copy first, so a == b is harmless.
          s.insert(0, strings[b].substr(0, 40));
          break;
        case 4:
          small[a].push(x);
          large[b].push(x >> 1);
          break;
        case 5:
          if (small[a].head) small[a].pop();
          if (large[b].head) large[b].give(large[a]);
          break;
        case 6:
          if (small[a].head) small[a].give(small[b]);
          break;
        case 7:
          for (int k = 0; k < 10; ++k) small[a].push(x + k);
          break;
        case 8:
          small[b].clear();
          large[a].clear();
          s.clear();
          // clear() alone keeps the capacity; this asks for the block to go back to the allocator.
          s.shrink_to_fit();
          break;
      }
      // Bounds growth: a string of 601 characters is cut to its first 300.
      if (s.size() > 600) s.erase(300);
    }
  }
  unsigned long digest() const {
    unsigned long h = 0;
    for (int i = 0; i < kSlots; ++i) {
      for (char c : strings[i]) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ul;
      h = (h ^ small[i].digest()) * 31 + large[i].digest();
    }
    return h;
  }
  void clear() {
    for (int i = 0; i < kSlots; ++i) {
      small[i].clear();
      large[i].clear();
      strings[i].clear();
      strings[i].shrink_to_fit();
    }
  }
  // Chain has no destructor, so its nodes must be released here; a state already emptied is left
  // as it is.
  ~State() { clear(); }
};

const int kSteps = 20000;

template <class A>
unsigned long one_thread(unsigned seed) {
  State<A> s;
  s.run(seed, kSteps);
  return s.digest();
}

template <class A>
void single(const char* name) {
  for (unsigned seed = 1; seed <= 3; ++seed)
    CHECK_AT(one_thread<A>(seed) == one_thread<std::allocator<char> >(seed), name);
}

template <class A>
void threaded(const char* name) {
  const int kThreads = 8;
  // Static, so the containers survive the threads that filled them and the second lambda needs no
  // capture for them.
  static State<A> states[kThreads];
  unsigned long got[kThreads];
  std::thread ts[kThreads];
  for (int t = 0; t < kThreads; ++t)
    ts[t] = std::thread([&, t] {
      states[t].run(100 + t, kSteps);
      got[t] = states[t].digest();
    });
  // All filling must end before any state is emptied, since the next threads touch states they did
  // not fill.
  for (auto& t : ts) t.join();
  // Each thread empties its neighbour's containers.
  for (int t = 0; t < kThreads; ++t)
    ts[t] = std::thread([t] { states[(t + 1) % kThreads].clear(); });
  for (auto& t : ts) t.join();
  for (int t = 0; t < kThreads; ++t)
    CHECK_AT(got[t] == one_thread<std::allocator<char> >(100 + t), name);
  // And the pools serve a second round after all that.
  for (int t = 0; t < kThreads; ++t)
    ts[t] = std::thread([&, t] { got[t] = one_thread<A>(200 + t); });
  for (auto& t : ts) t.join();
  for (int t = 0; t < kThreads; ++t)
    CHECK_AT(got[t] == one_thread<std::allocator<char> >(200 + t), name);
}

typedef __zarn_cxx::__pool_alloc<char> PoolAlloc;
typedef __zarn_cxx::__mt_alloc<char> MtAlloc;
typedef __zarn_cxx::__mt_alloc<char,
                               __zarn_cxx::__per_type_pool_policy<char, __zarn_cxx::__pool, true> >
    MtPerType;
// Its thread support is switched off, so main runs it only through single().
typedef __zarn_cxx::__mt_alloc<char, __zarn_cxx::__common_pool_policy<__zarn_cxx::__pool, false> >
    MtSingle;
typedef __zarn_cxx::bitmap_allocator<char> BitmapAlloc;

}  // namespace

int main() {
  single<PoolAlloc>("pool");
  single<MtAlloc>("mt");
  single<MtPerType>("mt per type");
  single<MtSingle>("mt without threads");
  single<BitmapAlloc>("bitmap");
  threaded<PoolAlloc>("pool, 8 threads");
  threaded<MtAlloc>("mt, 8 threads");
  threaded<MtPerType>("mt per type, 8 threads");
  threaded<BitmapAlloc>("bitmap, 8 threads");
  return check::report();
}
