// Operations of the small-buffer string for char and wchar_t: the error
// each check reports (type and exact text, the string unchanged after
// it), the core moves and swaps across the local/heap states, reserve,
// erasure, search and comparison boundaries, concatenation and the view
// glue, construction from a pointer and copy assignment.
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "check.h"
#include "sso_test_util.h"

namespace {

// The value names the catch clause that took the exception. kLogic therefore means a logic_error
// that is neither of the two more special types, although both derive from it.
enum Kind { kOutOfRange, kLength, kLogic, kNone };  // kNone: nothing thrown

// One expected failure: the operation, the type it must throw and the text that goes with it. The
// operation is a plain function pointer, so a row's lambda can't capture anything and gets its
// other data from static variables.
template <class S>
struct ErrorRow {
  const char* want;  // exact what()
  Kind kind;
  void (*op)(S& s);  // s is "abc"
};

// Runs each row on a fresh "abc" and compares three things: the kind of exception, its text, and
// the string afterwards. The tables work for both widths because the texts count characters, not
// bytes.
template <class S>
void run_error_rows() {
  typedef typename S::value_type C;
  // These four are static because the lambdas in the table turn into function pointers and so
  // can't capture locals. Each instantiation has its own set, with characters of its own width.
  static C buf[8];
  static const C kX[] = {C('x'), C(0)};
  static const S other = sso::text<S>("xyz");
  static size_t max;
  max = S().max_size();
  // The limit counts characters, so it shrinks with their width: 2^62 - 1 for one byte, 2^60 - 1
  // for four.
  CHECK_EQ(max, sizeof(C) == 1 ? 0x3FFFFFFFFFFFFFFFUL : 0x0FFFFFFFFFFFFFFFUL);
  // Position rows go past size() 3, except at(), which already refuses 3 itself. Several length
  // rows land exactly one past the limit: append(kX, max - 2) asks for 3 + max - 2 = max + 1, and
  // replace(0, 1, kX, max - 1) for 3 - 1 + max - 1 = max + 1. kX holds only two characters, so
  // these rows also need the length check to come before any character is read. The text depends
  // on the internal step that checks, hence the different names for similar calls.
  const ErrorRow<S> rows[] = {
      {"basic_string::copy: __pos (which is 4) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.copy(buf, 1, 4); }},
      {"basic_string::compare: __pos (which is 4) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)s.compare(4, 1, other); }},
      {"basic_string::compare: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)s.compare(0, 1, other, 9, 1); }},
      {"basic_string::compare: __pos (which is 5) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)s.compare(5, 1, kX, 1); }},
      {"basic_string::erase: __pos (which is 4) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.erase(4, 1); }},
      {"basic_string::insert: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(7, 2, C('x')); }},
      // Insertion of text is a replacement of nothing and says so.
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(7, kX); }},
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(7, kX, 1); }},
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(7, other); }},
      {"basic_string::insert: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(0, other, 9, 1); }},
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.insert(7, other, 0, 1); }},
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.replace(7, 1, kX); }},
      {"basic_string::replace: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.replace(0, 1, other, 9, 1); }},
      {"basic_string::replace: __pos (which is 7) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.replace(7, 1, 2, C('x')); }},
      {"basic_string::assign: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.assign(other, 9, 1); }},
      {"basic_string::append: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { s.append(other, 9, 1); }},
      {"basic_string::substr: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)s.substr(9); }},
      {"string::string: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { S t(s, 9, 1, typename S::allocator_type()); }},
      {"basic_string::basic_string: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { S t(s, 9, 1); }},
      {"basic_string::basic_string: __pos (which is 9) > this->size() (which is 3)", kOutOfRange,
       [](S& s) { S t(s, 9, typename S::allocator_type()); }},
      {"basic_string::at: __n (which is 3) >= this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)s.at(3); }},
      {"basic_string::at: __n (which is 3) >= this->size() (which is 3)", kOutOfRange,
       [](S& s) { (void)static_cast<const S&>(s).at(3); }},
      {"basic_string::_M_replace_aux", kLength, [](S& s) { s.resize(max + 1); }},
      {"basic_string::_M_replace_aux", kLength, [](S& s) { s.append(max, C('x')); }},
      {"basic_string::_M_replace_aux", kLength, [](S& s) { s.insert(0, max, C('x')); }},
      {"basic_string::_M_replace_aux", kLength, [](S& s) { s.replace(0, 1, max, C('x')); }},
      {"basic_string::_M_replace_aux", kLength, [](S& s) { s.assign(max + 1, C('x')); }},
      {"basic_string::_M_replace", kLength, [](S& s) { s.assign(kX, max + 1); }},
      {"basic_string::_M_replace", kLength, [](S& s) { s.insert(0, kX, max); }},
      {"basic_string::_M_replace", kLength, [](S& s) { s.replace(0, 1, kX, max - 1); }},
      {"basic_string::append", kLength, [](S& s) { s.append(kX, max - 2); }},
      {"basic_string::_M_create", kLength, [](S& s) { s.reserve(max + 1); }},
      {"basic_string::_M_create", kLength, [](S&) { S t(max + 1, C('x')); }},
      {"basic_string::_M_construct null not valid", kLogic,
       [](S&) { S t(static_cast<const C*>(nullptr)); }},
      {"basic_string::_M_construct null not valid", kLogic,
       [](S&) { S t(static_cast<const C*>(nullptr), 2); }},
      {"basic_string::_M_construct null not valid", kLogic,
       [](S&) { S t(std::basic_string_view<C>(nullptr, 2)); }},
  };
  for (const ErrorRow<S>& r : rows) {
    S s = sso::text<S>("abc");
    const S before = s;
    // If nothing is thrown, these starting values stay, so the kind and the text both fail to
    // match and the row is reported.
    Kind got = kNone;
    const char* what = "";
    static char text[200];
    // The handlers go from special to general. out_of_range and length_error both derive from
    // logic_error, so with that handler first every row would come out as kLogic.
    try {
      r.op(s);
    } catch (const std::out_of_range& e) {
      got = kOutOfRange;
      // The text is copied out because e.what() points into the exception, which is gone once the
      // handler ends, while the checks come after it.
      snprintf(text, sizeof text, "%s", e.what());
      what = text;
    } catch (const std::length_error& e) {
      got = kLength;
      snprintf(text, sizeof text, "%s", e.what());
      what = text;
    } catch (const std::logic_error& e) {
      got = kLogic;
      snprintf(text, sizeof text, "%s", e.what());
      what = text;
    }
    CHECK_AT(got == r.kind, r.want);
    // This check is labelled with the text that came, the other two with the text that was wanted,
    // so a mismatch shows both sides.
    CHECK_AT(strcmp(what, r.want) == 0, what);
    // Being still local shows that the failed operation did not leave the string in a heap block,
    // which comparing the characters alone would miss.
    CHECK_AT(sso::same(s, before) && sso::is_local(s), r.want);
  }
}

// Moves and swaps over the local/heap states.
template <class S>
void moves_and_swaps() {
  typedef typename S::value_type C;
  const size_t L = sso::local_capacity<C>();
  // shortt has the greatest length that still fits in the object, so its terminator takes the
  // buffer's last place. longg is five past that and needs a block.
  const S shortt = sso::letters<S>(L), longg = sso::letters<S>(L + 5, 3), empty;

  // Move construction: a local source is copied, a heap block changes owner.
  {
    S a = shortt;
    S b(std::move(a));
    CHECK(sso::same(b, shortt) && sso::is_local(b));
    CHECK(a.empty() && sso::is_local(a) && a.data()[0] == C());
    S h = longg;
    const C* block = h.data();
    S g(std::move(h));
    // The capacity travels with the block. It is exactly L + 5 because h was itself an exact-fit
    // copy of longg.
    CHECK(g.data() == block && sso::same(g, longg) && g.capacity() == L + 5);
    CHECK(h.empty() && sso::is_local(h) && h.capacity() == L);
  }
  // Move assignment of a heap source into a string with its own block:
  // that block goes back to the source for reuse.
  {
    S target = sso::letters<S>(40);
    const C* old_block = target.data();
    const size_t old_capacity = target.capacity();
    S src = longg;
    const C* moved_block = src.data();
    target = std::move(src);
    CHECK(target.data() == moved_block && sso::same(target, longg));
    // The source must be a valid empty string in the block it was given: same address, the old
    // capacity, and a terminator written over the old first character.
    CHECK(src.data() == old_block && src.empty() && src.capacity() == old_capacity &&
          src.data()[0] == C());
  }
  // Into a local target: the source goes back to its own buffer.
  {
    S target = shortt;
    S src = longg;
    target = std::move(src);
    CHECK(sso::same(target, longg) && sso::is_local(src) && src.empty());
  }
  // A local source into a heap target: copied into the target's block.
  {
    S target = sso::letters<S>(40);
    const C* block = target.data();
    S src = shortt;
    target = std::move(src);
    // The short text would fit in the target's own buffer, but a move does not give up a block the
    // target already has.
    CHECK(target.data() == block && sso::same(target, shortt) && src.empty());
  }
  // Into itself: empty, local or heap.
  for (const S* from : {&shortt, &longg}) {
    S s = *from;
    S& alias = s;
    // Moving a string into itself empties it, unlike the self-swap at the end of this function,
    // which must keep the text.
    s = std::move(alias);
    CHECK(s.empty() && s.data()[0] == C());
  }

  // swap over every pair of states.
  const S* states[] = {&empty, &shortt, &longg};
  for (const S* x : states)
    for (const S* y : states) {
      S a = *x, b = *y;
      // Null stands for a local string. Addresses and capacities have to be noted before the swap,
      // since afterwards they belong to the other string.
      const C* heap_a = sso::is_local(a) ? nullptr : a.data();
      const C* heap_b = sso::is_local(b) ? nullptr : b.data();
      const size_t cap_a = a.capacity(), cap_b = b.capacity();
      a.swap(b);
      char row[64];
      snprintf(row, sizeof row, "swap %zu/%zu width %zu", x->size(), y->size(), sizeof(C));
      CHECK_AT(sso::same(a, *y) && sso::same(b, *x), row);
      CHECK_AT(a.capacity() == cap_b && b.capacity() == cap_a, row);
      // A block changes owner without being copied, so its address must turn up on the other side.
      // Local characters can't change owner: they are copied, and the string receiving them must
      // use its own buffer. For empty and longg, a ends up with b's block and capacity L + 5, and
      // b is local with capacity L.
      CHECK_AT(heap_b ? a.data() == heap_b : sso::is_local(a), row);
      CHECK_AT(heap_a ? b.data() == heap_a : sso::is_local(b), row);
    }
  S s = longg;
  s.swap(s);
  CHECK(sso::same(s, longg));
}

template <class S>
void reserve_and_erase() {
  typedef typename S::value_type C;
  const size_t L = sso::local_capacity<C>();
  // reserve: back into the object, shrink to the request, or nothing.
  S s = sso::letters<S>(3);
  s.reserve(100);
  CHECK(!sso::is_local(s) && s.capacity() == 100);
  const C* block = s.data();
  s.reserve(100);
  CHECK(s.data() == block);
  // This is below the capacity of 100 but above the local limit, so the string moves to a smaller
  // block of exactly that size.
  s.reserve(L + 5);
  CHECK(s.capacity() == L + 5 && sso::same(s, sso::letters<S>(3)));
  // The request is kept from falling below the three characters held: where L - 1 is less than 3,
  // the string asks for 3 instead. Either way it fits in the object, so the block is given up.
  s.reserve(L - 1 > 3 ? L - 1 : 3);
  CHECK(sso::is_local(s) && sso::same(s, sso::letters<S>(3)));
  s.reserve(0);
  CHECK(sso::is_local(s));
  S h(L + 1, C('a'));
  h.clear();
  // clear() only sets the length and the terminator. The block stays until shrink_to_fit finds
  // that the empty text fits in the object.
  CHECK(h.empty() && h.capacity() == L + 1 && h.data()[0] == C());
  h.shrink_to_fit();
  CHECK(sso::is_local(h));

  // erase: npos truncates; a count of 0 changes nothing, even at size().
  S e = sso::text<S>("abcdef");
  e.erase(2, S::npos);
  CHECK(sso::same(e, sso::text<S>("ab")));
  e = sso::text<S>("abcdef");
  // Position 6 equals size() and is allowed; only a greater one is an error. The call therefore
  // passes the position check and removes nothing.
  e.erase(6, 0);
  e.erase(2, 0);
  CHECK(sso::same(e, sso::text<S>("abcdef")));
  e.erase(1, 2);
  CHECK(sso::same(e, sso::text<S>("adef")));
  // The count is cut to what is left: from position 2 of "adef" only two characters remain, so 100
  // acts as 2.
  e.erase(2, 100);
  CHECK(sso::same(e, sso::text<S>("ad")));
  e = sso::text<S>("abcdef");
  auto it = e.erase(e.cbegin() + 1);
  CHECK(sso::same(e, sso::text<S>("acdef")) && it == e.begin() + 1);
  // The result points at the character that followed the removed range. Taking [1, 3) out of
  // "acdef" removes "cd" and leaves the iterator on 'e'.
  it = e.erase(e.cbegin() + 1, e.cbegin() + 3);
  CHECK(sso::same(e, sso::text<S>("aef")) && *it == C('e'));
  it = e.erase(e.cbegin() + 1, e.cend());
  CHECK(sso::same(e, sso::text<S>("a")) && it == e.end());
  // Nothing to remove: erase at end() and pop_back on an empty string.
  it = e.erase(e.cend());
  CHECK(sso::same(e, sso::text<S>("a")) && it == e.end());
  e.pop_back();
  CHECK(e.empty());
  // The standard does not define pop_back on an empty string, so doing nothing here is a promise
  // of this library. Without it the length would wrap below zero.
  e.pop_back();
  CHECK(e.empty() && e.data()[0] == C());

  // resize keeps the capacity when shrinking.
  S r = sso::letters<S>(40);
  const size_t cap = r.capacity();
  r.resize(2);
  CHECK(sso::same(r, sso::letters<S>(2)) && r.capacity() == cap);
  r.resize(4, C('z'));
  CHECK(sso::same(r, sso::text<S>("abzz")));
  // With no character given, the two new places hold null characters. They count towards size(),
  // so the length is 6 even though a C string would end at 4.
  r.resize(6);
  CHECK(r.size() == 6 && r[4] == C() && r[5] == C());

  // insert at begin of a full local string moves it to the heap,
  // with the capacity doubled.
  S f = sso::letters<S>(L);
  auto at = f.insert(f.cbegin(), C('x'));
  // L + 1 characters would do, but growth by a small step takes twice the old capacity. The
  // returned iterator must point into the new block, not into the buffer the text left.
  CHECK(at == f.begin() && f.capacity() == 2 * L && f.size() == L + 1 && f[0] == C('x'));
  f.insert(f.cbegin() + 1, 2, C('y'));
  f.insert(f.cend(), {C('1'), C('2')});
  CHECK(f[1] == C('y') && f[2] == C('y') && f[f.size() - 1] == C('2'));
}

template <class S>
void search_and_compare() {
  typedef typename S::value_type C;
  const S s = sso::text<S>("abcab");
  const S ab = sso::text<S>("ab"), abc = sso::text<S>("abc"), none;
  const size_t npos = S::npos;
  struct Row {
    const char* name;
    // The results are computed while the table is built, over "abcab" with a at 0 and 3, b at 1
    // and 4, c at 2. An empty needle is found at 5, the size, but not at 6. For rfind the position
    // limits where a match may start, so "ab" from 2 gives 0. An empty set matches no character:
    // first_of gives npos and first_not_of gives the starting position.
    size_t got, want;
  } rows[] = {
      {"find empty at size", s.find(none.data(), 5, 0), 5},
      {"find empty past size", s.find(none.data(), 6, 0), npos},
      {"find", s.find(ab), 0},
      {"find from 1", s.find(ab, 1), 3},
      {"find char", s.find(C('c')), 2},
      {"find char past", s.find(C('a'), 5), npos},
      {"rfind empty npos", s.rfind(none.data(), npos, 0), 5},
      {"rfind", s.rfind(ab), 3},
      {"rfind from 2", s.rfind(ab, 2), 0},
      {"rfind longer", ab.rfind(abc), npos},
      {"rfind char", s.rfind(C('a')), 3},
      {"rfind char on empty", none.rfind(C('a')), npos},
      {"first_of none", s.find_first_of(none.data(), 0, 0), npos},
      {"first_of", s.find_first_of(sso::text<S>("cx")), 2},
      {"last_of", s.find_last_of(sso::text<S>("ax")), 3},
      {"last_of from 2", s.find_last_of(sso::text<S>("ax"), 2), 0},
      {"first_not_of none", s.find_first_not_of(none.data(), 0, 0), 0},
      {"first_not_of", s.find_first_not_of(ab), 2},
      {"first_not_of char", s.find_first_not_of(C('a')), 1},
      {"last_not_of", s.find_last_not_of(ab), 2},
      {"last_not_of char", s.find_last_not_of(C('b')), 3},
      {"last_not_of empty", none.find_last_not_of(C('b')), npos},
  };
  for (const Row& r : rows) CHECK_AT(r.got == r.want, r.name);

  CHECK(ab.compare(abc) < 0 && abc.compare(ab) > 0 && ab.compare(ab) == 0);
  // A count past the end is cut to the text that is left, so (3, npos) compares the same "ab" as
  // (3, 2).
  CHECK(s.compare(3, 2, ab) == 0 && s.compare(3, npos, ab) == 0 && s.compare(0, 3, abc) == 0);
  CHECK(s.compare(3, 2, abc, 0, 2) == 0 && s.compare(0, 3, s, 3, npos) > 0);
  CHECK(s.compare(abc.c_str()) > 0 && s.compare(0, 2, ab.c_str()) == 0 &&
        s.compare(0, 2, abc.c_str(), 2) == 0);
  // A length difference beyond int is clamped, not truncated.
  const C three[] = {C('a'), C('b'), C('c')};
  // The first three characters are equal, so the lengths decide: 3 - (2^32 + 3) = -2^32. Cut to 32
  // bits that would be 0, meaning equal; clamped it is the lowest int. Only the common length is
  // compared, so an array of three is enough.
  CHECK_EQ(abc.compare(0, 3, three, (size_t(1) << 32) + 3), -__INT_MAX__ - 1);
  CHECK(ab < abc && abc > ab && ab <= ab && ab == sso::text<S>("ab") && ab != abc);
  const C* lit = abc.c_str();
  CHECK(ab < lit && lit > ab && abc == lit && lit == abc);
}

template <class S>
void concatenation_and_views() {
  typedef typename S::value_type C;
  const S a = sso::text<S>("abc"), b = sso::letters<S>(30);
  // The expected text is built with += on a fresh string, so operator+ is not checked against
  // itself.
  CHECK(sso::same(a + b, sso::text<S>("abc") += b));
  CHECK(sso::same(a.c_str() + b, sso::text<S>("abc") += b));
  CHECK(sso::same(C('x') + a, sso::text<S>("xabc")));
  CHECK(sso::same(a + C('x'), sso::text<S>("abcx")));
  CHECK(sso::same(a + a.c_str(), sso::text<S>("abcabc")));
  // Temporaries select the overloads that may reuse an operand's storage. They are copies, so a
  // and b keep their text for the checks that follow.
  CHECK(sso::same(S(a) + S(b), sso::text<S>("abc") += b));
  CHECK(sso::same(a + S(b), sso::text<S>("abc") += b));
  CHECK(sso::same(a.c_str() + S(b), sso::text<S>("abc") += b));

  // The views: conversion, construction, and the view overloads.
  std::basic_string_view<C> v = b;
  CHECK(v.size() == 30 && v.data() == b.data());
  S s(v);
  CHECK(sso::same(s, b));
  S t(v, 2, 3);
  CHECK(sso::same(t, b.substr(2, 3)));
  s = std::basic_string_view<C>(a);
  CHECK(sso::same(s, a));
  // The 28 is a position in the view, so only the last two of its 30 characters are added to
  // "abc". The next two lines put 'a' in front and then turn it into 'b', which gives "babc" and
  // those two.
  s.append(v, 28);
  s.insert(0, v.substr(0, 1));
  s.replace(0, 1, v.substr(1, 1));
  CHECK(sso::same(s, sso::text<S>("babc") + b.substr(28)));
  CHECK(s.find(std::basic_string_view<C>(a)) == 1 && s.compare(std::basic_string_view<C>(s)) == 0);
  S u;
  // A null pointer is accepted when the length is 0. The error rows cover the same constructors
  // with length 2, where it must throw.
  CHECK(sso::same(S(std::basic_string_view<C>(nullptr, 0)), u));
  CHECK(sso::same(S(static_cast<const C*>(nullptr), 0), u));

  // Substrings, copies, ranges, lists.
  CHECK(sso::same(b.substr(28), b.substr(28, 100)) && b.substr(30).empty());
  C buf[8] = {};
  // Four are asked for but only 30 - 27 = 3 are left. The return value tells how many were
  // written, and buf[3] keeps its initial zero.
  CHECK(b.copy(buf, 4, 27) == 3 && buf[0] == b[27] && buf[3] == C());
  S r(b.begin() + 1, b.begin() + 4);
  CHECK(sso::same(r, b.substr(1, 3)));
  S l{C('q'), C('r')};
  l.append({C('s')});
  l += {C('t')};
  // "qrst" takes the first two letters of b at index 1 and becomes "qabrst".
  l.insert(l.cbegin() + 1, b.cbegin(), b.cbegin() + 2);
  CHECK(sso::same(l, sso::text<S>("qabrst")));
  l.replace(l.cbegin(), l.cbegin() + 3, {C('z')});
  l.assign(3, C('k'));
  l.append(2, C('m'));
  CHECK(sso::same(l, sso::text<S>("kkkmm")));
  // The range leaves out the first and last characters of "kkkmm", so three go and twenty come: 5
  // - 3 + 20 = 22, with the old final 'm' now at index 21.
  l.replace(l.cbegin() + 1, l.cend() - 1, b.cbegin(), b.cbegin() + 20);
  CHECK(l.size() == 22 && l[1] == C('a') && l[21] == C('m'));
  S n(5, C('n'));
  n.assign(b.cbegin(), b.cbegin() + 2);
  CHECK(sso::same(n, sso::text<S>("ab")));
  CHECK(sso::same(S(3, C('w')), sso::text<S>("www")));
}

// Ranges of single-pass iterators grow the string as they go.
template <class C>
struct OnePass {
  // This tag tells the string that it may walk the range only once, so it can't measure the length
  // first and reserve room.
  typedef std::input_iterator_tag iterator_category;
  typedef C value_type;
  typedef long difference_type;
  typedef const C* pointer;
  typedef const C& reference;
  // The count lives outside the iterator because copies must share it: advancing one copy advances
  // them all, as with a stream.
  int* left;
  C c;
  C operator*() const { return c; }
  OnePass& operator++() {
    --*left;
    return *this;
  }
  // Both ends share the count: the range ends when it runs out.
  bool operator!=(const OnePass&) const { return *left != 0; }
  // The argument is not looked at, so even an iterator compared with itself is unequal while
  // characters remain.
  bool operator==(const OnePass&) const { return *left == 0; }
};

template <class S>
void single_pass_ranges() {
  typedef typename S::value_type C;
  // 15 and 16 lie on either side of the local limit for char, and 100 needs more than one doubling
  // from there. The test for n == 0 keeps s[n - 1] from being read on an empty string.
  for (int n : {0, 3, 15, 16, 100}) {
    int left = n;
    OnePass<C> first{&left, C('p')}, last{&left, C('p')};
    S s(first, last);
    CHECK(s.size() == size_t(n) && (n == 0 || s[n - 1] == C('p')) && s.data()[n] == C());
  }
}

// Construction from a character pointer of every length across the
// local/heap boundary, the source written at run time at the start and
// at the end of a page between unreadable ones: reading outside it and
// its terminator faults. Then copy assignment between every pair of
// states: a fitting copy keeps the target's buffer.
template <class S>
void pointers_and_copies() {
  typedef typename S::value_type C;
  const size_t L = sso::local_capacity<C>();
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  // All three pages start out inaccessible and only the middle one is opened, which leaves a guard
  // on each side.
  char* map =
      static_cast<char*>(mmap(nullptr, 3 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  CHECK(map != MAP_FAILED && mprotect(map + page, page, PROT_READ | PROT_WRITE) == 0);
  for (size_t n = 0; n <= L + 5; ++n)
    for (bool at_end : {false, true}) {
      // At the end of the page the source starts n + 1 characters before the guard, so its
      // terminator is the last thing readable. For n = 3 and char that is 4 bytes before the
      // boundary. At the start of the page a read before the source faults instead.
      C* src = at_end ? reinterpret_cast<C*>(map + 2 * page) - (n + 1)
                      : reinterpret_cast<C*>(map + page);
      for (size_t i = 0; i < n; ++i) src[i] = C('a' + i);
      src[n] = C();
      const S s(src);
      char row[64];
      snprintf(row, sizeof row, "from pointer, length %zu width %zu", n, sizeof(C));
      CHECK_AT(sso::same(s, sso::letters<S>(n)) && sso::is_local(s) == (n <= L), row);
    }
  munmap(map, 3 * page);

  // The four states are empty, full local, a block with no spare room, and a block with room for
  // 40.
  auto make = [L](int k) {
    S s = sso::letters<S>(k == 0 ? 0 : k == 1 ? L : k == 2 ? L + 1 : L + 2, size_t(k));
    if (k == 3) s.reserve(40);
    return s;
  };
  for (int t = 0; t < 4; ++t)
    for (int f = 0; f < 4; ++f) {
      S target = make(t);
      const S from = make(f);
      const C* block = target.data();
      const size_t cap = target.capacity();
      target = from;
      char row[64];
      snprintf(row, sizeof row, "copy assignment %d into %d width %zu", f, t, sizeof(C));
      CHECK_AT(sso::same(target, from), row);
      // Whether the buffer stays depends on the target's capacity, not on where the source lives.
      // State 3 into state 2 brings L + 2 characters to a capacity of L + 1 and must take a new
      // block; into state 3 every source fits.
      CHECK_AT(from.size() <= cap ? target.data() == block && target.capacity() == cap
                                  : !sso::is_local(target) && target.capacity() >= from.size(),
               row);
    }
}

}  // namespace

// Each test runs at both widths because the local capacity and the length limit depend on the size
// of a character. The tests build their own strings, so their order does not matter.
int main() {
  run_error_rows<std::string>();
  run_error_rows<std::wstring>();
  moves_and_swaps<std::string>();
  moves_and_swaps<std::wstring>();
  reserve_and_erase<std::string>();
  reserve_and_erase<std::wstring>();
  search_and_compare<std::string>();
  search_and_compare<std::wstring>();
  concatenation_and_views<std::string>();
  concatenation_and_views<std::wstring>();
  single_pass_ranges<std::string>();
  single_pass_ranges<std::wstring>();
  pointers_and_copies<std::string>();
  pointers_and_copies<std::wstring>();
  return check::report();
}
