// The small-buffer std::__cxx11::basic_string: never shared; up to 15
// bytes of characters live inside the object, longer strings in a heap
// block owned by exactly one string. Seen as std::basic_string where
// _TESSEL_USE_CXX11_ABI is 1.
//
// The 32-byte layout is read and written by inline code of programs:
// the data pointer, the length, then 16 bytes holding either the local
// characters (with their NUL) or, for a heap string, the capacity. A string
// is local exactly when its pointer points at its own buffer.
//
// This header holds the layout and the core members (construction,
// assignment, reserve, swap, access); the editing, searching and comparing
// operations are declared here and defined with the library's instances.
#ifndef _TESSEL_SSO_STRING_H
#define _TESSEL_SSO_STRING_H

#include <__tessel/abi_mode.h>

#if !_TESSEL_USE_CXX11_ABI
#error "the small-buffer string is std::basic_string only with _TESSEL_USE_CXX11_ABI 1"
#endif

#include <__tessel/allocator.h>
#include <__tessel/char_traits.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/string_fwd.h>
#include <__tessel/string_search.h>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#if __cplusplus >= 201703L
#include <__tessel/string_view.h>
#endif

namespace std {
_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT, class _Traits, class _Alloc>
class basic_string {
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_CharT> _Char_alloc_type;
  typedef allocator_traits<_Char_alloc_type> _Alloc_traits;

 public:
  typedef _Traits traits_type;
  typedef typename _Traits::char_type value_type;
  typedef _Char_alloc_type allocator_type;
  typedef typename _Alloc_traits::size_type size_type;
  typedef typename _Alloc_traits::difference_type difference_type;
  typedef value_type& reference;
  typedef const value_type& const_reference;
  typedef typename _Alloc_traits::pointer pointer;
  typedef typename _Alloc_traits::const_pointer const_pointer;
  typedef __zarn_cxx::__normal_iterator<pointer, basic_string> iterator;
  typedef __zarn_cxx::__normal_iterator<const_pointer, basic_string> const_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;

  static const size_type npos = static_cast<size_type>(-1);

 private:
  // Derives from the (empty) allocator so that it costs no space.
  struct _Alloc_hider : allocator_type {
    _Alloc_hider(pointer __dat, const _Alloc& __a) : allocator_type(__a), _M_p(__dat) {}
    _Alloc_hider(pointer __dat, _Alloc&& __a = _Alloc()) : allocator_type(std::move(__a)), _M_p(__dat) {}
    pointer _M_p;
  };

  _Alloc_hider _M_dataplus;
  size_type _M_string_length;

  enum { _S_local_capacity = 15 / sizeof(_CharT) };

  union {
    _CharT _M_local_buf[_S_local_capacity + 1];
    size_type _M_allocated_capacity;
  };

  void _M_data(pointer __p) noexcept { _M_dataplus._M_p = __p; }
  void _M_length(size_type __length) noexcept { _M_string_length = __length; }
  pointer _M_data() const noexcept { return _M_dataplus._M_p; }
  pointer _M_local_data() noexcept { return pointer(_M_local_buf); }
  const_pointer _M_local_data() const noexcept { return const_pointer(_M_local_buf); }
  void _M_capacity(size_type __capacity) noexcept { _M_allocated_capacity = __capacity; }
  void _M_set_length(size_type __n) noexcept {
    _M_length(__n);
    traits_type::assign(_M_data()[__n], _CharT());
  }
  bool _M_is_local() const noexcept { return _M_data() == _M_local_data(); }

  pointer _M_create(size_type& __capacity, size_type __old_capacity);
  void _M_dispose() noexcept {
    if (!_M_is_local()) _M_destroy(_M_allocated_capacity);
  }
  void _M_destroy(size_type __size) noexcept { _Alloc_traits::deallocate(_M_get_allocator(), _M_data(), __size + 1); }

