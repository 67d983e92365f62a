// Out-of-line members of the copy-on-write string. The library instantiates
// them for char and wchar_t; <string> declares those instances extern.
#ifndef _TESSEL_COW_STRING_TCC
#define _TESSEL_COW_STRING_TCC

#include <__tessel/config.h>
#include <__tessel/null_start.h>

namespace std {

// The library defines the instances' static data in assembly (unique
// binding); everyone else gets them from here.
#ifndef _TESSEL_COW_STRING_DATA_EXTERNAL
template <class _CharT, class _Traits, class _Alloc>
const typename basic_string<_CharT, _Traits, _Alloc>::size_type
    basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_max_size =
        (((npos - sizeof(_Rep_base)) / sizeof(_CharT)) - 1) / 4;

template <class _CharT, class _Traits, class _Alloc>
const _CharT basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_terminal = _CharT();

template <class _CharT, class _Traits, class _Alloc>
const typename basic_string<_CharT, _Traits, _Alloc>::size_type
    basic_string<_CharT, _Traits, _Alloc>::npos;

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
    basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_empty_rep_storage
        [(sizeof(_Rep_base) + sizeof(_CharT) + sizeof(size_type) - 1) / sizeof(size_type)];
#endif

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::_Rep*
basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_create(size_type __capacity,
                                                       size_type __old_capacity,
                                                       const _Alloc& __alloc) {
  if (__capacity > _S_max_size) __throw_length_error("basic_string::_S_create");

  // Page rounding: blocks beyond a page are rounded up to fill it, with
  // 32 bytes reckoned for the heap's own header.
  const size_type __pagesize = 4096;
  const size_type __malloc_header_size = 32;

  // Growth doubles, so that appending is amortised.
  if (__capacity > __old_capacity && __capacity < 2 * __old_capacity)
    __capacity = 2 * __old_capacity;

  size_type __size = (__capacity + 1) * sizeof(_CharT) + sizeof(_Rep);
  const size_type __adj_size = __size + __malloc_header_size;
  if (__adj_size > __pagesize && __capacity > __old_capacity) {
    const size_type __extra = __pagesize - __adj_size % __pagesize;
    __capacity += __extra / sizeof(_CharT);
    if (__capacity > _S_max_size) __capacity = _S_max_size;
    __size = (__capacity + 1) * sizeof(_CharT) + sizeof(_Rep);
  }
  // Doubling past max_size can still ask for more than can exist.
  if (__size > size_type(__PTRDIFF_MAX__)) __throw_bad_alloc();

  _Raw_bytes_alloc __a(__alloc);
  void* __place = __zarn_cxx::__to_raw(allocator_traits<_Raw_bytes_alloc>::allocate(__a, __size));
  _Rep* __p = new (__place) _Rep;
  __p->_M_capacity = __capacity;
  // The caller sets the length; until then the block is private.
  __p->_M_set_sharable();
  return __p;
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_Rep::_M_destroy(const _Alloc& __a) noexcept {
  const size_type __size = sizeof(_Rep_base) + (this->_M_capacity + 1) * sizeof(_CharT);
  _Raw_bytes_alloc __raw(__a);
  typedef typename allocator_traits<_Raw_bytes_alloc>::pointer _Raw_pointer;
  allocator_traits<_Raw_bytes_alloc>::deallocate(
      __raw, __zarn_cxx::__from_raw<_Raw_pointer>(reinterpret_cast<char*>(this)), __size);
}

template <class _CharT, class _Traits, class _Alloc>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_Rep::_M_clone(const _Alloc& __alloc,
                                                              size_type __res) {
  const size_type __requested_cap = this->_M_length + __res;
  _Rep* __r = _Rep::_S_create(__requested_cap, this->_M_capacity, __alloc);
  if (this->_M_length) _M_copy(__r->_M_refdata(), _M_refdata(), this->_M_length);
  __r->_M_set_length_and_sharable(this->_M_length);
  return __r->_M_refdata();
}

// The character primitives: one character by a direct store, more through
// the traits (the C library's block functions).
template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::_M_copy(_CharT* __d, const _CharT* __s,
                                                           size_type __n) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, *__s);
  else
    traits_type::copy(__d, __s, __n);
}

