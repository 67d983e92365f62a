// Misusing a container or an iterator under debug mode stops the program
// with the formatter's report: one golden report in full, then a table of
// misuses across the containers, each with its message.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <deque>
#include <forward_list>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "check.h"

namespace {

// Each small function commits one misuse that debug mode must answer with SIGABRT and a report.
// Two of them work on globals, whose addresses can be put into a complete expected report; the
// others use local containers and sit in a table that pairs them with their error line. The table
// switches message wrapping off first, so that an error can be searched for as a single line.
std::vector<int> g_vec{1, 2, 3};
// Global because the expected report prints the address of the iterator itself as well as that of
// its container.
std::vector<int>::iterator g_it;

void subscript_out_of_range() { (void)g_vec[7]; }

void deref_after_reallocation() {
  g_it = g_vec.begin();
  // Asking for one more than the capacity forces a reallocation, which makes g_it singular. It
  // still refers to g_vec, as the report's last lines show.
  g_vec.reserve(g_vec.capacity() + 1);
  (void)*g_it;
}

void golden() {
  // With the variable unset the formatter wraps at its default width, and the expected text below
  // contains such a break after "but".
  unsetenv("TESSEL_DEBUG_MESSAGE_LENGTH");
  char want[1024];
  // The addresses are known only at run time, so the expected text is formatted here rather than
  // stored as a constant.
  snprintf(want, sizeof want,
           "In function:\n"
           "    std::vector::operator[]\n"
           "\n"
           "Error: attempt to subscript container with out-of-bounds index 7, but \n"
           "    container only holds 3 elements.\n"
           "\n"
           "Objects involved in the operation:\n"
           "    sequence \"this\" @ 0x%p {\n"
           "      type = std::__debug::vector<int, std::allocator<int> >;\n"
           "    }\n",
           static_cast<void*>(&g_vec));
  CHECK_DEATH(subscript_out_of_range, SIGABRT, 0, want);

  snprintf(want, sizeof want,
           "In function:\n"
           "    iterator::operator*\n"
           "\n"
           "Error: attempt to dereference a singular iterator.\n"
           "\n"
           "Objects involved in the operation:\n"
           "    iterator \"this\" @ 0x%p {\n"
           "      type = __zarn_debug::_Safe_iterator<__zarn_cxx::__normal_iterator<int*, "
           "std::__cxx1998::vector<int, std::allocator<int> > >, std::__debug::vector<int, "
           "std::allocator<int> >, "
           "std::random_access_iterator_tag> (mutable iterator);\n"
           "      state = singular;\n"
           "      references sequence with type 'std::__debug::vector<int, std::allocator<int> >' "
           "@ 0x%p\n"
           "    }\n",
           static_cast<void*>(&g_it), static_cast<void*>(&g_vec));
  CHECK_DEATH(deref_after_reallocation, SIGABRT, 0, want);
}

// ---- the table: each row misuses something once

void vec_deref_end() {
  // The end iterator is valid to hold and compare but refers to no element.
  std::vector<int> v{1};
  (void)*v.end();
}
void vec_deref_realloc() {
  std::vector<int> v{1};
  auto it = v.begin();
  // Dropping spare capacity first makes the push_back reallocate, which turns the iterator
  // singular.
  v.shrink_to_fit();
  v.push_back(2);
  (void)*it;
}
void vec_insert_foreign() {
  // w.begin() is a good iterator, just not one of v; the check is about ownership, not about
  // position.
  std::vector<int> v{1}, w{2};
  v.insert(w.begin(), 3);
}
void vec_erase_foreign() {
  std::vector<int> v{1}, w{2};
  v.erase(w.begin());
}
void vec_erase_end() {
  std::vector<int> v{1};
  v.erase(v.end());
}
void vec_compare_foreign() {
  std::vector<int> v{1}, w{2};
  (void)(v.begin() == w.begin());
}
void vec_compare_singular() {
  std::vector<int> v{1, 2};
  auto it = v.begin() + 1;
  // Erasing invalidates every position from the erased one onwards, so the iterator to the second
  // element is singular. One element remains, so v.begin() is dereferenceable, as the expected
  // message says.
  v.erase(v.begin());
  (void)(it == v.begin());
}
void vec_order_foreign() {
  std::vector<int> v{1}, w{2};
  (void)(v.begin() < w.begin());
}
void vec_difference_foreign() {
  std::vector<int> v{1}, w{2};
  (void)(v.end() - w.begin());
}
void vec_front_empty() {
  std::vector<int> v;
  (void)v.front();
}
void vec_pop_empty() {
  std::vector<int> v;
  v.pop_back();
}
void vec_advance() {
  // Two elements allow an advance of at most 2, which gives end; 3 falls outside.
  std::vector<int> v{1, 2};
  (void)(v.begin() + 3);
}
void vec_erase_range_reversed() {
  // Both iterators belong to v, so what is reported is their order: first lies behind last.
  std::vector<int> v{1, 2, 3};
  v.erase(v.begin() + 2, v.begin());
}
void vec_dead_container() {
  // Declared outside the block so that it outlives the vector. The vector's destructor leaves it
  // singular, and the dereference is reported like any other invalidated iterator.
  std::vector<int>::iterator it;
  {
    std::vector<int> v{1};
    it = v.begin();
  }
  (void)*it;
}
void deque_push_back_invalidates() {
  std::deque<int> d{1, 2};
  auto it = d.begin();
  // push_back on a deque invalidates all its iterators, even one to the first element, although
  // references to elements stay good.
  d.push_back(3);
  (void)*it;
}
void deque_subscript() {
  // Index 2 equals the size, the smallest bad subscript.
  std::deque<int> d{1, 2};
  (void)d[2];
}
void deque_pop_back_empty() {
  std::deque<int> d;
  d.pop_back();
}
void deque_back_empty() {
  // const, so the const overload of back() is the one tested.
  const std::deque<int> d;
  (void)d.back();
}
void list_erased_node() {
  std::list<int> l{1, 2, 3};
  auto it = std::next(l.begin());
  // Erasing from a list invalidates iterators to that node alone, so the iterator used must be the
  // one erased.
  l.erase(it);
  (void)*it;
}
void list_increment_end() {
  std::list<int> l{1};
  auto it = l.end();
  ++it;
}
void list_decrement_begin() {
  std::list<int> l{1};
  auto it = l.begin();
  --it;
}
void list_splice_self() {
  std::list<int> l{1};
  // The whole-list form of splice needs two different lists.
  l.splice(l.begin(), l);
}
void list_splice_foreign_iterator() {
  std::list<int> l{1}, m{2}, n{3};
  // The position is fine and m is a proper source, but the element iterator comes from a third
  // list.
  l.splice(l.begin(), m, n.begin());
}
void list_pop_front_empty() {
  std::list<int> l;
  l.pop_front();
}
void fwd_erase_after_last() {
  std::forward_list<int> f{1};
  // begin() can be dereferenced, but no element follows it, so there is nothing to erase.
  f.erase_after(f.begin());
}
void fwd_insert_after_end() {
  std::forward_list<int> f{1};
  // Insertion goes behind the given position, and nothing can follow end.
  f.insert_after(f.end(), 2);
}
void fwd_deref_before_begin() {
  // before_begin may be incremented or used as an insertion point, but it has no value.
  std::forward_list<int> f{1};
  (void)*f.before_begin();
}
void fwd_front_empty() {
  std::forward_list<int> f;
  (void)f.front();
}

void map_erase_end() {
  std::map<int, int> m{{1, 1}};
  m.erase(m.end());
}
void map_erased_element() {
  std::map<int, int> m{{1, 1}, {2, 2}};
  auto it = m.find(1);
  // Erasing by key invalidates the iterator found earlier, just as erasing through it would.
  m.erase(1);
  (void)it->second;
}
void set_erase_foreign() {
  // The two sets hold equal values; ownership decides, not the element.
  std::set<int> s{1}, t{1};
  s.erase(t.begin());
}
void multimap_hint_foreign() {
  std::multimap<int, int> m, n{{1, 1}};
  // Though a hint never changes which element goes in, it must still point into the same
  // container.
  m.insert(n.begin(), std::make_pair(2, 2));
}
void multiset_compare_foreign() {
  std::multiset<int> s{1}, t{1};
  (void)(s.begin() == t.begin());
}
void map_decrement_begin() {
  std::map<int, int> m{{1, 1}};
  auto it = m.begin();
  --it;
}
void unordered_rehash() {
  std::unordered_map<int, int> u{{1, 1}};
  auto it = u.begin();
  // Eight times the current bucket count makes a real rehash certain. That invalidates iterators
  // while the elements stay in place.
  u.rehash(u.bucket_count() * 8);
  (void)it->second;
}
void unordered_bucket_index() {
  // Valid bucket indexes run from 0 to bucket_count() - 1.
  std::unordered_set<int> u(10);
  (void)u.begin(u.bucket_count() + 5);
}
void unordered_load_factor() {
  std::unordered_multiset<int> u;
  u.max_load_factor(0.0f);
}
void unordered_local_buckets() {
  // Local iterators may be compared within one bucket only. Both of these are ends of empty
  // buckets in the same container, so the bucket is the one difference.
  std::unordered_multimap<int, int> u(10);
  (void)(u.end(0) == u.end(1));
}
void unordered_local_erased() {
  std::unordered_set<int> u{1, 2};
  // 1 and 2 may share a bucket, so the loop below steps on until the iterator stands at 1, the
  // element about to be erased.
  auto local = u.begin(u.bucket(1));
  while (*local != 1) ++local;
  u.erase(1);
  (void)*local;
}

// A row of the table: a label for failures, the function that misbehaves, and the error text
// without the "Error: " prefix or the closing full stop.
struct Misuse {
  const char* name;
  void (*fn)();
  const char* error;
};

// The texts are compared character by character with the library's wording, including its
// description of an iterator's state, such as "(start-of-sequence)". A string split over two
// source lines here is still one line of output.
const Misuse misuses[] = {
    {"vector: dereference end", vec_deref_end, "attempt to dereference a past-the-end iterator"},
    {"vector: reallocation", vec_deref_realloc, "attempt to dereference a singular iterator"},
    {"vector: insert with another's iterator", vec_insert_foreign,
     "attempt to insert into container with an iterator from a different container"},
    {"vector: erase with another's iterator", vec_erase_foreign,
     "attempt to erase from container with an iterator from a different container"},
    {"vector: erase end", vec_erase_end,
     "attempt to erase from container with a past-the-end iterator"},
    {"vector: compare across containers", vec_compare_foreign,
     "attempt to compare iterators from different sequences"},
    {"vector: compare an erased position", vec_compare_singular,
     "attempt to compare a singular iterator to a dereferenceable (start-of-sequence) iterator"},
    {"vector: order across containers", vec_order_foreign,
     "attempt to order iterators from different sequences"},
    {"vector: difference across containers", vec_difference_foreign,
     "attempt to compute the different between two iterators from different sequences"},
    {"vector: front of empty", vec_front_empty,
     "attempt to access an element in an empty container"},
    {"vector: pop_back of empty", vec_pop_empty,
     "attempt to access an element in an empty container"},
    {"vector: advance past end", vec_advance,
     "attempt to advance a dereferenceable (start-of-sequence) iterator 3 steps, which falls "
     "outside its valid range"},
    {"vector: reversed range", vec_erase_range_reversed,
     "function requires a valid iterator range [__first, __last)"},
    {"vector: container destroyed", vec_dead_container,
     "attempt to dereference a singular iterator"},
    {"deque: push_back", deque_push_back_invalidates, "attempt to dereference a singular iterator"},
    {"deque: subscript", deque_subscript,
     "attempt to subscript container with out-of-bounds index 2, but container only holds 2 "
     "elements"},
    {"deque: pop_back of empty", deque_pop_back_empty,
     "attempt to access an element in an empty container"},
    {"deque: back of empty", deque_back_empty,
     "attempt to access an element in an empty container"},
    {"list: erased node", list_erased_node, "attempt to dereference a singular iterator"},
    {"list: increment end", list_increment_end, "attempt to increment a past-the-end iterator"},
    {"list: decrement begin", list_decrement_begin,
     "attempt to decrement a dereferenceable (start-of-sequence) iterator"},
    {"list: splice into itself", list_splice_self, "attempt to splice a list into itself"},
    {"list: splice another's iterator", list_splice_foreign_iterator,
     "attempt to splice an iterator from a different container"},
    {"list: pop_front of empty", list_pop_front_empty,
     "attempt to access an element in an empty container"},
    {"forward_list: erase after the last", fwd_erase_after_last,
     "attempt to erase from container after a dereferenceable (start-of-sequence) iterator not "
     "followed by a "
     "dereferenceable one"},
    {"forward_list: insert after end", fwd_insert_after_end,
     "attempt to insert into container after an end iterator"},
    {"forward_list: dereference before-begin", fwd_deref_before_begin,
     "attempt to dereference a before-begin iterator"},
    {"forward_list: front of empty", fwd_front_empty,
     "attempt to access an element in an empty container"},
    {"map: erase end", map_erase_end,
     "attempt to erase from container with a past-the-end iterator"},
    {"map: erased element", map_erased_element, "attempt to dereference a singular iterator"},
    {"set: erase with another's iterator", set_erase_foreign,
     "attempt to erase from container with an iterator from a different container"},
    {"multimap: hint from another", multimap_hint_foreign,
     "attempt to insert into container with an iterator from a different container"},
    {"multiset: compare across containers", multiset_compare_foreign,
     "attempt to compare iterators from different sequences"},
    {"map: decrement begin", map_decrement_begin,
     "attempt to decrement a dereferenceable (start-of-sequence) iterator"},
    {"unordered_map: rehash", unordered_rehash, "attempt to dereference a singular iterator"},
    {"unordered_set: bucket index", unordered_bucket_index,
     "attempt to access container with out-of-bounds bucket index"},
    {"unordered_multiset: load factor", unordered_load_factor, "load factor shall be positive"},
    {"unordered_multimap: local iterators of two buckets", unordered_local_buckets,
     "attempt to compare local iterators from different unordered container buckets"},
    {"unordered_set: local iterator of an erased element", unordered_local_erased,
     "attempt to dereference a singular iterator"},
};

void table() {
  // No wrapping: each report's error is one line.
  setenv("TESSEL_DEBUG_MESSAGE_LENGTH", "0", 1);
  for (const Misuse& m : misuses) {
    char want[512];
    // The newline in front ties the match to the start of a line. Nothing ties its end, so the
    // rest of the report may follow.
    snprintf(want, sizeof want, "\nError: %s", m.error);
    // This run must come before the next check, which searches the output it left behind. No full
    // text is passed, because these reports contain addresses of locals that cannot be predicted
    // here. The row's name shows which misuse failed.
    CHECK_AT(CHECK_DEATH(m.fn, SIGABRT, 0, nullptr), m.name);
    CHECK_AT(strstr(check::death_output(), want) != nullptr, m.name);
  }
}

}  // namespace

int main() {
  golden();
  table();
  return check::report();
}