  template <class _InIterator>
  void _M_construct_aux(_InIterator __beg, _InIterator __end, false_type) {
    typedef typename iterator_traits<_InIterator>::iterator_category _Tag;
    _M_construct(__beg, __end, _Tag());
  }
  template <class _Integer>
  void _M_construct_aux(_Integer __beg, _Integer __end, true_type) {
    _M_construct_aux_2(static_cast<size_type>(__beg), __end);
  }
  void _M_construct_aux_2(size_type __req, _CharT __c) { _M_construct(__req, __c); }
  template <class _InIterator>
  void _M_construct(_InIterator __beg, _InIterator __end) {
    _M_construct_aux(__beg, __end, typename is_integral<_InIterator>::type());
  }
  template <class _InIterator>
  void _M_construct(_InIterator __beg, _InIterator __end, input_iterator_tag);
  template <class _FwdIterator>
  void _M_construct(_FwdIterator __beg, _FwdIterator __end, forward_iterator_tag);
  void _M_construct(size_type __req, _CharT __c);

  allocator_type& _M_get_allocator() noexcept { return _M_dataplus; }
  const allocator_type& _M_get_allocator() const noexcept { return _M_dataplus; }

  size_type _M_check(size_type __pos, const char* __s) const {
    if (__pos > this->size())
      __throw_out_of_range_fmt("%s: __pos (which is %zu) > this->size() (which is %zu)", __s, __pos,
                               this->size());
    return __pos;
  }
  void _M_check_length(size_type __n1, size_type __n2, const char* __s) const {
    if (this->max_size() - (this->size() - __n1) < __n2) __throw_length_error(__s);
  }
  size_type _M_limit(size_type __pos, size_type __off) const noexcept {
    const bool __testoff = __off < this->size() - __pos;
    return __testoff ? __off : this->size() - __pos;
  }
  // True when __s lies outside the characters; the end position counts as
  // inside. Compared as integers: __s may point into another object.
  bool _M_disjunct(const _CharT* __s) const noexcept {
    const __UINTPTR_TYPE__ __p = reinterpret_cast<__UINTPTR_TYPE__>(__s);
    const __UINTPTR_TYPE__ __b = reinterpret_cast<__UINTPTR_TYPE__>(_M_data());
    const __UINTPTR_TYPE__ __e = reinterpret_cast<__UINTPTR_TYPE__>(_M_data() + this->size());
    return __p < __b || __e < __p;
  }

  // One character by a direct store, more through the traits.
  static void _S_copy(_CharT* __d, const _CharT* __s, size_type __n) {
    if (__n == 1)
      traits_type::assign(*__d, *__s);
    else
      traits_type::copy(__d, __s, __n);
  }
  static void _S_move(_CharT* __d, const _CharT* __s, size_type __n) {
    if (__n == 1)
      traits_type::assign(*__d, *__s);
    else
      traits_type::move(__d, __s, __n);
  }
  static void _S_assign(_CharT* __d, size_type __n, _CharT __c) {
    if (__n == 1)
      traits_type::assign(*__d, __c);
    else
      traits_type::assign(__d, __n, __c);
  }
  template <class _Iterator>
  static void _S_copy_chars(_CharT* __p, _Iterator __k1, _Iterator __k2) {
    for (; __k1 != __k2; ++__k1, (void)++__p) traits_type::assign(*__p, *__k1);
  }
  static void _S_copy_chars(_CharT* __p, iterator __k1, iterator __k2) noexcept {
    _S_copy_chars(__p, __k1.base(), __k2.base());
  }
  static void _S_copy_chars(_CharT* __p, const_iterator __k1, const_iterator __k2) noexcept {
    _S_copy_chars(__p, __k1.base(), __k2.base());
  }
  static void _S_copy_chars(_CharT* __p, _CharT* __k1, _CharT* __k2) noexcept { _S_copy(__p, __k1, __k2 - __k1); }
  static void _S_copy_chars(_CharT* __p, const _CharT* __k1, const _CharT* __k2) noexcept {
    _S_copy(__p, __k1, __k2 - __k1);
  }
  static int _S_compare(size_type __n1, size_type __n2) noexcept {
    return __zarn_cxx::__str_compare_lengths(__n1, __n2);
  }

