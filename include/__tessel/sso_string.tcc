// Out-of-line members of the small-buffer string. The library instantiates
// them for char and wchar_t; <string> declares those instances extern.
//
// Every change either fits the present buffer and is made in place, or
// goes through _M_mutate, which builds the new block completely (reading
// any source inside the string) before the old one is freed. Checks come
// before any change, so a throw leaves the string as it was.
#ifndef _TESSEL_SSO_STRING_TCC
#define _TESSEL_SSO_STRING_TCC

#include <__tessel/config.h>
#include <__tessel/null_start.h>

namespace std {
_TESSEL_BEGIN_NAMESPACE_CXX11

// The library defines its instances' npos in assembly (unique binding).
#ifndef _TESSEL_SSO_STRING_DATA_EXTERNAL
template <class _CharT, class _Traits, class _Alloc>
const typename basic_string<_CharT, _Traits, _Alloc>::size_type
    basic_string<_CharT, _Traits, _Alloc>::npos;
#endif

// Capacity rule: a request above the old capacity but below twice it gets
// twice it (clamped to max_size), so that appending is amortised; any
// other request gets exactly what it asks for.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::pointer
basic_string<_CharT, _Traits, _Alloc>::_M_create(size_type& __capacity, size_type __old_capacity) {
  if (__capacity > max_size()) __throw_length_error("basic_string::_M_create");
  if (__capacity > __old_capacity && __capacity < 2 * __old_capacity) {
    __capacity = 2 * __old_capacity;
    if (__capacity > max_size()) __capacity = max_size();
  }
  return _Alloc_traits::allocate(_M_get_allocator(), __capacity + 1);
}

template <class _CharT, class _Traits, class _Alloc>
template <class _InIterator>
void basic_string<_CharT, _Traits, _Alloc>::_M_construct(_InIterator __beg, _InIterator __end,
                                                         input_iterator_tag) {
  size_type __len = 0;
  size_type __capacity = size_type(_S_local_capacity);
  while (__beg != __end && __len < __capacity) {
    _M_data()[__len++] = *__beg;
    ++__beg;
  }
  _TESSEL_TRY {
    while (__beg != __end) {
      if (__len == __capacity) {
        __capacity = __len + 1;
        pointer __another = _M_create(__capacity, __len);
        _S_copy(__zarn_cxx::__to_raw(__another), _M_data(), __len);
        _M_dispose();
        _M_data(__another);
        _M_capacity(__capacity);
      }
      _M_data()[__len++] = *__beg;
      ++__beg;
    }
  }
  _TESSEL_CATCH(...) {
    _M_dispose();
    _TESSEL_RETHROW;
  }
  _M_set_length(__len);
}

template <class _CharT, class _Traits, class _Alloc>
template <class _FwdIterator>
void basic_string<_CharT, _Traits, _Alloc>::_M_construct(_FwdIterator __beg, _FwdIterator __end,
                                                         forward_iterator_tag) {
  if (__zarn_cxx::__is_null_pointer(__beg) && __beg != __end)
    __throw_logic_error("basic_string::_M_construct null not valid");
  size_type __dnew = static_cast<size_type>(std::distance(__beg, __end));
  if (__dnew > size_type(_S_local_capacity)) {
    _M_data(_M_create_first(__dnew));
    _M_capacity(__dnew);
  }
  _TESSEL_TRY { _S_copy_chars(_M_data(), __beg, __end); }
  _TESSEL_CATCH(...) {
    _M_dispose();
    _TESSEL_RETHROW;
  }
  _M_set_length(__dnew);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_construct(size_type __n, _CharT __c) {
  if (__n > size_type(_S_local_capacity)) {
    _M_data(_M_create(__n, size_type(0)));
    _M_capacity(__n);
  }
  if (__n) _S_assign(_M_data(), __n, __c);
  _M_set_length(__n);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    const _Alloc& __a)
    : _M_dataplus(_M_local_data(), __a) {
  const _CharT* __start = __str._M_data() + __str._M_check(__pos, "basic_string::basic_string");
  _M_construct(__start, __start + __str._M_limit(__pos, npos));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    size_type __n)
    : _M_dataplus(_M_local_data()) {
  const _CharT* __start = __str._M_data() + __str._M_check(__pos, "basic_string::basic_string");
  _M_construct(__start, __start + __str._M_limit(__pos, __n));
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(const basic_string& __str, size_type __pos,
                                                    size_type __n, const _Alloc& __a)
    : _M_dataplus(_M_local_data(), __a) {
  const _CharT* __start = __str._M_data() + __str._M_check(__pos, "string::string");
  _M_construct(__start, __start + __str._M_limit(__pos, __n));
}

// Copy assignment reuses the buffer when it is big enough; it never shrinks.
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_assign(const basic_string& __str) {
  if (this == &__str) return;
  const size_type __rsize = __str.length();
  if (__str._M_is_local()) {
    // Fits any buffer: copied whole, terminator included.
    traits_type::copy(_M_data(), __str._M_local_buf, _S_local_capacity + 1);
    _M_length(__rsize);
    return;
  }
  const size_type __capacity = capacity();
  if (__rsize > __capacity) {
    size_type __new_capacity = __rsize;
    pointer __tmp = _M_create(__new_capacity, __capacity);
    _M_dispose();
    _M_data(__tmp);
    _M_capacity(__new_capacity);
  }
  if (__rsize) _S_copy(_M_data(), __str._M_data(), __rsize);
  _M_set_length(__rsize);
}

// Replaces __len1 characters at __pos by __len2 from __s (or leaves the gap
// when __s is null) in a new block; the caller sets the length.
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_mutate(size_type __pos, size_type __len1,
                                                      const _CharT* __s, size_type __len2) {
  const size_type __how_much = length() - __pos - __len1;
  size_type __new_capacity = length() + __len2 - __len1;
  const pointer __block = _M_create(__new_capacity, capacity());
  _CharT* const __r = __zarn_cxx::__to_raw(__block);
  if (__pos) _S_copy(__r, _M_data(), __pos);
  if (__s && __len2) _S_copy(__r + __pos, __s, __len2);
  if (__how_much) _S_copy(__r + __pos + __len2, _M_data() + __pos + __len1, __how_much);
  _M_dispose();
  _M_data(__block);
  _M_capacity(__new_capacity);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::reserve(size_type __res) {
  if (__res < length()) __res = length();
  const size_type __capacity = capacity();
  if (__res == __capacity) return;
  if (__res > __capacity || __res > size_type(_S_local_capacity)) {
    pointer __tmp = _M_create(__res, __capacity);
    _S_copy(__zarn_cxx::__to_raw(__tmp), _M_data(), length() + 1);
    _M_dispose();
    _M_data(__tmp);
    _M_capacity(__res);
  } else if (!_M_is_local()) {
    // Back into the object. The capacity shares the union with the local
    // buffer: read it before the characters overwrite it.
    const size_type __old_capacity = _M_allocated_capacity;
    const pointer __old = _M_dataplus._M_p;
    _S_copy(_M_local_buf, _M_data(), length() + 1);
    _M_data(_M_local_data());
    _Alloc_traits::deallocate(_M_get_allocator(), __old, __old_capacity + 1);
  }
}

// A local buffer's capacity field is its characters: wherever a heap
// capacity is about to be overwritten by local bytes, it is read first.
template <class _CharT, class _Traits, class _Alloc>
inline void basic_string<_CharT, _Traits, _Alloc>::swap(basic_string& __s) noexcept(
    _Pocs::value || _Alloc_traits::is_always_equal::value) {
  if (this == &__s) return;
  if (!_Pocs::value && !_M_same_allocator(__s)) {
    // Neither block may change owner: exchange the characters, each
    // string keeping its allocator.
    basic_string __tmp(__s.data(), __s.size(), _M_get_allocator());
    __s._M_assign(*this);
    *this = std::move(__tmp);
    return;
  }
  __alloc::__on_swap(_M_get_allocator(), __s._M_get_allocator(), _Pocs());
  if (_M_is_local()) {
    if (__s._M_is_local()) {
      if (length() && __s.length()) {
        _CharT __tmp_data[_S_local_capacity + 1];
        traits_type::copy(__tmp_data, __s._M_local_buf, _S_local_capacity + 1);
        traits_type::copy(__s._M_local_buf, _M_local_buf, _S_local_capacity + 1);
        traits_type::copy(_M_local_buf, __tmp_data, _S_local_capacity + 1);
      } else if (__s.length()) {
        traits_type::copy(_M_local_buf, __s._M_local_buf, _S_local_capacity + 1);
        _M_length(__s.length());
        __s._M_set_length(0);
        return;
      } else if (length()) {
        traits_type::copy(__s._M_local_buf, _M_local_buf, _S_local_capacity + 1);
        __s._M_length(length());
        _M_set_length(0);
        return;
      }
    } else {
      const size_type __tmp_capacity = __s._M_allocated_capacity;
      traits_type::copy(__s._M_local_buf, _M_local_buf, _S_local_capacity + 1);
      _M_data(__s._M_dataplus._M_p);
      __s._M_data(__s._M_local_data());
      _M_capacity(__tmp_capacity);
    }
  } else {
    const size_type __tmp_capacity = _M_allocated_capacity;
    if (__s._M_is_local()) {
      traits_type::copy(_M_local_buf, __s._M_local_buf, _S_local_capacity + 1);
      __s._M_data(_M_dataplus._M_p);
      _M_data(_M_local_data());
    } else {
      const pointer __tmp_ptr = _M_dataplus._M_p;
      _M_data(__s._M_dataplus._M_p);
      __s._M_data(__tmp_ptr);
      _M_capacity(__s._M_allocated_capacity);
    }
    __s._M_capacity(__tmp_capacity);
  }
  const size_type __tmp_length = length();
  _M_length(__s.length());
  __s._M_length(__tmp_length);
}

// Replaces __len1 characters at __pos by __len2 characters from __s, which
// may lie inside this string.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace(
    size_type __pos, size_type __len1, const _CharT* __s, size_type __len2) {
  _M_check_length(__len1, __len2, "basic_string::_M_replace");
  const size_type __old_size = this->size();
  const size_type __new_size = __old_size + __len2 - __len1;
  if (__new_size <= this->capacity()) {
    _CharT* const __p = _M_data() + __pos;
    const size_type __how_much = __old_size - __pos - __len1;
    if (_M_disjunct(__s)) {
      if (__how_much && __len1 != __len2) _S_move(__p + __len2, __p + __len1, __how_much);
      if (__len2) _S_copy(__p, __s, __len2);
    } else {
      // Shrinking or same size: take the source before the tail moves down.
      if (__len2 && __len2 <= __len1) _S_move(__p, __s, __len2);
      if (__how_much && __len1 != __len2) _S_move(__p + __len2, __p + __len1, __how_much);
      if (__len2 > __len1) {
        // Growing: the source may have moved up with the tail. Positions
        // are compared as integers, like _M_disjunct.
        typedef __UINTPTR_TYPE__ _Up;
        const _Up __src = reinterpret_cast<_Up>(__s);
        const _Up __mid = reinterpret_cast<_Up>(__p + __len1);
        if (__src + __len2 * sizeof(_CharT) <= __mid) {
          _S_move(__p, __s, __len2);
        } else if (__src >= __mid) {
          const size_type __off = (__s - __p) + (__len2 - __len1);
          _S_copy(__p, __p + __off, __len2);
        } else {
          // Straddling: the part before __p + __len1 stayed, the rest moved.
          const size_type __nleft = (__p + __len1) - __s;
          _S_move(__p, __s, __nleft);
          _S_copy(__p + __nleft, __p + __len2, __len2 - __nleft);
        }
      }
    }
  } else {
    _M_mutate(__pos, __len1, __s, __len2);
  }
  _M_set_length(__new_size);
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace_aux(
    size_type __pos1, size_type __n1, size_type __n2, _CharT __c) {
  _M_check_length(__n1, __n2, "basic_string::_M_replace_aux");
  const size_type __old_size = this->size();
  const size_type __new_size = __old_size + __n2 - __n1;
  if (__new_size <= this->capacity()) {
    _CharT* const __p = _M_data() + __pos1;
    const size_type __how_much = __old_size - __pos1 - __n1;
    if (__how_much && __n1 != __n2) _S_move(__p + __n2, __p + __n1, __how_much);
  } else {
    _M_mutate(__pos1, __n1, nullptr, __n2);
  }
  if (__n2) _S_assign(_M_data() + __pos1, __n2, __c);
  _M_set_length(__new_size);
  return *this;
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_erase(size_type __pos, size_type __n) {
  const size_type __how_much = length() - __pos - __n;
  if (__how_much && __n) _S_move(_M_data() + __pos, _M_data() + __pos + __n, __how_much);
  _M_set_length(length() - __n);
}

template <class _CharT, class _Traits, class _Alloc>
template <class _InputIterator>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::_M_replace_dispatch(
    const_iterator __i1, const_iterator __i2, _InputIterator __k1, _InputIterator __k2,
    false_type) {
  const basic_string __s(__k1, __k2, this->get_allocator());
  const size_type __n1 = __i2 - __i1;
  return _M_replace(__i1 - begin(), __n1, __s._M_data(), __s.size());
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::resize(size_type __n, _CharT __c) {
  const size_type __size = this->size();
  if (__size < __n)
    this->append(__n - __size, __c);
  else if (__n < __size)
    _M_set_length(__n);
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>& basic_string<_CharT, _Traits, _Alloc>::erase(size_type __pos,
                                                                                    size_type __n) {
  _M_check(__pos, "basic_string::erase");
  if (__n == npos)
    _M_set_length(__pos);
  else if (__n != 0)
    _M_erase(__pos, _M_limit(__pos, __n));
  return *this;
}

// Erasing at end() (no character there) changes nothing.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::iterator
basic_string<_CharT, _Traits, _Alloc>::erase(const_iterator __position) {
  const size_type __pos = __position - begin();
  if (__pos < this->size()) _M_erase(__pos, size_type(1));
  return iterator(_M_data() + __pos);
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::iterator
basic_string<_CharT, _Traits, _Alloc>::erase(const_iterator __first, const_iterator __last) {
  const size_type __pos = __first - begin();
  if (__last == end())
    _M_set_length(__pos);
  else
    _M_erase(__pos, __last - __first);
  return iterator(_M_data() + __pos);
}

// On an empty string there is nothing to remove.
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::pop_back() {
  if (!this->empty()) _M_erase(this->size() - 1, size_type(1));
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::size_type
basic_string<_CharT, _Traits, _Alloc>::copy(_CharT* __s, size_type __n, size_type __pos) const {
  _M_check(__pos, "basic_string::copy");
  __n = _M_limit(__pos, __n);
  if (__n) _S_copy(__s, _M_data() + __pos, __n);
  return __n;
}

// Comparison: positions are checked, counts limited to the string.
template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n,
                                                   const basic_string& __str) const {
  _M_check(__pos, "basic_string::compare");
  __n = _M_limit(__pos, __n);
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, __n, __str._M_data(), __str.size());
}
template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos1, size_type __n1,
                                                   const basic_string& __str, size_type __pos2,
                                                   size_type __n2) const {
  _M_check(__pos1, "basic_string::compare");
  __str._M_check(__pos2, "basic_string::compare");
  __n1 = _M_limit(__pos1, __n1);
  __n2 = __str._M_limit(__pos2, __n2);
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos1, __n1, __str._M_data() + __pos2,
                                            __n2);
}
template <class _CharT, class _Traits, class _Alloc>
inline int basic_string<_CharT, _Traits, _Alloc>::compare(const _CharT* __s) const noexcept {
  return __zarn_cxx::__str_compare<_Traits>(_M_data(), size(), __s, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n1,
                                                   const _CharT* __s) const {
  _M_check(__pos, "basic_string::compare");
  __n1 = _M_limit(__pos, __n1);
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, __n1, __s, traits_type::length(__s));
}
template <class _CharT, class _Traits, class _Alloc>
int basic_string<_CharT, _Traits, _Alloc>::compare(size_type __pos, size_type __n1,
                                                   const _CharT* __s, size_type __n2) const {
  _M_check(__pos, "basic_string::compare");
  __n1 = _M_limit(__pos, __n1);
  return __zarn_cxx::__str_compare<_Traits>(_M_data() + __pos, __n1, __s, __n2);
}

#if __cplusplus >= 201703L
// String-view glue.
#include <__tessel/string_members.tcc>

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::basic_string(__sv_wrapper __svw, const _Alloc& __a)
    : _M_dataplus(_M_local_data(), __a) {
  // Tested before the end is formed: null plus a count is no pointer, and
  // the compiler may drop any later test of it.
  const _CharT* __p = __svw._M_sv.data();
  if (!__p && __svw._M_sv.size()) __throw_logic_error("basic_string::_M_construct null not valid");
  _M_construct(__p, __p + __svw._M_sv.size());
}
#endif

_TESSEL_END_NAMESPACE_CXX11

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(
    const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  typedef typename basic_string<_CharT, _Traits, _Alloc>::size_type _Size;
  const _Size __len = _Traits::length(__lhs);
  basic_string<_CharT, _Traits, _Alloc> __str;
  __str.reserve(__len + __rhs.size());
  __str.append(__lhs, __len);
  __str.append(__rhs);
  return __str;
}

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(
    _CharT __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  basic_string<_CharT, _Traits, _Alloc> __str;
  __str.reserve(__rhs.size() + 1);
  __str.append(size_t(1), __lhs);
  __str.append(__rhs);
  return __str;
}

}  // namespace std

#endif
