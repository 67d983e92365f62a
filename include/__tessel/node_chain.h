// Sorting of node chains: nodes linked through _M_next and ended by a null
// link. Shared by list (whose ring is opened into a chain for the sort) and
// forward_list. Merging relinks in place and calls nothing, and a
// comparison that throws leaves every node on the chain.
#ifndef _TESSEL_NODE_CHAIN_H
#define _TESSEL_NODE_CHAIN_H

#include <cstddef>

namespace std {
namespace __chain {

// Doubly linked nodes (list's) keep their back links right within each
// chain, and a chain's first node links back to its last; singly linked
// ones (forward_list's) have no back link to keep.
template <class _Base>
auto __set_back(_Base* __n, _Base* __to, int) noexcept -> decltype((void)(__n->_M_prev = __to)) {
  __n->_M_prev = __to;
}
template <class _Base>
void __set_back(_Base*, _Base*, long) noexcept {}
template <class _Base>
auto __back(_Base* __n, int) noexcept -> decltype(__n->_M_prev) {
  return __n->_M_prev;
}
template <class _Base>
_Base* __back(_Base*, long) noexcept {
  return nullptr;
}

// Hangs __c after the node whose link is *__tail; __tail moves to the
// last link of the result.
template <class _Base>
void __append(_Base**& __tail, _Base* __c) noexcept {
  *__tail = __c;
  while (*__tail) __tail = &(*__tail)->_M_next;
}

// Merges the sorted chains __a and __b into __out; among equal nodes those
// of __a come first. Nodes are taken in runs from one chain: within a run
// the chain's own links (and back links) are already right, so only the
// node where the merge switches chains is written. In chains larger than
// the cache a merge that wrote every node would dirty, and write back,
// every line it reads. Each chain's node after next is fetched as soon as
// its address is known: the merge would otherwise wait for every node's
// miss in turn. __out may be the variable __b was read from. If __less
// throws, __out holds every node of both chains, with back links left to
// be mended.
template <class _Base, class _NodeLess>
void __merge(_Base*& __out, _Base* __a, _Base* __b, _NodeLess& __less) {
  if (!__a || !__b) {
    __out = __a ? __a : __b;
    return;
  }
  _Base* const __a_last = __back(__a, 0);
  _Base* const __b_last = __back(__b, 0);
  _Base** __tail = &__out;  // the link to the current run's first node
  _Base* __last = nullptr;  // the last node taken
  _TESSEL_TRY {
    if (__less(__b, __a)) goto __take_b;
    for (;;) {
      *__tail = __a;
      __set_back(__a, __last, 0);
      do {
        __last = __a;
        __a = __a->_M_next;
        if (!__a) break;
        __builtin_prefetch(__a->_M_next);
      } while (!__less(__b, __a));
      if (!__a) break;
      __tail = &__last->_M_next;
    __take_b:
      *__tail = __b;
      __set_back(__b, __last, 0);
      do {
        __last = __b;
        __b = __b->_M_next;
        if (!__b) break;
        __builtin_prefetch(__b->_M_next);
      } while (__less(__b, __a));
      if (!__b) break;
      __tail = &__last->_M_next;
    }
  }
  _TESSEL_CATCH(...) {
    // The nodes taken lead on into the rest of the chain being taken
    // from; the other chain's rest goes after its end.
    _Base* const __rest = __last ? __last->_M_next : __a;
    if (__last) __tail = &__last->_M_next;
    __append(__tail, __rest);
    *__tail = __rest == __a ? __b : __a;
    _TESSEL_RETHROW;
  }
  // One chain is used up: the other's rest follows the last node taken.
  _Base* const __rest = __a ? __a : __b;
  __last->_M_next = __rest;
  __set_back(__rest, __last, 0);
  __set_back(__out, __a ? __a_last : __b_last, 0);
}

// Stable bottom-up merge sort of the chain __c: bin k holds a sorted
// chain of 2^k nodes, older nodes in higher bins. No allocation. If
// __less throws, __c holds every node again (in some order, back links
// left to be mended).
template <class _Base, class _NodeLess>
void __sort(_Base*& __c, _NodeLess& __less) {
  _Base* __bins[64];
  size_t __fill = 0;
  _Base* __rest = __c;
  _Base* __carry = nullptr;
  _TESSEL_TRY {
    while (__rest) {
      __carry = __rest;
      __rest = __rest->_M_next;
      __carry->_M_next = nullptr;
      __set_back(__carry, __carry, 0);
      size_t __k = 0;
      for (; __k < __fill && __bins[__k]; ++__k) {
        _Base* __older = __bins[__k];
        __bins[__k] = nullptr;
        __merge(__carry, __older, __carry, __less);
      }
      __bins[__k] = __carry;
      __carry = nullptr;
      if (__k == __fill) ++__fill;
    }
    for (size_t __k = 0; __k < __fill; ++__k) {
      _Base* __older = __bins[__k];
      __bins[__k] = nullptr;
      __merge(__carry, __older, __carry, __less);
    }
  }
  _TESSEL_CATCH(...) {
    _Base** __tail = &__c;
    __append(__tail, __carry);
    for (size_t __k = 0; __k < __fill; ++__k) __append(__tail, __bins[__k]);
    *__tail = __rest;
    _TESSEL_RETHROW;
  }
  __c = __carry;
}

}  // namespace __chain
}  // namespace std

#endif
