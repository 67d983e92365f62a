// The extension allocators in each language mode and string ABI: through
// allocator_traits (rebinding included), as a string's allocator, and
// with the members they keep in every mode.
#include <ext/bitmap_allocator.h>
#include <ext/mt_allocator.h>
#include <ext/pool_allocator.h>
#include <memory>
#include <string>

#include "check.h"
#include "headers_alone.h"

namespace {

struct Node {
  Node* next;
  long value;
};

template <class A>
void use(const char* name) {
  typedef std::allocator_traits<A> Traits;
  typedef typename Traits::template rebind_alloc<Node> NodeAlloc;
  typedef std::allocator_traits<NodeAlloc> NodeTraits;
  static_assert(std::is_same<typename Traits::value_type, char>::value, "value_type");
  static_assert(std::is_same<typename NodeTraits::pointer, Node*>::value, "pointer");
  static_assert(Traits::is_always_equal::value, "instances share their pool");
  A a;
  NodeAlloc n(a);
  CHECK_AT(a == A(n) && !(a != A(n)) && n.max_size() > 0, name);
  Node* p = NodeTraits::allocate(n, 1);
  NodeTraits::construct(n, p, Node{nullptr, 42});
  n.construct(p, Node{p, 7});  // kept in every mode
  CHECK_AT(p->next == p && p->value == 7 && n.address(*p) == p, name);
  n.destroy(p);
  NodeTraits::deallocate(n, p, 1);

  typedef std::basic_string<char, std::char_traits<char>, A> S;
  S s("extension allocators", a);
  s += s;
  CHECK_AT(s.size() == 40 && s.compare(20, 20, s, 0, 20) == 0, name);
}

}  // namespace

void ext_alloc_headers_alone() {
  use<__zarn_cxx::__pool_alloc<char> >("pool");
  use<__zarn_cxx::__mt_alloc<char> >("mt");
  use<__zarn_cxx::bitmap_allocator<char> >("bitmap");
}
