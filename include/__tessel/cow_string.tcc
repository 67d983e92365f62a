// Out-of-line members of the copy-on-write string. The library instantiates
// them for char and wchar_t; <string> declares those instances extern.
#ifndef _TESSEL_COW_STRING_TCC
#define _TESSEL_COW_STRING_TCC

#include <__tessel/config.h>

namespace __zarn_cxx {
template <class _Tp>
constexpr bool __is_null_pointer(_Tp* __p) noexcept {
  return !__p;
}
template <class _Tp>
constexpr bool __is_null_pointer(_Tp) noexcept {
  return false;
}
}  // namespace __zarn_cxx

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
const typename basic_string<_CharT, _Traits, _Alloc>::size_type basic_string<_CharT, _Traits, _Alloc>::npos;

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
    basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_empty_rep_storage
        [(sizeof(_Rep_base) + sizeof(_CharT) + sizeof(size_type) - 1) / sizeof(size_type)];
#endif

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::_Rep* basic_string<_CharT, _Traits, _Alloc>::_Rep::_S_create(
    size_type __capacity, size_type __old_capacity, const _Alloc& __alloc) {
  if (__capacity > _S_max_size) __throw_length_error("basic_string::_S_create");

  // Page rounding: blocks beyond a page are rounded up to fill it, with
  // 32 bytes reckoned for the heap's own header.
  const size_type __pagesize = 4096;
  const size_type __malloc_header_size = 32;

  // Growth doubles, so that appending is amortised.
  if (__capacity > __old_capacity && __capacity < 2 * __old_capacity) __capacity = 2 * __old_capacity;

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
  void* __place = allocator_traits<_Raw_bytes_alloc>::allocate(__a, __size);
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
  allocator_traits<_Raw_bytes_alloc>::deallocate(__raw, reinterpret_cast<char*>(this), __size);
}

template <class _CharT, class _Traits, class _Alloc>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_Rep::_M_clone(const _Alloc& __alloc, size_type __res) {
  const size_type __requested_cap = this->_M_length + __res;
  _Rep* __r = _Rep::_S_create(__requested_cap, this->_M_capacity, __alloc);
  if (this->_M_length) _M_copy(__r->_M_refdata(), _M_refdata(), this->_M_length);
  __r->_M_set_length_and_sharable(this->_M_length);
  return __r->_M_refdata();
}

// The character primitives: one character by a direct store, more through
// the traits (the C library's block functions).
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_copy(_CharT* __d, const _CharT* __s, size_type __n) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, *__s);
  else
    traits_type::copy(__d, __s, __n);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_move(_CharT* __d, const _CharT* __s, size_type __n) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, *__s);
  else
    traits_type::move(__d, __s, __n);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_assign(_CharT* __d, size_type __n, _CharT __c) noexcept {
  if (__n == 1)
    traits_type::assign(*__d, __c);
  else
    traits_type::assign(__d, __n, __c);
}

template <class _CharT, class _Traits, class _Alloc>
bool basic_string<_CharT, _Traits, _Alloc>::_M_disjunct(const _CharT* __s) const noexcept {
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
void basic_string<_CharT, _Traits, _Alloc>::_M_mutate(size_type __pos, size_type __len1, size_type __len2) {
  const size_type __old_size = this->size();
  const size_type __new_size = __old_size + __len2 - __len1;
  const size_type __how_much = __old_size - __pos - __len1;

  if (__new_size > this->capacity() || _M_rep()->_M_is_shared()) {
    // Must reallocate; the new block is filled before the old one goes,
    // so a failed allocation leaves the string unchanged.
    const allocator_type __a = get_allocator();
    _Rep* __r = _Rep::_S_create(__new_size, this->capacity(), __a);
    if (__pos) _M_copy(__r->_M_refdata(), _M_data(), __pos);
    if (__how_much) _M_copy(__r->_M_refdata() + __pos + __len2, _M_data() + __pos + __len1, __how_much);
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
void basic_string<_CharT, _Traits, _Alloc>::swap(basic_string& __s) noexcept(
    _CharT_alloc_traits::is_always_equal::value) {
  // A leaked string may be referenced from outside; after the exchange that
  // reference belongs to the other string, which may share freely again.
  if (_M_rep()->_M_is_leaked()) _M_rep()->_M_set_sharable();
  if (__s._M_rep()->_M_is_leaked()) __s._M_rep()->_M_set_sharable();
  if (this->get_allocator() == __s.get_allocator()) {
    _CharT* __tmp = _M_data();
    _M_data(__s._M_data());
    __s._M_data(__tmp);
  } else {
    const basic_string __tmp1(_M_ibegin(), _M_iend(), __s.get_allocator());
    const basic_string __tmp2(__s._M_ibegin(), __s._M_iend(), this->get_allocator());
    *this = __tmp2;
    __s = __tmp1;
  }
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::assign(const basic_string& __str) {
  if (_M_rep() != __str._M_rep()) {
    // Take the new representation before letting go of the old one.
    const allocator_type __a = this->get_allocator();
    _CharT* __tmp = __str._M_rep()->_M_grab(__a, __str.get_allocator());
    _M_rep()->_M_dispose(__a);
    _M_data(__tmp);
  }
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
  try {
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
  } catch (...) {
    __r->_M_destroy(__a);
    throw;
  }
  __r->_M_set_length_and_sharable(__len);
  return __r->_M_refdata();
}

template <class _CharT, class _Traits, class _Alloc>
template <class _FwdIterator>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct(_FwdIterator __beg, _FwdIterator __end,
                                                            const _Alloc& __a, forward_iterator_tag) {
  if (__beg == __end) return _S_empty_rep()._M_refdata();
  // Only a pointer range can start at null.
  if (__zarn_cxx::__is_null_pointer(__beg))
    __throw_logic_error("basic_string::_S_construct null not valid");

  const size_type __dnew = static_cast<size_type>(std::distance(__beg, __end));
  _Rep* __r = _Rep::_S_create(__dnew, size_type(0), __a);
  try {
    _S_copy_chars(__r->_M_refdata(), __beg, __end);
  } catch (...) {
    __r->_M_destroy(__a);
    throw;
  }
  __r->_M_set_length_and_sharable(__dnew);
  return __r->_M_refdata();
}

template <class _CharT, class _Traits, class _Alloc>
_CharT* basic_string<_CharT, _Traits, _Alloc>::_S_construct(size_type __n, _CharT __c, const _Alloc& __a) {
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
basic_string<_CharT, _Traits, _Alloc>::basic_string(const _CharT* __s, size_type __n, const _Alloc& __a)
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
basic_string<_CharT, _Traits, _Alloc>::basic_string(size_type __n, _CharT __c, const _Alloc& __a)
    : _M_dataplus(_S_construct(__n, __c, __a), __a) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(initializer_list<_CharT> __l, const _Alloc& __a)
    : _M_dataplus(_S_construct(__l.begin(), __l.end(), __a), __a) {}

template <class _CharT, class _Traits, class _Alloc>
template <class _InputIterator>
basic_string<_CharT, _Traits, _Alloc>::basic_string(_InputIterator __beg, _InputIterator __end,
                                                    const _Alloc& __a)
    : _M_dataplus(_S_construct(__beg, __end, __a), __a) {}

}  // namespace std

#endif