template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::_M_move(_CharT* __d, const _CharT* __s,
                                                           size_type __n) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, *__s);
  else
    traits_type::move(__d, __s, __n);
}

template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::_M_assign(_CharT* __d, size_type __n,
                                                             _CharT __c) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, __c);
  else
    traits_type::assign(__d, __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
inline bool basic_string<_CharT, _Traits, _Alloc>::_M_disjunct(const _CharT* __s) const noexcept {
  const __UINTPTR_TYPE__ __p = reinterpret_cast<__UINTPTR_TYPE__>(__s);
  const __UINTPTR_TYPE__ __b = reinterpret_cast<__UINTPTR_TYPE__>(_M_data());
  const __UINTPTR_TYPE__ __e = reinterpret_cast<__UINTPTR_TYPE__>(_M_data() + this->size());
  return __p < __b || __e < __p;
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_check_length(size_type __n1, size_type __n2,
                                                            const char* __s) const {
  if (this->max_size() - (this->size() - __n1) < __n2) __throw_length_error(__s);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_leak_hard() {
  if (_M_rep() == &_S_empty_rep()) return;
  if (_M_rep()->_M_is_shared()) _M_mutate(0, 0, 0);
  _M_rep()->_M_set_leaked();
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_mutate(size_type __pos, size_type __len1,
                                                      size_type __len2) {
  const size_type __old_size = this->size();
  const size_type __new_size = __old_size + __len2 - __len1;
  const size_type __how_much = __old_size - __pos - __len1;

  if (__new_size > this->capacity() || _M_rep()->_M_is_shared()) {
    // Must reallocate; the new block is filled before the old one goes,
    // so a failed allocation leaves the string unchanged.
    const allocator_type __a = get_allocator();
    _Rep* __r = _Rep::_S_create(__new_size, this->capacity(), __a);
    if (__pos) _M_copy(__r->_M_refdata(), _M_data(), __pos);
    if (__how_much)
      _M_copy(__r->_M_refdata() + __pos + __len2, _M_data() + __pos + __len1, __how_much);
    _M_rep()->_M_dispose(__a);
    _M_data(__r->_M_refdata());
  } else if (__how_much && __len1 != __len2) {
    _M_move(_M_data() + __pos + __len2, _M_data() + __pos + __len1, __how_much);
  }
  _M_rep()->_M_set_length_and_sharable(__new_size);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::reserve(size_type __res) {
  if (__res == this->capacity() && !_M_rep()->_M_is_shared()) return;
  // Never below the length: a smaller request shrinks to fit.
  if (__res < this->size()) __res = this->size();
  const allocator_type __a = get_allocator();
  _CharT* __tmp = _M_rep()->_M_clone(__a, __res - this->size());
  _M_rep()->_M_dispose(__a);
  _M_data(__tmp);
}

template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::swap(basic_string& __s) noexcept(
    _Pocs::value || _CharT_alloc_traits::is_always_equal::value) {
  // A leaked string may be referenced from outside; after the exchange that
  // reference belongs to the other string, which may share freely again.
  if (_M_rep()->_M_is_leaked()) _M_rep()->_M_set_sharable();
  if (__s._M_rep()->_M_is_leaked()) __s._M_rep()->_M_set_sharable();
  // The representations change owner together with their allocators, or
  // between equal ones; otherwise the characters are exchanged.
  if (_Pocs::value || _M_same_allocator(__s)) {
    _CharT* __tmp = _M_data();
    _M_data(__s._M_data());
    __s._M_data(__tmp);
    __alloc::__on_swap(_M_alloc(), __s._M_alloc(), _Pocs());
  } else {
    const basic_string __tmp1(_M_ibegin(), _M_iend(), __s.get_allocator());
    const basic_string __tmp2(__s._M_ibegin(), __s._M_iend(), this->get_allocator());
    *this = __tmp2;
    __s = __tmp1;
  }
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(
    const basic_string& __str) {
  // Under a propagating allocator that differs, the old representation
  // goes back to the old allocator and the new one is shared under the
  // allocator taken from the source.
  const bool __propagate = _Pocca::value && !_M_same_allocator(__str);
  if (_M_rep() != __str._M_rep() || __propagate) {
    // Take the new representation before letting go of the old one.
    const allocator_type __a = this->get_allocator();
    _CharT* __tmp =
        __str._M_rep()->_M_grab(__propagate ? __str._M_alloc() : __a, __str.get_allocator());
    _M_rep()->_M_dispose(__a);
    _M_data(__tmp);
  }
  if (this != &__str) __alloc::__on_copy_assign(_M_alloc(), __str._M_alloc(), _Pocca());
  return *this;
}

// Construction.
template <class _CharT, class _Traits, class _Alloc>
template <class _InIterator>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct(_InIterator __beg, _InIterator __end,
                                                            const _Alloc& __a, input_iterator_tag) {
  if (__beg == __end) return _S_empty_rep()._M_refdata();
  // A single pass: gather into a local buffer, then grow by doubling.
  _CharT __buf[128];
  size_type __len = 0;
  while (__beg != __end && __len < sizeof(__buf) / sizeof(_CharT)) {
    __buf[__len++] = *__beg;
    ++__beg;
  }
  _Rep* __r = _Rep::_S_create(__len, size_type(0), __a);
  _M_copy(__r->_M_refdata(), __buf, __len);
  _TESSEL_TRY {
    while (__beg != __end) {
      if (__len == __r->_M_capacity) {
        _Rep* __another = _Rep::_S_create(__len + 1, __len, __a);
        _M_copy(__another->_M_refdata(), __r->_M_refdata(), __len);
        __r->_M_destroy(__a);
        __r = __another;
      }
      __r->_M_refdata()[__len++] = *__beg;
      ++__beg;
    }
  }
  _TESSEL_CATCH(...) {
    __r->_M_destroy(__a);
    _TESSEL_RETHROW;
  }
  __r->_M_set_length_and_sharable(__len);
  return __r->_M_refdata();
}

template <class _CharT, class _Traits, class _Alloc>
template <class _FwdIterator>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct(_FwdIterator __beg, _FwdIterator __end,
                                                            const _Alloc& __a,
                                                            forward_iterator_tag) {
  if (__beg == __end) return _S_empty_rep()._M_refdata();
  // Only a pointer range can start at null.
  if (__zarn_cxx::__is_null_pointer(__beg))
    __throw_logic_error("basic_string::_S_construct null not valid");

  const size_type __dnew = static_cast<size_type>(std::distance(__beg, __end));
  _Rep* __r = _Rep::_S_create(__dnew, size_type(0), __a);
  _TESSEL_TRY { _S_copy_chars(__r->_M_refdata(), __beg, __end); }
  _TESSEL_CATCH(...) {
    __r->_M_destroy(__a);
    _TESSEL_RETHROW;
  }
  __r->_M_set_length_and_sharable(__dnew);
  return __r->_M_refdata();
}

template <class _CharT, class _Traits, class _Alloc>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct(size_type __n, _CharT __c,
                                                            const _Alloc& __a) {
  if (__n == 0) return _S_empty_rep()._M_refdata();
  _Rep* __r = _Rep::_S_create(__n, size_type(0), __a);
  _M_assign(__r->_M_refdata(), __n, __c);
  __r->_M_set_length_and_sharable(__n);
  return __r->_M_refdata();
}

template <class _CharT, class _Traits, class _Alloc>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct_aux_2(size_type __req, _CharT __c,
                                                                  const _Alloc& __a) {
  return _S_construct(__req, __c, __a);
}

// A null pointer is refused by an explicit test: the end of a range is
// never formed from it.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const _CharT* __s,
                                                    __rebound_size_t<_CharT, _Alloc> __n,
                                                    const _Alloc& __a)
    : _M_dataplus(__s || !__n ? _S_construct(__s, __s + __n, __a)
                              : (__throw_logic_error("basic_string::_S_construct null not valid"),
                                 static_cast<_CharT*>(nullptr)),
                  __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const _CharT* __s, const _Alloc& __a)
    : _M_dataplus(__s ? _S_construct(__s, __s + traits_type::length(__s), __a)
                      : (__throw_logic_error("basic_string::_S_construct null not valid"),
                         static_cast<_CharT*>(nullptr)),
                  __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(__rebound_size_t<_CharT, _Alloc> __n,
                                                    _CharT __c, const _Alloc& __a)
    : _M_dataplus(_S_construct(__n, __c, __a), __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(initializer_list<_CharT> __l, const _Alloc& __a)
    : _M_dataplus(_S_construct(__l.begin(), __l.end(), __a), __a) {}

// Substrings: the position is checked before the range is formed.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    const _Alloc& __a)
    : _M_dataplus((__str._M_check(__pos, "basic_string::basic_string"),
                   _S_construct(__str._M_data() + __pos, __str._M_data() + __str.size(), __a)),
                  __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    size_type __n)
    : _M_dataplus((__str._M_check(__pos, "basic_string::basic_string"),
                   _S_construct(__str._M_data() + __pos,
                                __str._M_data() + __pos + __str._M_limit(__pos, __n), _Alloc())),
                  _Alloc()) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    size_type __n, const _Alloc& __a)
    : _M_dataplus((__str._M_check(__pos, "basic_string::basic_string"),
                   _S_construct(__str._M_data() + __pos,
                                __str._M_data() + __pos + __str._M_limit(__pos, __n), __a)),
                  __a) {}

// Checks.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::_M_check(size_type __pos, const char* __s) const {
  if (__pos > this->size())
    __throw_out_of_range_fmt("%s: __pos (which is %zu) > this->size() (which is %zu)", __s, __pos,
                             this->size());
  return __pos;
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::_M_limit(size_type __pos, size_type __off) const noexcept {
  const size_type __rest = this->size() - __pos;
  return __off < __rest ? __off : __rest;
}

template <class _CharT, class _Traits, class _Alloc>
inline int basic_string<_CharT, _Traits, _Alloc>::_S_compare(size_type __n1,
                                                             size_type __n2) noexcept {
  return __zarn_cxx::__str_compare_lengths(__n1, __n2);
}

// Workers. Callers have checked positions and lengths.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace_aux(
    size_type __pos1, size_type __n1, size_type __n2, _CharT __c) {
  _M_check_length(__n1, __n2, "basic_string::_M_replace_aux");
  _M_mutate(__pos1, __n1, __n2);
  if (__n2) _M_assign(_M_data() + __pos1, __n2, __c);
  return *this;
}

// For a source the mutation cannot move: outside the characters, or
// inside a block that another string shares. In the second case the
// mutation drops this string's reference before the source is read, and
// another thread may drop the last one meanwhile; an extra reference held
// across the mutation keeps the source alive.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace_safe(
    size_type __pos1, size_type __n1, const _CharT* __s, size_type __n2) {
  if (__n2 && !_M_disjunct(__s)) {
    const allocator_type __a = get_allocator();
    _Rep* const __old = _M_rep();
    __old->_M_refcopy();
    _TESSEL_TRY { _M_mutate(__pos1, __n1, __n2); }
    _TESSEL_CATCH(...) {
      __old->_M_dispose(__a);
      _TESSEL_RETHROW;
    }
    _M_copy(_M_data() + __pos1, __s, __n2);
    __old->_M_dispose(__a);
    return *this;
  }
  _M_mutate(__pos1, __n1, __n2);
  if (__n2) _M_copy(_M_data() + __pos1, __s, __n2);
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
template <class _InputIterator>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace_dispatch(
    iterator __i1, iterator __i2, _InputIterator __k1, _InputIterator __k2, false_type) {
  // One pass over the input into a temporary, then a plain replacement.
  const basic_string __s(__k1, __k2, get_allocator());
  const size_type __n1 = __i2 - __i1;
  _M_check_length(__n1, __s.size(), "basic_string::_M_replace_dispatch");
  return _M_replace_safe(__i1 - _M_ibegin(), __n1, __s._M_data(), __s.size());
}

// Assignment.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(
    const _CharT* __s, size_type __n) {
  _M_check_length(this->size(), __n, "basic_string::assign");
  if (_M_disjunct(__s) || _M_rep()->_M_is_shared())
    return _M_replace_safe(size_type(0), this->size(), __s, __n);
  // The source lies in this block, at or after its start: the front of
  // the block takes it in place.
  const size_type __off = __s - _M_data();
  if (__off >= __n)
    _M_copy(_M_data(), __s, __n);
  else if (__off)
    _M_move(_M_data(), __s, __n);
  _M_rep()->_M_set_length_and_sharable(__n);
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(
    const basic_string& __str, size_type __pos, size_type __n) {
  __str._M_check(__pos, "basic_string::assign");
  return this->assign(__str._M_data() + __pos, __str._M_limit(__pos, __n));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(
    const _CharT* __s) {
  return this->assign(__s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(size_type __n,
                                                                                     _CharT __c) {
  return _M_replace_aux(size_type(0), this->size(), __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(
    initializer_list<_CharT> __l) {
  return this->assign(__l.begin(), __l.size());
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator=(
    const _CharT* __s) {
  return this->assign(__s);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator=(
    _CharT __c) {
  return this->assign(size_type(1), __c);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator=(
    initializer_list<_CharT> __l) {
  return this->assign(__l.begin(), __l.size());
}

// Appending. A request beyond the capacity grows through reserve, so by
// doubling; the new length is set last, which also makes the string
// shareable again.
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(
    const basic_string& __str) {
  const size_type __size = __str.size();
  if (__size) {
    const size_type __len = __size + this->size();
    if (__len > this->capacity() || _M_rep()->_M_is_shared()) this->reserve(__len);
    // Read after the reserve: __str may be *this.
    _M_copy(_M_data() + this->size(), __str._M_data(), __size);
    _M_rep()->_M_set_length_and_sharable(__len);
  }
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(
    const basic_string& __str, size_type __pos, size_type __n) {
  __str._M_check(__pos, "basic_string::append");
  __n = __str._M_limit(__pos, __n);
  if (__n) {
    const size_type __len = __n + this->size();
    if (__len > this->capacity() || _M_rep()->_M_is_shared()) this->reserve(__len);
    _M_copy(_M_data() + this->size(), __str._M_data() + __pos, __n);
    _M_rep()->_M_set_length_and_sharable(__len);
  }
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(
    const _CharT* __s, size_type __n) {
  if (__n) {
    _M_check_length(size_type(0), __n, "basic_string::append");
    const size_type __len = __n + this->size();
    if (__len > this->capacity() || _M_rep()->_M_is_shared()) {
      if (_M_disjunct(__s)) {
        this->reserve(__len);
      } else {
        // The source moves with the characters into the new block.
        const size_type __off = __s - _M_data();
        this->reserve(__len);
        __s = _M_data() + __off;
      }
    }
    _M_copy(_M_data() + this->size(), __s, __n);
    _M_rep()->_M_set_length_and_sharable(__len);
  }
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(
    const _CharT* __s) {
  return this->append(__s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(size_type __n,
                                                                                     _CharT __c) {
  if (__n) {
    _M_check_length(size_type(0), __n, "basic_string::append");
    const size_type __len = __n + this->size();
    if (__len > this->capacity() || _M_rep()->_M_is_shared()) this->reserve(__len);
    _M_assign(_M_data() + this->size(), __n, __c);
    _M_rep()->_M_set_length_and_sharable(__len);
  }
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::append(
    initializer_list<_CharT> __l) {
  return this->append(__l.begin(), __l.size());
}

template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::push_back(_CharT __c) {
  const size_type __len = 1 + this->size();
  if (__len > this->capacity() || _M_rep()->_M_is_shared()) this->reserve(__len);
  traits_type::assign(_M_data()[this->size()], __c);
  _M_rep()->_M_set_length_and_sharable(__len);
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator+=(
    const basic_string& __str) {
  return this->append(__str);
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator+=(
    const _CharT* __s) {
  return this->append(__s);
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator+=(
    _CharT __c) {
  this->push_back(__c);
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::operator+=(
    initializer_list<_CharT> __l) {
  return this->append(__l.begin(), __l.size());
}

// Insertion.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::insert(
    size_type __pos, const _CharT* __s, size_type __n) {
  _M_check(__pos, "basic_string::insert");
  _M_check_length(size_type(0), __n, "basic_string::insert");
  if (_M_disjunct(__s) || _M_rep()->_M_is_shared())
    return _M_replace_safe(__pos, size_type(0), __s, __n);

  // The source is in this block. After the gap opens, the characters
  // before __pos are where they were and the rest moved up by __n, in
  // this block or a new one: find the source again by its offset.
  const size_type __off = __s - _M_data();
  _M_mutate(__pos, size_type(0), __n);
  __s = _M_data() + __off;
  _CharT* __p = _M_data() + __pos;
  if (__s + __n <= __p) {
    _M_copy(__p, __s, __n);
  } else if (__s >= __p) {
    _M_copy(__p, __s + __n, __n);
  } else {
    // Straddles the gap: the part before it, then the part moved past it.
    const size_type __nleft = __p - __s;
    _M_copy(__p, __s, __nleft);
    _M_copy(__p + __nleft, __p + __n, __n - __nleft);
  }
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::insert(
    size_type __pos1, const basic_string& __str) {
  return this->insert(__pos1, __str, size_type(0), __str.size());
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::insert(
    size_type __pos1, const basic_string& __str, size_type __pos2, size_type __n) {
  __str._M_check(__pos2, "basic_string::insert");
  return this->insert(__pos1, __str._M_data() + __pos2, __str._M_limit(__pos2, __n));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::insert(
    size_type __pos, const _CharT* __s) {
  return this->insert(__pos, __s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::insert(
    size_type __pos, size_type __n, _CharT __c) {
  return _M_replace_aux(_M_check(__pos, "basic_string::insert"), size_type(0), __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::insert(iterator __p, size_type __n, _CharT __c) {
  _M_replace_aux(__p - _M_ibegin(), size_type(0), __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::insert(iterator __p, initializer_list<_CharT> __l) {
  this->insert(__p - _M_ibegin(), __l.begin(), __l.size());
}

// The iterator forms that return an iterator leave the string leaked: the
// caller holds a mutable iterator into it.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::iterator
basic_string<_CharT, _Traits, _Alloc>::insert(iterator __p, _CharT __c) {
  const size_type __pos = __p - _M_ibegin();
  _M_replace_aux(__pos, size_type(0), size_type(1), __c);
  _M_rep()->_M_set_leaked();
  return iterator(_M_data() + __pos);
}

// Erasure.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::erase(size_type __pos,
                                                                                    size_type __n) {
  _M_check(__pos, "basic_string::erase");
  _M_mutate(__pos, _M_limit(__pos, __n), size_type(0));
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::iterator
basic_string<_CharT, _Traits, _Alloc>::erase(iterator __position) {
  const size_type __pos = __position - _M_ibegin();
  _M_mutate(__pos, size_type(1), size_type(0));
  _M_rep()->_M_set_leaked();
  return iterator(_M_data() + __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::iterator
basic_string<_CharT, _Traits, _Alloc>::erase(iterator __first, iterator __last) {
  if (__first == __last) return __first;
  const size_type __pos = __first - _M_ibegin();
  _M_mutate(__pos, __last - __first, size_type(0));
  _M_rep()->_M_set_leaked();
  return iterator(_M_data() + __pos);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::pop_back() {
  this->erase(this->size() - 1, size_type(1));
}

// Replacement.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    size_type __pos, size_type __n1, const _CharT* __s, size_type __n2) {
  _M_check(__pos, "basic_string::replace");
  __n1 = _M_limit(__pos, __n1);
  _M_check_length(__n1, __n2, "basic_string::replace");
  if (_M_disjunct(__s) || _M_rep()->_M_is_shared()) return _M_replace_safe(__pos, __n1, __s, __n2);

  const bool __left = __s + __n2 <= _M_data() + __pos;
  if (__left || __s >= _M_data() + __pos + __n1) {
    // Wholly before the replaced range (it stays put) or wholly after it
    // (it moves by the change in length): read it at its new offset.
    size_type __off = __s - _M_data();
    if (!__left) __off += __n2 - __n1;
    _M_mutate(__pos, __n1, __n2);
    _M_copy(_M_data() + __pos, _M_data() + __off, __n2);
    return *this;
  }
  // Overlaps the replaced range: take a copy first.
  const basic_string __tmp(__s, __n2);
  return _M_replace_safe(__pos, __n1, __tmp._M_data(), __n2);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    size_type __pos, size_type __n, const basic_string& __str) {
  return this->replace(__pos, __n, __str._M_data(), __str.size());
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    size_type __pos1, size_type __n1, const basic_string& __str, size_type __pos2, size_type __n2) {
  __str._M_check(__pos2, "basic_string::replace");
  return this->replace(__pos1, __n1, __str._M_data() + __pos2, __str._M_limit(__pos2, __n2));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    size_type __pos, size_type __n1, const _CharT* __s) {
  return this->replace(__pos, __n1, __s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    size_type __pos, size_type __n1, size_type __n2, _CharT __c) {
  _M_check(__pos, "basic_string::replace");
  return _M_replace_aux(__pos, _M_limit(__pos, __n1), __n2, __c);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, const basic_string& __str) {
  return this->replace(__i1, __i2, __str._M_data(), __str.size());
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, const _CharT* __s, size_type __n) {
  return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __s, __n);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, const _CharT* __s) {
  return this->replace(__i1, __i2, __s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(iterator __i1,
                                                                                      iterator __i2,
                                                                                      size_type __n,
                                                                                      _CharT __c) {
  return _M_replace_aux(__i1 - _M_ibegin(), __i2 - __i1, __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, _CharT* __k1, _CharT* __k2) {
  return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __k1, __k2 - __k1);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, const _CharT* __k1, const _CharT* __k2) {
  return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __k1, __k2 - __k1);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, iterator __k1, iterator __k2) {
  return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __k1.base(), __k2 - __k1);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, const_iterator __k1, const_iterator __k2) {
  return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __k1.base(), __k2 - __k1);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::replace(
    iterator __i1, iterator __i2, initializer_list<_CharT> __l) {
  return this->replace(__i1, __i2, __l.begin(), __l.size());
}

// Size.
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::resize(size_type __n, _CharT __c) {
  _M_check_length(this->size(), __n, "basic_string::resize");
  const size_type __size = this->size();
  if (__size < __n)
    this->append(__n - __size, __c);
  else if (__n < __size)
    this->erase(__n);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::resize(size_type __n) {
  this->resize(__n, _CharT());
}

// Extraction.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::copy(_CharT* __s, size_type __n, size_type __pos) const {
  _M_check(__pos, "basic_string::copy");
  __n = _M_limit(__pos, __n);
  if (__n) _M_copy(__s, _M_data() + __pos, __n);
  return __n;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> basic_string<_CharT, _Traits, _Alloc>::substr(
    size_type __pos, size_type __n) const {
  return basic_string(*this, _M_check(__pos, "basic_string::substr"), __n);
}

// Searching: the shared algorithms over (characters, length).
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find(const _CharT* __s, size_type __pos,
                                            size_type __n) const noexcept {
  return __zarn_cxx::__str_find<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find(const basic_string& __str,
                                            size_type __pos) const noexcept {
  return this->find(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find(const _CharT* __s, size_type __pos) const noexcept {
  return this->find(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find(_CharT __c, size_type __pos) const noexcept {
  return __zarn_cxx::__str_find_char<_Traits>(_M_data(), this->size(), __c, __pos);
}

template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::rfind(const basic_string& __str,
                                             size_type __pos) const noexcept {
  return this->rfind(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::rfind(const _CharT* __s, size_type __pos,
                                             size_type __n) const noexcept {
  return __zarn_cxx::__str_rfind<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::rfind(const _CharT* __s, size_type __pos) const noexcept {
  return this->rfind(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
inline typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::rfind(_CharT __c, size_type __pos) const noexcept {
  return __zarn_cxx::__str_rfind_char<_Traits>(_M_data(), this->size(), __c, __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_of(const basic_string& __str,
                                                     size_type __pos) const noexcept {
  return this->find_first_of(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_of(const _CharT* __s, size_type __pos,
                                                     size_type __n) const noexcept {
  return __zarn_cxx::__str_find_first_of<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_of(const _CharT* __s,
                                                     size_type __pos) const noexcept {
  return this->find_first_of(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_of(_CharT __c, size_type __pos) const noexcept {
  return this->find(__c, __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_of(const basic_string& __str,
                                                    size_type __pos) const noexcept {
  return this->find_last_of(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_of(const _CharT* __s, size_type __pos,
                                                    size_type __n) const noexcept {
  return __zarn_cxx::__str_find_last_of<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_of(const _CharT* __s,
                                                    size_type __pos) const noexcept {
  return this->find_last_of(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_of(_CharT __c, size_type __pos) const noexcept {
  return this->rfind(__c, __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_not_of(const basic_string& __str,
                                                         size_type __pos) const noexcept {
  return this->find_first_not_of(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_not_of(const _CharT* __s, size_type __pos,
                                                         size_type __n) const noexcept {
  return __zarn_cxx::__str_find_first_not_of<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_not_of(const _CharT* __s,
                                                         size_type __pos) const noexcept {
  return this->find_first_not_of(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_first_not_of(_CharT __c,
                                                         size_type __pos) const noexcept {
  return __zarn_cxx::__str_find_first_not_of_char<_Traits>(_M_data(), this->size(), __c, __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_not_of(const basic_string& __str,
                                                        size_type __pos) const noexcept {
  return this->find_last_not_of(__str._M_data(), __pos, __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_not_of(const _CharT* __s, size_type __pos,
                                                        size_type __n) const noexcept {
  return __zarn_cxx::__str_find_last_not_of<_Traits>(_M_data(), this->size(), __s, __pos, __n);
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_not_of(const _CharT* __s,
                                                        size_type __pos) const noexcept {
  return this->find_last_not_of(__s, __pos, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::find_last_not_of(_CharT __c,
                                                        size_type __pos) const noexcept {
  return __zarn_cxx::__str_find_last_not_of_char<_Traits>(_M_data(), this->size(), __c, __pos);
}

// Comparison: the common prefix by the traits, then the lengths.
template <class _CharT, class _Traits, class _Alloc>
inline int basic_string<_CharT, _Traits, _Alloc>::compare(const basic_string& __str) const {
  return __zarn_cxx::__str_compare<_Traits>(_M_data(), this->size(), __str._M_data(), __str.size());
}

template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n,
                                                   const basic_string& __str) const {
  _M_check(__pos, "basic_string::compare");
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, _M_limit(__pos, __n),
                                            __str._M_data(), __str.size());
}

template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos1, size_type __n1,
                                                   const basic_string& __str, size_type __pos2,
                                                   size_type __n2) const {
  _M_check(__pos1, "basic_string::compare");
  __str._M_check(__pos2, "basic_string::compare");
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos1, _M_limit(__pos1, __n1),
                                            __str._M_data() + __pos2, __str._M_limit(__pos2, __n2));
}

template <class _CharT, class _Traits, class _Alloc>
inline int basic_string<_CharT, _Traits, _Alloc>::compare(const _CharT* __s) const noexcept {
  return __zarn_cxx::__str_compare<_Traits>(_M_data(), this->size(), __s, traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n1,
                                                   const _CharT* __s) const {
  _M_check(__pos, "basic_string::compare");
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, _M_limit(__pos, __n1), __s,
                                            traits_type::length(__s));
}

template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n1,
                                                   const _CharT* __s, size_type __n2) const {
  _M_check(__pos, "basic_string::compare");
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, _M_limit(__pos, __n1), __s, __n2);
}

#if __cplusplus >= 201703L
// The view glue: a view is passed as its length and then its pointer.
#include <__tessel/string_members.tcc>

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(__sv_wrapper __svw, const _Alloc& __a)
    : basic_string(__svw._M_sv.data(), __svw._M_sv.size(), __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::operator basic_string_view<_CharT, _Traits>()
    const noexcept {
  return basic_string_view<_CharT, _Traits>(_M_data(), this->size());
}
#endif

// Concatenation.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(
    const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  typedef basic_string<_CharT, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;
  const __size_type __len = _Traits::length(__lhs);
  __string_type __str;
  __str.reserve(__len + __rhs.size());
  __str.append(__lhs, __len);
  __str.append(__rhs);
  return __str;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(
    _CharT __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  typedef basic_string<_CharT, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;
  __string_type __str;
  __str.reserve(__rhs.size() + 1);
  __str.append(__size_type(1), __lhs);
  __str.append(__rhs);
  return __str;
}

}  // namespace std

#endif