  void _M_assign(const basic_string&);
  void _M_mutate(size_type __pos, size_type __len1, const _CharT* __s, size_type __len2);

 public:
  // Construction and destruction.
  basic_string() noexcept(is_nothrow_default_constructible<_Alloc>::value) : _M_dataplus(_M_local_data()) {
    _M_set_length(0);
  }
  explicit basic_string(const _Alloc& __a) noexcept : _M_dataplus(_M_local_data(), __a) { _M_set_length(0); }
  basic_string(const basic_string& __str)
      : _M_dataplus(_M_local_data(), _Alloc_traits::select_on_container_copy_construction(__str._M_get_allocator())) {
    _M_construct(__str._M_data(), __str._M_data() + __str.length());
  }
  basic_string(const basic_string& __str, size_type __pos, const _Alloc& __a = _Alloc());
  basic_string(const basic_string& __str, size_type __pos, size_type __n);
  basic_string(const basic_string& __str, size_type __pos, size_type __n, const _Alloc& __a);
  basic_string(const _CharT* __s, size_type __n, const _Alloc& __a = _Alloc()) : _M_dataplus(_M_local_data(), __a) {
    if (!__s && __n) __throw_logic_error("basic_string::_M_construct null not valid");
    _M_construct(__s, __s + __n);
  }
  basic_string(const _CharT* __s, const _Alloc& __a = _Alloc()) : _M_dataplus(_M_local_data(), __a) {
    // Refused by an explicit test: no range end is formed from null.
    if (!__s) __throw_logic_error("basic_string::_M_construct null not valid");
    _M_construct(__s, __s + traits_type::length(__s));
  }
  basic_string(size_type __n, _CharT __c, const _Alloc& __a = _Alloc()) : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__n, __c);
  }
  basic_string(basic_string&& __str) noexcept : _M_dataplus(_M_local_data(), std::move(__str._M_get_allocator())) {
    if (__str._M_is_local()) {
      traits_type::copy(_M_local_buf, __str._M_local_buf, _S_local_capacity + 1);
    } else {
      _M_data(__str._M_data());
      _M_capacity(__str._M_allocated_capacity);
    }
    _M_length(__str.length());
    __str._M_data(__str._M_local_data());
    __str._M_set_length(0);
  }
  basic_string(initializer_list<_CharT> __l, const _Alloc& __a = _Alloc()) : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__l.begin(), __l.end());
  }
  basic_string(const basic_string& __str, const _Alloc& __a) : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__str.begin(), __str.end());
  }
  basic_string(basic_string&& __str, const _Alloc& __a) noexcept(_Alloc_traits::is_always_equal::value)
      : _M_dataplus(_M_local_data(), __a) {
    if (__str._M_is_local()) {
      traits_type::copy(_M_local_buf, __str._M_local_buf, _S_local_capacity + 1);
      _M_length(__str.length());
      __str._M_set_length(0);
    } else if (_Alloc_traits::is_always_equal::value || __str.get_allocator() == __a) {
      _M_data(__str._M_data());
      _M_length(__str.length());
      _M_capacity(__str._M_allocated_capacity);
      __str._M_data(__str._M_local_buf);
      __str._M_set_length(0);
    } else {
      _M_construct(__str.begin(), __str.end());
    }
  }
  template <class _InputIterator>
  basic_string(_InputIterator __beg, _InputIterator __end, const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__beg, __end);
  }

