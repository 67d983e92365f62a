// The pool allocator's free lists: how a refill carves the heap, and how
// it salvages a larger free object when operator new fails. One fresh
// process, one sequence: each step starts from the state the last left.
#include <ext/pool_allocator.h>
#include <new>

#include "alloc_log.h"
#include "check.h"

namespace {

struct Pool : __zarn_cxx::__pool_alloc_base {
  using __pool_alloc_base::_M_get_free_list;
  using __pool_alloc_base::_M_refill;
  using __pool_alloc_base::_Obj;
  using __pool_alloc_base::_S_end_free;
  using __pool_alloc_base::_S_heap_size;
  using __pool_alloc_base::_S_start_free;

  static _Obj* head(std::size_t bytes) { return *_M_get_free_list(bytes); }
  // The objects on the list for bytes, checking that they are spaced
  // bytes apart from first.
  static int run_from(std::size_t bytes, char* first) {
    int n = 0;
    for (_Obj* o = head(bytes); o; o = o->_M_free_list_link, ++n)
      if (reinterpret_cast<char*>(o) != first + n * bytes) return -1;
    return n;
  }
};

bool refill_throws(std::size_t n) {
  try {
    Pool::_M_refill(n);
  } catch (const std::bad_alloc&) {
    return true;
  }
  return false;
}

}  // namespace

int main() {
  CHECK(Pool::_S_heap_size == 0 && Pool::_S_start_free == nullptr);

  // The first refill asks for twice 20 objects; one is returned, 19 are
  // listed, the second half is left to carve.
  alloc_log::start();
  char* p = static_cast<char*>(Pool::_M_refill(8));
  alloc_log::stop();
  CHECK(alloc_log::news() == 1 && alloc_log::at(0).size == 320 && alloc_log::at(0).ptr == p);
  CHECK_EQ(Pool::run_from(8, p + 8), 19);
  CHECK(Pool::_S_start_free == p + 160 && Pool::_S_end_free == p + 320 &&
        Pool::_S_heap_size == 320);

  // Room for only one 128-byte object: that one, nothing listed.
  char* q = static_cast<char*>(Pool::_M_refill(128));
  CHECK(q == p + 160 && Pool::head(128) == nullptr && Pool::_S_start_free == p + 288);
  __zarn_cxx::__pool_alloc<char>().deallocate(q, 128);
  CHECK(Pool::head(128) == reinterpret_cast<Pool::_Obj*>(q));

  // operator new fails: the 32 bytes left over go on their list, the free
  // 128-byte object becomes the area, and two 64-byte objects come of it.
  alloc_log::start();
  alloc_log::fail_at(1);
  char* r = static_cast<char*>(Pool::_M_refill(64));
  alloc_log::stop();
  // 2 x 64 x 20 plus a sixteenth of the heap rounded up to 8.
  CHECK(alloc_log::news() == 1 && alloc_log::at(0).size == 2584);
  CHECK(r == q && Pool::run_from(64, q + 64) == 1 && Pool::head(128) == nullptr);
  CHECK(Pool::run_from(32, p + 288) == 1);
  CHECK(Pool::_S_start_free == Pool::_S_end_free && Pool::_S_heap_size == 320);

  // Nothing to salvage: std::bad_alloc, and an empty area rather than one
  // over memory that is now on a list.
  alloc_log::fail_at(1);
  CHECK(refill_throws(72));
  CHECK(Pool::_S_start_free == nullptr && Pool::_S_end_free == nullptr &&
        Pool::_S_heap_size == 320);
  CHECK(Pool::run_from(64, q + 64) == 1 && Pool::run_from(32, p + 288) == 1);

  // And the next refill works.
  alloc_log::start();
  char* s = static_cast<char*>(Pool::_M_refill(72));
  alloc_log::stop();
  CHECK(alloc_log::news() == 1 && alloc_log::at(0).size == 2 * 72 * 20 + 24 &&
        alloc_log::at(0).ptr == s);
  CHECK_EQ(Pool::run_from(72, s + 72), 19);
  CHECK(Pool::_S_heap_size == 320 + 2904);

  // Requests for no bytes share the 8-byte list.
  CHECK(Pool::_M_get_free_list(0) == Pool::_M_get_free_list(8));
  return check::report();
}