#if __cplusplus >= 201703L
 private:
  // Carries a view through overload resolution without making every
  // convertible type a candidate of the copy constructor.
  struct __sv_wrapper {
    explicit __sv_wrapper(basic_string_view<_CharT, _Traits> __sv) noexcept;
    basic_string_view<_CharT, _Traits> _M_sv;
  };
  template <class _Tp>
  using _If_sv = enable_if_t<is_convertible<const _Tp&, basic_string_view<_CharT, _Traits>>::value &&
                                 !is_convertible<const _Tp*, const basic_string*>::value &&
                                 !is_convertible<const _Tp&, const _CharT*>::value,
                             basic_string&>;
  template <class _Tp, class _Res>
  using _If_sv_res = enable_if_t<is_convertible<const _Tp&, basic_string_view<_CharT, _Traits>>::value &&
                                     !is_convertible<const _Tp&, const _CharT*>::value,
                                 _Res>;
  static basic_string_view<_CharT, _Traits> _S_to_string_view(basic_string_view<_CharT, _Traits> __sv);

 public:
  explicit basic_string(__sv_wrapper __svw, const _Alloc& __a);
  template <class _Tp, class _Res = _If_sv_res<_Tp, void>>
  basic_string(const _Tp& __t, size_type __pos, size_type __n, const _Alloc& __a = _Alloc())
      : basic_string(_S_to_string_view(__t).substr(__pos, __n), __a) {}
  template <class _Tp, class _Res = _If_sv_res<_Tp, void>>
  explicit basic_string(const _Tp& __t, const _Alloc& __a = _Alloc())
      : basic_string(__sv_wrapper(_S_to_string_view(__t)), __a) {}
#endif

  ~basic_string() { _M_dispose(); }

  // Assignment.
  basic_string& operator=(const basic_string& __str) { return this->assign(__str); }
  basic_string& operator=(const _CharT* __s);
  basic_string& operator=(_CharT __c);
  // No self-test: a string moved into itself ends up empty.
  basic_string& operator=(basic_string&& __str) noexcept {
    if (!__str._M_is_local()) {
      pointer __data = nullptr;
      size_type __capacity = 0;
      if (!_M_is_local()) {
        __data = _M_data();
        __capacity = _M_allocated_capacity;
      }
      _M_data(__str._M_data());
      _M_length(__str.length());
      _M_capacity(__str._M_allocated_capacity);
      // Our old buffer goes to the source, which keeps it for reuse.
      if (__data) {
        __str._M_data(__data);
        __str._M_capacity(__capacity);
      } else {
        __str._M_data(__str._M_local_buf);
      }
    } else if (__str.size() && this != &__str) {
      _S_copy(_M_data(), __str._M_data(), __str.size());
      _M_length(__str.size());
    } else {
      _M_length(__str.size());
    }
    _M_set_length(size());
    __str._M_set_length(0);
    return *this;
  }
  basic_string& operator=(initializer_list<_CharT> __l);
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> operator=(const _Tp& __svt) {
    return this->assign(__svt);
  }
  operator basic_string_view<_CharT, _Traits>() const noexcept {
    return basic_string_view<_CharT, _Traits>(data(), size());
  }
#endif

  // Iterators.
  iterator begin() noexcept { return iterator(_M_data()); }
  const_iterator begin() const noexcept { return const_iterator(_M_data()); }
  iterator end() noexcept { return iterator(_M_data() + this->size()); }
  const_iterator end() const noexcept { return const_iterator(_M_data() + this->size()); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(this->end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(this->end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(this->begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(this->begin()); }
  const_iterator cbegin() const noexcept { return const_iterator(this->_M_data()); }
  const_iterator cend() const noexcept { return const_iterator(this->_M_data() + this->size()); }
  const_reverse_iterator crbegin() const noexcept { return const_reverse_iterator(this->end()); }
  const_reverse_iterator crend() const noexcept { return const_reverse_iterator(this->begin()); }

  // Capacity.
  size_type size() const noexcept { return _M_string_length; }
  size_type length() const noexcept { return _M_string_length; }
  size_type max_size() const noexcept { return (_Alloc_traits::max_size(_M_get_allocator()) - 1) / 2; }
  void resize(size_type __n, _CharT __c);
  void resize(size_type __n);
  void shrink_to_fit() noexcept {
    if (capacity() > size()) {
      try {
        reserve(0);
      } catch (...) {
      }
    }
  }
  size_type capacity() const noexcept {
    return _M_is_local() ? size_type(_S_local_capacity) : _M_allocated_capacity;
  }
  void reserve(size_type __res_arg = 0);
  void clear() noexcept { _M_set_length(0); }
  _TESSEL_NODISCARD bool empty() const noexcept { return this->size() == 0; }

  // Element access.
  const_reference operator[](size_type __pos) const noexcept { return _M_data()[__pos]; }
  reference operator[](size_type __pos) { return _M_data()[__pos]; }
  const_reference at(size_type __n) const {
    if (__n >= this->size())
      __throw_out_of_range_fmt("basic_string::at: __n (which is %zu) >= this->size() (which is %zu)", __n,
                               this->size());
    return _M_data()[__n];
  }
  reference at(size_type __n) {
    if (__n >= this->size())
      __throw_out_of_range_fmt("basic_string::at: __n (which is %zu) >= this->size() (which is %zu)", __n,
                               this->size());
    return _M_data()[__n];
  }
  reference front() noexcept { return operator[](0); }
  const_reference front() const noexcept { return operator[](0); }
  reference back() noexcept { return operator[](this->size() - 1); }
  const_reference back() const noexcept { return operator[](this->size() - 1); }

  // Modifiers.
  basic_string& operator+=(const basic_string& __str);
  basic_string& operator+=(const _CharT* __s);
  basic_string& operator+=(_CharT __c);
  basic_string& operator+=(initializer_list<_CharT> __l);
  basic_string& append(const basic_string& __str);
  basic_string& append(const basic_string& __str, size_type __pos, size_type __n = npos);
  basic_string& append(const _CharT* __s, size_type __n);
  basic_string& append(const _CharT* __s);
  basic_string& append(size_type __n, _CharT __c);
  basic_string& append(initializer_list<_CharT> __l);
  void push_back(_CharT __c);

  basic_string& assign(const basic_string& __str) {
    this->_M_assign(__str);
    return *this;
  }
  basic_string& assign(basic_string&& __str) noexcept { return *this = std::move(__str); }
  basic_string& assign(const basic_string& __str, size_type __pos, size_type __n = npos);
  basic_string& assign(const _CharT* __s, size_type __n);
  basic_string& assign(const _CharT* __s);
  basic_string& assign(size_type __n, _CharT __c);
  basic_string& assign(initializer_list<_CharT> __l);

  iterator insert(const_iterator __p, size_type __n, _CharT __c);
  iterator insert(const_iterator __p, initializer_list<_CharT> __l);
  basic_string& insert(size_type __pos1, const basic_string& __str);
  basic_string& insert(size_type __pos1, const basic_string& __str, size_type __pos2, size_type __n = npos);
  basic_string& insert(size_type __pos, const _CharT* __s, size_type __n);
  basic_string& insert(size_type __pos, const _CharT* __s);
  basic_string& insert(size_type __pos, size_type __n, _CharT __c);
  iterator insert(const_iterator __p, _CharT __c);

  basic_string& erase(size_type __pos = 0, size_type __n = npos);
  iterator erase(const_iterator __position);
  iterator erase(const_iterator __first, const_iterator __last);
  void pop_back();

  basic_string& replace(size_type __pos, size_type __n, const basic_string& __str);
  basic_string& replace(size_type __pos1, size_type __n1, const basic_string& __str, size_type __pos2,
                        size_type __n2 = npos);
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2);
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s);
  basic_string& replace(size_type __pos, size_type __n1, size_type __n2, _CharT __c);
  basic_string& replace(const_iterator __i1, const_iterator __i2, const basic_string& __str);
  basic_string& replace(const_iterator __i1, const_iterator __i2, const _CharT* __s, size_type __n);
  basic_string& replace(const_iterator __i1, const_iterator __i2, const _CharT* __s);
  basic_string& replace(const_iterator __i1, const_iterator __i2, size_type __n, _CharT __c);
  basic_string& replace(const_iterator __i1, const_iterator __i2, initializer_list<_CharT> __l);

  size_type copy(_CharT* __s, size_type __n, size_type __pos = 0) const;
  void swap(basic_string& __s) noexcept;

  // String operations.
  const _CharT* c_str() const noexcept { return _M_data(); }
  const _CharT* data() const noexcept { return _M_data(); }
#if __cplusplus >= 201703L
  _CharT* data() noexcept { return _M_data(); }
#endif
  allocator_type get_allocator() const noexcept { return _M_get_allocator(); }

  size_type find(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find(const basic_string& __str, size_type __pos = 0) const noexcept;
  size_type find(const _CharT* __s, size_type __pos = 0) const noexcept;
  size_type find(_CharT __c, size_type __pos = 0) const noexcept;
  size_type rfind(const basic_string& __str, size_type __pos = npos) const noexcept;
  size_type rfind(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type rfind(const _CharT* __s, size_type __pos = npos) const noexcept;
  size_type rfind(_CharT __c, size_type __pos = npos) const noexcept;
  size_type find_first_of(const basic_string& __str, size_type __pos = 0) const noexcept;
  size_type find_first_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find_first_of(const _CharT* __s, size_type __pos = 0) const noexcept;
  size_type find_first_of(_CharT __c, size_type __pos = 0) const noexcept;
  size_type find_last_of(const basic_string& __str, size_type __pos = npos) const noexcept;
  size_type find_last_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find_last_of(const _CharT* __s, size_type __pos = npos) const noexcept;
  size_type find_last_of(_CharT __c, size_type __pos = npos) const noexcept;
  size_type find_first_not_of(const basic_string& __str, size_type __pos = 0) const noexcept;
  size_type find_first_not_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find_first_not_of(const _CharT* __s, size_type __pos = 0) const noexcept;
  size_type find_first_not_of(_CharT __c, size_type __pos = 0) const noexcept;
  size_type find_last_not_of(const basic_string& __str, size_type __pos = npos) const noexcept;
  size_type find_last_not_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find_last_not_of(const _CharT* __s, size_type __pos = npos) const noexcept;
  size_type find_last_not_of(_CharT __c, size_type __pos = npos) const noexcept;

  basic_string substr(size_type __pos = 0, size_type __n = npos) const;

  int compare(const basic_string& __str) const;
  int compare(size_type __pos, size_type __n, const basic_string& __str) const;
  int compare(size_type __pos1, size_type __n1, const basic_string& __str, size_type __pos2,
              size_type __n2 = npos) const;
  int compare(const _CharT* __s) const noexcept;
  int compare(size_type __pos, size_type __n1, const _CharT* __s) const;
  int compare(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2) const;
};

_TESSEL_END_NAMESPACE_CXX11

template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return __lhs.size() == __rhs.size() && !_Traits::compare(__lhs.data(), __rhs.data(), __lhs.size());
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator!=(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return !(__lhs == __rhs);
}
template <class _CharT, class _Traits, class _Alloc>
inline void swap(basic_string<_CharT, _Traits, _Alloc>& __lhs, basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  __lhs.swap(__rhs);
}

_TESSEL_BEGIN_NAMESPACE_CXX11

// Capacity rule: doubling below max_size; exactly the request otherwise.
template <class _CharT, class _Traits, class _Alloc>
typename basic_string<_CharT, _Traits, _Alloc>::pointer basic_string<_CharT, _Traits, _Alloc>::_M_create(
    size_type& __capacity, size_type __old_capacity) {
  if (__capacity > max_size()) __throw_length_error("basic_string::_M_create");
  if (__capacity > __old_capacity && __capacity < 2 * __old_capacity) {
    __capacity = 2 * __old_capacity;
    if (__capacity > max_size()) __capacity = max_size();
  }
  return _Alloc_traits::allocate(_M_get_allocator(), __capacity + 1);
}

template <class _CharT, class _Traits, class _Alloc>
template <class _InIterator>
void basic_string<_CharT, _Traits, _Alloc>::_M_construct(_InIterator __beg, _InIterator __end, input_iterator_tag) {
  size_type __len = 0;
  size_type __capacity = size_type(_S_local_capacity);
  while (__beg != __end && __len < __capacity) {
    _M_data()[__len++] = *__beg;
    ++__beg;
  }
  try {
    while (__beg != __end) {
      if (__len == __capacity) {
        __capacity = __len + 1;
        pointer __another = _M_create(__capacity, __len);
        _S_copy(__another, _M_data(), __len);
        _M_dispose();
        _M_data(__another);
        _M_capacity(__capacity);
      }
      _M_data()[__len++] = *__beg;
      ++__beg;
    }
  } catch (...) {
    _M_dispose();
    throw;
  }
  _M_set_length(__len);
}

template <class _CharT, class _Traits, class _Alloc>
template <class _FwdIterator>
void basic_string<_CharT, _Traits, _Alloc>::_M_construct(_FwdIterator __beg, _FwdIterator __end,
                                                         forward_iterator_tag) {
  size_type __dnew = static_cast<size_type>(std::distance(__beg, __end));
  if (__dnew > size_type(_S_local_capacity)) {
    _M_data(_M_create(__dnew, size_type(0)));
    _M_capacity(__dnew);
  }
  try {
    _S_copy_chars(_M_data(), __beg, __end);
  } catch (...) {
    _M_dispose();
    throw;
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

// Copy assignment reuses the buffer when it is big enough; it never shrinks.
template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_assign(const basic_string& __str) {
  if (this == &__str) return;
  const size_type __rsize = __str.length();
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

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::_M_mutate(size_type __pos, size_type __len1, const _CharT* __s,
                                                      size_type __len2) {
  const size_type __how_much = length() - __pos - __len1;
  size_type __new_capacity = length() + __len2 - __len1;
  pointer __r = _M_create(__new_capacity, capacity());
  if (__pos) _S_copy(__r, _M_data(), __pos);
  if (__s && __len2) _S_copy(__r + __pos, __s, __len2);
  if (__how_much) _S_copy(__r + __pos + __len2, _M_data() + __pos + __len1, __how_much);
  _M_dispose();
  _M_data(__r);
  _M_capacity(__new_capacity);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::reserve(size_type __res) {
  if (__res < length()) __res = length();
  const size_type __capacity = capacity();
  if (__res == __capacity) return;
  if (__res > __capacity || __res > size_type(_S_local_capacity)) {
    pointer __tmp = _M_create(__res, __capacity);
    _S_copy(__tmp, _M_data(), length() + 1);
    _M_dispose();
    _M_data(__tmp);
    _M_capacity(__res);
  } else if (!_M_is_local()) {
    // Back into the object.
    const size_type __old_capacity = _M_allocated_capacity;
    pointer __old = _M_data();
    _S_copy(_M_local_buf, __old, length() + 1);
    _M_data(_M_local_data());
    _Alloc_traits::deallocate(_M_get_allocator(), __old, __old_capacity + 1);
  }
}

template <class _CharT, class _Traits, class _Alloc>
void basic_string<_CharT, _Traits, _Alloc>::swap(basic_string& __s) noexcept {
  if (this == &__s) return;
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
      _M_data(__s._M_data());
      __s._M_data(__s._M_local_buf);
      _M_capacity(__tmp_capacity);
    }
  } else {
    const size_type __tmp_capacity = _M_allocated_capacity;
    if (__s._M_is_local()) {
      traits_type::copy(_M_local_buf, __s._M_local_buf, _S_local_capacity + 1);
      __s._M_data(_M_data());
      _M_data(_M_local_buf);
    } else {
      pointer __tmp_ptr = _M_data();
      _M_data(__s._M_data());
      __s._M_data(__tmp_ptr);
      _M_capacity(__s._M_allocated_capacity);
    }
    __s._M_capacity(__tmp_capacity);
  }
  const size_type __tmp_length = length();
  _M_length(__s.length());
  __s._M_length(__tmp_length);
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace std

#endif
