// The small-buffer std::__cxx11::basic_string: never shared; up to 15
// bytes of characters live inside the object, longer strings in a heap
// block owned by exactly one string. Seen as std::basic_string where
// _TESSEL_USE_CXX11_ABI is 1.
//
// The 32-byte layout (__tessel/string_layout.h) is read and written by
// inline code of programs.
//
// Every member with a body in the class is emitted by the library's
// explicit instances and exported, so the class holds exactly the exported
// set; the out-of-line members are in sso_string.tcc.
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
#include <__tessel/string_layout.h>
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
  // Hands its written length to the string when it moves.
  template <class, class, class>
  friend class basic_stringbuf;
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
  // Iterators wrap plain pointers also under an allocator whose pointer is
  // a class; the string keeps the allocator's pointer for its block and
  // works on the plain pointer it holds.
  typedef __zarn_cxx::__normal_iterator<_CharT*, basic_string> iterator;
  typedef __zarn_cxx::__normal_iterator<const _CharT*, basic_string> const_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;

  // Defined by the library with unique binding for its instances.
  static const size_type npos = static_cast<size_type>(-1);

 private:
  // Derives from the (empty) allocator so that it costs no space.
  struct _Alloc_hider : allocator_type {
    _Alloc_hider(pointer __dat, const _Alloc& __a) : allocator_type(__a), _M_p(__dat) {}
    _Alloc_hider(pointer __dat, _Alloc&& __a = _Alloc())
        : allocator_type(std::move(__a)), _M_p(__dat) {}
    pointer _M_p;
  };

  _Alloc_hider _M_dataplus;
  size_type _M_string_length;

  enum { _S_local_capacity = (__zarn_cxx::__sso_buffer_bytes - 1) / sizeof(_CharT) };

  union {
    _CharT _M_local_buf[_S_local_capacity + 1];
    size_type _M_allocated_capacity;
  };

  void _M_data(pointer __p) noexcept { _M_dataplus._M_p = __p; }
  void _M_length(size_type __length) noexcept { _M_string_length = __length; }
  _CharT* _M_data() const noexcept { return __zarn_cxx::__to_raw(_M_dataplus._M_p); }
  pointer _M_local_data() noexcept { return __zarn_cxx::__from_raw<pointer>(_M_local_buf + 0); }
  const_pointer _M_local_data() const noexcept {
    return __zarn_cxx::__from_raw<const_pointer>(_M_local_buf + 0);
  }
  void _M_capacity(size_type __capacity) noexcept { _M_allocated_capacity = __capacity; }
  void _M_set_length(size_type __n) noexcept {
    _M_length(__n);
    traits_type::assign(_M_data()[__n], _CharT());
  }
  bool _M_is_local() const noexcept { return _M_data() == _M_local_buf; }

  // Inline-only helpers, not members of the library's instances.
  //
  // Integer characters whose zero is all-zero bytes, ended by the standard
  // traits at exactly that zero, filling the 16-byte local buffer.
  enum {
    _S_plain_chars = is_integral<_CharT>::value && is_same<_Traits, char_traits<_CharT>>::value &&
                     (_S_local_capacity + 1) * sizeof(_CharT) == 2 * sizeof(size_type)
  };
  // An empty local string: for plain characters the length and the first
  // buffer word go as one 16-byte store (the bytes past the terminator
  // are unused).
  _TESSEL_NOT_EXPORTED void _M_set_empty_local() noexcept {
    if (_S_plain_chars) {
      __builtin_memset(static_cast<void*>(&_M_string_length), 0, 2 * sizeof(size_type));
    } else {
      _M_length(0);
      traits_type::assign(_M_local_buf[0], _CharT());
    }
  }
  // The length and the union of __str (which may be this string), word by
  // word through integer registers; the empty asm keeps the compiler from
  // merging them into vector moves. Moves often read what was just
  // written, and a load forwarded from a vector store, or spanning
  // several stores, waits far longer than one forwarded from a word store.
  _TESSEL_NOT_EXPORTED void _M_copy_words(const basic_string& __str) noexcept {
    size_type
        __w[(sizeof(size_type) + sizeof(_M_local_buf) + sizeof(size_type) - 1) / sizeof(size_type)];
    __builtin_memcpy(static_cast<void*>(__w), static_cast<const void*>(&__str._M_string_length),
                     sizeof(__w));
    for (size_type& __x : __w) __asm__("" : "+r"(__x));
    __builtin_memcpy(static_cast<void*>(&_M_string_length), static_cast<const void*>(__w),
                     sizeof(__w));
  }
  // __n <= _S_local_capacity plain characters of __s and the terminator
  // that follows them, without a call: one fixed-size move for a literal,
  // else two overlapping ones. Every byte read lies in [__s, __s + __n].
  _TESSEL_NOT_EXPORTED void _M_init_local_terminated(const _CharT* __s, size_type __n) noexcept {
    if (__n == 0) {
      _M_set_empty_local();
      return;
    }
    _M_length(__n);
    char* __d = reinterpret_cast<char*>(_M_local_buf);
    const char* __b = reinterpret_cast<const char*>(__s);
    const size_type __bytes = (__n + 1) * sizeof(_CharT);
    if (__bytes == 2 * sizeof(size_type))
      __builtin_memcpy(__d, __b, 2 * sizeof(size_type));
    else if (__bytes >= 8)
      _S_copy_ends<__UINT64_TYPE__>(__d, __b, __bytes);
    else if (__bytes >= 4)
      _S_copy_ends<__UINT32_TYPE__>(__d, __b, __bytes);
    else
      _S_copy_ends<__UINT16_TYPE__>(__d, __b, __bytes);
  }
  // sizeof(_Word) <= __bytes <= 2 * sizeof(_Word): the first and the last
  // word, both read before either is written.
  template <class _Word>
  _TESSEL_NOT_EXPORTED static void _S_copy_ends(char* __d, const char* __s,
                                                size_type __bytes) noexcept {
    _Word __x, __y;
    __builtin_memcpy(&__x, __s, sizeof(_Word));
    __builtin_memcpy(&__y, __s + __bytes - sizeof(_Word), sizeof(_Word));
    __builtin_memcpy(__d, &__x, sizeof(_Word));
    __builtin_memcpy(__d + __bytes - sizeof(_Word), &__y, sizeof(_Word));
  }
  // What _M_create does for a string without a block, without the call.
  _TESSEL_NOT_EXPORTED pointer _M_create_first(size_type __n) {
    if (__n > max_size()) __throw_length_error("basic_string::_M_create");
    return _Alloc_traits::allocate(_M_get_allocator(), __n + 1);
  }

  // Allocator propagation. A block goes back to the allocator that made
  // it: before this string takes another allocator, its block is freed.
  typedef typename _Alloc_traits::propagate_on_container_copy_assignment _Pocca;
  typedef typename _Alloc_traits::propagate_on_container_move_assignment _Pocma;
  typedef typename _Alloc_traits::propagate_on_container_swap _Pocs;
  _TESSEL_NOT_EXPORTED bool _M_same_allocator(const basic_string& __str) const noexcept {
    return _Alloc_traits::is_always_equal::value || _M_get_allocator() == __str._M_get_allocator();
  }
  _TESSEL_NOT_EXPORTED void _M_release_to_local() noexcept {
    if (!_M_is_local()) {
      _M_destroy(_M_allocated_capacity);
      _M_data(_M_local_data());
      _M_set_empty_local();
    }
  }
  // Copy assignment's allocator step; true when it has also assigned. An
  // unequal allocator that propagates gets the characters in storage of
  // its own before this string lets go of its block, so that a failed
  // allocation leaves the string as it was.
  _TESSEL_NOT_EXPORTED bool _M_copy_allocator(const basic_string& __str, true_type) {
    if (_M_same_allocator(__str)) {
      __alloc::__on_copy_assign(_M_get_allocator(), __str._M_get_allocator(), true_type());
      return false;
    }
    const size_type __n = __str.size();
    pointer __p = pointer();
    if (__n > size_type(_S_local_capacity)) {
      _Char_alloc_type __a(__str._M_get_allocator());
      __p = _Alloc_traits::allocate(__a, __n + 1);
      traits_type::copy(__zarn_cxx::__to_raw(__p), __str._M_data(), __n + 1);
    }
    _M_release_to_local();
    __alloc::__on_copy_assign(_M_get_allocator(), __str._M_get_allocator(), true_type());
    if (__n > size_type(_S_local_capacity)) {
      _M_data(__p);
      _M_capacity(__n);
    } else {
      traits_type::copy(_M_local_buf, __str._M_data(), __n + 1);
    }
    _M_length(__n);
    return true;
  }
  _TESSEL_NOT_EXPORTED bool _M_copy_allocator(const basic_string&, false_type) noexcept {
    return false;
  }

  pointer _M_create(size_type& __capacity, size_type __old_capacity);
  void _M_dispose() noexcept {
    if (!_M_is_local()) _M_destroy(_M_allocated_capacity);
  }
  void _M_destroy(size_type __size) noexcept {
    _Alloc_traits::deallocate(_M_get_allocator(), _M_dataplus._M_p, __size + 1);
  }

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
  static void _S_copy_chars(_CharT* __p, _CharT* __k1, _CharT* __k2) noexcept {
    _S_copy(__p, __k1, __k2 - __k1);
  }
  static void _S_copy_chars(_CharT* __p, const _CharT* __k1, const _CharT* __k2) noexcept {
    _S_copy(__p, __k1, __k2 - __k1);
  }
  static int _S_compare(size_type __n1, size_type __n2) noexcept {
    return __zarn_cxx::__str_compare_lengths(__n1, __n2);
  }

  void _M_assign(const basic_string&);
  void _M_mutate(size_type __pos, size_type __len1, const _CharT* __s, size_type __len2);
  void _M_erase(size_type __pos, size_type __n);
  basic_string& _M_replace(size_type __pos, size_type __len1, const _CharT* __s, size_type __len2);
  basic_string& _M_replace_aux(size_type __pos1, size_type __n1, size_type __n2, _CharT __c);
  // Appending in place is the common case: inline, with the reallocation
  // out of line.
  basic_string& _M_append(const _CharT* __s, size_type __n) {
    const size_type __len = __n + this->size();
    if (__len <= this->capacity()) {
      if (__n) _S_copy(_M_data() + this->size(), __s, __n);
    } else {
      _M_mutate(this->size(), size_type(0), __s, __n);
    }
    _M_set_length(__len);
    return *this;
  }

  // A range of integers is a count and a character; any other range goes
  // through a temporary string, since it may alias this one.
  template <class _Integer>
  basic_string& _M_replace_dispatch(const_iterator __i1, const_iterator __i2, _Integer __n,
                                    _Integer __val, true_type) {
    return _M_replace_aux(__i1 - begin(), __i2 - __i1, __n, __val);
  }
  template <class _InputIterator>
  basic_string& _M_replace_dispatch(const_iterator __i1, const_iterator __i2, _InputIterator __k1,
                                    _InputIterator __k2, false_type);

 public:
  // Construction and destruction.
  basic_string() noexcept(is_nothrow_default_constructible<_Alloc>::value)
      : _M_dataplus(_M_local_data()) {
    _M_set_empty_local();
  }
  explicit basic_string(const _Alloc& __a) noexcept : _M_dataplus(_M_local_data(), __a) {
    _M_set_empty_local();
  }
  // Copies are exact-fit. A local source's buffer is copied whole: a
  // fixed-size copy, terminator included.
  basic_string(const basic_string& __str)
      : _M_dataplus(_M_local_data(), _Alloc_traits::select_on_container_copy_construction(
                                         __str._M_get_allocator())) {
    if (__str._M_is_local()) {
      traits_type::copy(_M_local_buf, __str._M_local_buf, _S_local_capacity + 1);
      _M_length(__str.length());
    } else {
      _M_construct(__str._M_data(), __str._M_data() + __str.length());
    }
  }
  basic_string(const basic_string& __str, size_type __pos, const _Alloc& __a = _Alloc());
  basic_string(const basic_string& __str, size_type __pos, size_type __n);
  basic_string(const basic_string& __str, size_type __pos, size_type __n, const _Alloc& __a);
  basic_string(const _CharT* __s, __rebound_size_t<_CharT, _Alloc> __n,
               const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    if (!__s && __n) __throw_logic_error("basic_string::_M_construct null not valid");
    _M_construct(__s, __s + __n);
  }
  // Always inline: for a literal the body folds to a few stores, but its
  // size alone could make the compiler call the library's copy instead.
  __attribute__((__always_inline__)) basic_string(const _CharT* __s, const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    // Refused by an explicit test: no range end is formed from null.
    if (!__s) __throw_logic_error("basic_string::_M_construct null not valid");
    const size_type __n = traits_type::length(__s);
    if (_S_plain_chars && __n <= size_type(_S_local_capacity))
      _M_init_local_terminated(__s, __n);
    else
      _M_construct(__s, __s + __n);
  }
  basic_string(__rebound_size_t<_CharT, _Alloc> __n, _CharT __c, const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__n, __c);
  }
  // A local source's buffer is copied whole; a heap block changes owner.
  // The length and the union (characters or capacity) go as whole words,
  // the shape every move reads and writes them in.
  // __n characters, terminated, that the caller writes through data()
  // before the string is read: a conversion's text goes straight into the
  // string's own storage.
  _TESSEL_NOT_EXPORTED basic_string(__zarn_cxx::__for_overwrite_t, size_type __n)
      : _M_dataplus(_M_local_data(), _Alloc()) {
    if (__n > size_type(_S_local_capacity)) {
      _M_data(_M_create_first(__n));
      _M_capacity(__n);
    }
    _M_set_length(__n);
  }
  basic_string(basic_string&& __str) noexcept
      : _M_dataplus(_M_local_data(), std::move(__str._M_get_allocator())) {
    if (!__str._M_is_local()) {
      _M_data(__str._M_dataplus._M_p);
      __str._M_data(__str._M_local_data());
    }
    _M_copy_words(__str);
    __str._M_set_empty_local();
  }
  basic_string(initializer_list<_CharT> __l, const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__l.begin(), __l.end());
  }
  basic_string(const basic_string& __str, const _Alloc& __a) : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__str._M_data(), __str._M_data() + __str.length());
  }
  basic_string(basic_string&& __str,
               const _Alloc& __a) noexcept(_Alloc_traits::is_always_equal::value)
      : _M_dataplus(_M_local_data(), __a) {
    if (__str._M_is_local()) {
      traits_type::copy(_M_local_buf, __str._M_local_buf, _S_local_capacity + 1);
      _M_length(__str.length());
      __str._M_set_length(0);
    } else if (_Alloc_traits::is_always_equal::value || __str.get_allocator() == __a) {
      _M_data(__str._M_dataplus._M_p);
      _M_length(__str.length());
      _M_capacity(__str._M_allocated_capacity);
      __str._M_data(__str._M_local_data());
      __str._M_set_length(0);
    } else {
      _M_construct(__str._M_data(), __str._M_data() + __str.length());
    }
  }
#ifdef _TESSEL_BUILDING_LIBRARY
  // The unconstrained form, whose mangled name the library's exported
  // instances keep for programs built before the constraint.
  template <class _InputIterator>
#else
  template <class _InputIterator,
            class = enable_if_t<__has_category<_InputIterator, input_iterator_tag>::value>>
#endif
  basic_string(_InputIterator __beg, _InputIterator __end, const _Alloc& __a = _Alloc())
      : _M_dataplus(_M_local_data(), __a) {
    _M_construct(__beg, __end);
  }

  // The members shared with the other string family.
#include <__tessel/string_members.h>

  ~basic_string() {
#ifdef _TESSEL_BUILDING_LIBRARY
    // The library's readers of the layout rely on it.
    typedef __zarn_cxx::__sso_string_layout<_CharT> _Layout;
    static_assert(
        !is_same<_Alloc, allocator<_CharT>>::value ||
            (sizeof(basic_string) == sizeof(_Layout) && alignof(basic_string) == alignof(_Layout) &&
             __builtin_offsetof(basic_string, _M_string_length) ==
                 __builtin_offsetof(_Layout, _M_length) &&
             __builtin_offsetof(basic_string, _M_local_buf) ==
                 __builtin_offsetof(_Layout, _M_local_buf) &&
             sizeof(_M_local_buf) == sizeof(_Layout::_M_local_buf)),
        "the small-buffer layout");
#endif
    // The block's pointer and size are read again past the test, which
    // then compares with memory and keeps no register across the common
    // (local) path.
    if (!_M_is_local()) {
      __asm__("" ::: "memory");
      _M_destroy(_M_allocated_capacity);
    }
  }

  // Assignment.
  basic_string& operator=(const _CharT* __s) { return this->assign(__s); }
  basic_string& operator=(_CharT __c) {
    this->assign(1, __c);
    return *this;
  }
  // No self-test: a string moved into itself ends up empty (its words
  // copied onto themselves through registers). A local source's buffer is
  // copied whole: every buffer, local or heap, holds at least its 16 bytes.
  //
  // The source's block is taken only when this string's allocator, after
  // propagation, can free it; otherwise the characters are copied into this
  // string's own storage. Our block is handed to the source only while the
  // two allocators stay as they were and equal.
  basic_string& operator=(basic_string&& __str) noexcept(_Pocma::value ||
                                                         _Alloc_traits::is_always_equal::value) {
    if (!_Pocma::value && !_M_same_allocator(__str)) {
      _M_assign(__str);
      return *this;
    }
    if (_Pocma::value && !_Alloc_traits::is_always_equal::value) _M_release_to_local();
    __alloc::__on_move_assign(_M_get_allocator(), __str._M_get_allocator(), _Pocma());
    if (__str._M_is_local()) {
      if (_M_is_local()) {
        _M_copy_words(__str);
      } else {
        traits_type::copy(_M_data(), __str._M_local_buf, _S_local_capacity + 1);
        _M_length(__str.size());
      }
      __str._M_set_empty_local();
      return *this;
    }
    const bool __had_block = !_M_is_local();
    const pointer __data = _M_dataplus._M_p;
    const size_type __capacity = __had_block ? _M_allocated_capacity : 0;
    _M_data(__str._M_dataplus._M_p);
    _M_copy_words(__str);
    // Our old block goes to the source, which keeps it for reuse.
    if (__had_block) {
      __str._M_data(__data);
      __str._M_capacity(__capacity);
      __str._M_set_length(0);
    } else {
      __str._M_data(__str._M_local_data());
      __str._M_set_empty_local();
    }
    return *this;
  }
  basic_string& operator=(initializer_list<_CharT> __l) {
    this->assign(__l.begin(), __l.size());
    return *this;
  }
#if __cplusplus >= 201703L
  operator basic_string_view<_CharT, _Traits>() const noexcept {
    return basic_string_view<_CharT, _Traits>(_M_data(), size());
  }
#endif

  // Iterators.
  iterator begin() noexcept { return iterator(_M_data()); }
  iterator end() noexcept { return iterator(_M_data() + this->size()); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(this->end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(this->begin()); }

  // Capacity.
  size_type size() const noexcept { return _M_string_length; }
  size_type length() const noexcept { return _M_string_length; }
  size_type max_size() const noexcept {
    return (_Alloc_traits::max_size(_M_get_allocator()) - 1) / 2;
  }
  void resize(size_type __n, _CharT __c);
  void resize(size_type __n) { this->resize(__n, _CharT()); }
  size_type capacity() const noexcept {
    return _M_is_local() ? size_type(_S_local_capacity) : _M_allocated_capacity;
  }
  void reserve(size_type __res_arg = 0);
  void clear() noexcept { _M_set_length(0); }

  // Element access.
  reference operator[](size_type __pos) { return _M_data()[__pos]; }
  reference at(size_type __n) {
    if (__n >= this->size())
      __throw_out_of_range_fmt(
          "basic_string::at: __n (which is %zu) >= this->size() (which is %zu)", __n, this->size());
    return _M_data()[__n];
  }
  reference front() noexcept { return operator[](0); }
  reference back() noexcept { return operator[](this->size() - 1); }

  // Appending.
  basic_string& operator+=(const basic_string& __str) { return this->append(__str); }
  basic_string& operator+=(const _CharT* __s) { return this->append(__s); }
  basic_string& operator+=(_CharT __c) {
    this->push_back(__c);
    return *this;
  }
  basic_string& operator+=(initializer_list<_CharT> __l) {
    return this->append(__l.begin(), __l.size());
  }
  basic_string& append(const basic_string& __str) {
    return _M_append(__str._M_data(), __str.size());
  }
  basic_string& append(const basic_string& __str, size_type __pos, size_type __n = npos) {
    __str._M_check(__pos, "basic_string::append");
    return _M_append(__str._M_data() + __pos, __str._M_limit(__pos, __n));
  }
  basic_string& append(const _CharT* __s, size_type __n) {
    _M_check_length(size_type(0), __n, "basic_string::append");
    return _M_append(__s, __n);
  }
  basic_string& append(const _CharT* __s) {
    const size_type __n = traits_type::length(__s);
    _M_check_length(size_type(0), __n, "basic_string::append");
    return _M_append(__s, __n);
  }
  basic_string& append(size_type __n, _CharT __c) {
    return _M_replace_aux(this->size(), size_type(0), __n, __c);
  }
  basic_string& append(initializer_list<_CharT> __l) {
    return this->append(__l.begin(), __l.size());
  }
  template <class _InputIterator>
  basic_string& append(_InputIterator __first, _InputIterator __last) {
    return this->replace(end(), end(), __first, __last);
  }
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> append(const _Tp& __svt, size_type __pos, size_type __n = npos) {
    __sv_type __sv = __svt;
    return _M_append(__sv.data() + __sv._M_check(__pos, "basic_string::append"),
                     __sv._M_limit(__pos, __n));
  }
#endif
  void push_back(_CharT __c) {
    const size_type __size = this->size();
    if (__size + 1 > this->capacity()) _M_mutate(__size, size_type(0), nullptr, size_type(1));
    traits_type::assign(_M_data()[__size], __c);
    _M_set_length(__size + 1);
  }

  // Assignment of new contents.
  // Inline while the present buffer takes the copy, as _M_assign would
  // make it (a local source's buffer whole; a heap source's characters
  // with their terminator); _M_assign for the rest.
  basic_string& assign(const basic_string& __str) {
    if (this != &__str && _M_copy_allocator(__str, _Pocca())) return *this;
    const size_type __n = __str.size();
    if (this != &__str && __n <= capacity()) {
      if (__str._M_is_local())
        traits_type::copy(_M_data(), __str._M_local_buf, _S_local_capacity + 1);
      else
        traits_type::copy(_M_data(), __str._M_data(), __n + 1);
      _M_length(__n);
    } else {
      this->_M_assign(__str);
    }
    return *this;
  }
  basic_string& assign(basic_string&& __str) noexcept(_Pocma::value ||
                                                      _Alloc_traits::is_always_equal::value) {
    return *this = std::move(__str);
  }
  basic_string& assign(const basic_string& __str, size_type __pos, size_type __n = npos) {
    __str._M_check(__pos, "basic_string::assign");
    return _M_replace(size_type(0), this->size(), __str._M_data() + __pos,
                      __str._M_limit(__pos, __n));
  }
  basic_string& assign(const _CharT* __s, size_type __n) {
    return _M_replace(size_type(0), this->size(), __s, __n);
  }
  basic_string& assign(const _CharT* __s) {
    return _M_replace(size_type(0), this->size(), __s, traits_type::length(__s));
  }
  basic_string& assign(size_type __n, _CharT __c) {
    return _M_replace_aux(size_type(0), this->size(), __n, __c);
  }
  basic_string& assign(initializer_list<_CharT> __l) {
    return this->assign(__l.begin(), __l.size());
  }
  // The second parameter gives the library's exported instance (the string
  // buffer's range assignment) its name.
  template <class _InputIterator, class = void>
  basic_string& assign(_InputIterator __first, _InputIterator __last) {
    return this->replace(begin(), end(), __first, __last);
  }
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> assign(const _Tp& __svt, size_type __pos, size_type __n = npos) {
    __sv_type __sv = __svt;
    return _M_replace(size_type(0), this->size(),
                      __sv.data() + __sv._M_check(__pos, "basic_string::assign"),
                      __sv._M_limit(__pos, __n));
  }
#endif

  // Insertion. The position forms are replacements of nothing and report
  // as replace.
  iterator insert(const_iterator __p, size_type __n, _CharT __c) {
    const size_type __pos = __p - begin();
    this->replace(__p, __p, __n, __c);
    return iterator(_M_data() + __pos);
  }
  template <class _InputIterator>
  iterator insert(const_iterator __p, _InputIterator __beg, _InputIterator __end) {
    const size_type __pos = __p - begin();
    this->replace(__p, __p, __beg, __end);
    return iterator(_M_data() + __pos);
  }
  iterator insert(const_iterator __p, initializer_list<_CharT> __l) {
    const size_type __pos = __p - begin();
    this->replace(__p, __p, __l.begin(), __l.size());
    return iterator(_M_data() + __pos);
  }
  basic_string& insert(size_type __pos1, const basic_string& __str) {
    return this->replace(__pos1, size_type(0), __str._M_data(), __str.size());
  }
  basic_string& insert(size_type __pos1, const basic_string& __str, size_type __pos2,
                       size_type __n = npos) {
    __str._M_check(__pos2, "basic_string::insert");
    return this->replace(__pos1, size_type(0), __str._M_data() + __pos2,
                         __str._M_limit(__pos2, __n));
  }
  basic_string& insert(size_type __pos, const _CharT* __s, size_type __n) {
    return this->replace(__pos, size_type(0), __s, __n);
  }
  basic_string& insert(size_type __pos, const _CharT* __s) {
    return this->replace(__pos, size_type(0), __s, traits_type::length(__s));
  }
  basic_string& insert(size_type __pos, size_type __n, _CharT __c) {
    return _M_replace_aux(_M_check(__pos, "basic_string::insert"), size_type(0), __n, __c);
  }
  iterator insert(const_iterator __p, _CharT __c) {
    const size_type __pos = __p - begin();
    _M_replace_aux(__pos, size_type(0), size_type(1), __c);
    return iterator(_M_data() + __pos);
  }

  // Erasure.
  basic_string& erase(size_type __pos = 0, size_type __n = npos);
  iterator erase(const_iterator __position);
  iterator erase(const_iterator __first, const_iterator __last);
  void pop_back();

  // Replacement.
  basic_string& replace(size_type __pos, size_type __n, const basic_string& __str) {
    return this->replace(__pos, __n, __str._M_data(), __str.size());
  }
  basic_string& replace(size_type __pos1, size_type __n1, const basic_string& __str,
                        size_type __pos2, size_type __n2 = npos) {
    __str._M_check(__pos2, "basic_string::replace");
    return this->replace(__pos1, __n1, __str._M_data() + __pos2, __str._M_limit(__pos2, __n2));
  }
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2) {
    _M_check(__pos, "basic_string::replace");
    return _M_replace(__pos, _M_limit(__pos, __n1), __s, __n2);
  }
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s) {
    return this->replace(__pos, __n1, __s, traits_type::length(__s));
  }
  basic_string& replace(size_type __pos, size_type __n1, size_type __n2, _CharT __c) {
    _M_check(__pos, "basic_string::replace");
    return _M_replace_aux(__pos, _M_limit(__pos, __n1), __n2, __c);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, const basic_string& __str) {
    return this->replace(__i1, __i2, __str._M_data(), __str.size());
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, const _CharT* __s,
                        size_type __n) {
    return this->replace(__i1 - begin(), __i2 - __i1, __s, __n);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, const _CharT* __s) {
    return this->replace(__i1, __i2, __s, traits_type::length(__s));
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, size_type __n, _CharT __c) {
    return _M_replace_aux(__i1 - begin(), __i2 - __i1, __n, __c);
  }
  template <class _InputIterator>
  basic_string& replace(const_iterator __i1, const_iterator __i2, _InputIterator __k1,
                        _InputIterator __k2) {
    return _M_replace_dispatch(__i1, __i2, __k1, __k2,
                               typename is_integral<_InputIterator>::type());
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, _CharT* __k1, _CharT* __k2) {
    return this->replace(__i1 - begin(), __i2 - __i1, __k1, __k2 - __k1);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, const _CharT* __k1,
                        const _CharT* __k2) {
    return this->replace(__i1 - begin(), __i2 - __i1, __k1, __k2 - __k1);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, iterator __k1, iterator __k2) {
    return this->replace(__i1 - begin(), __i2 - __i1, __k1.base(), __k2 - __k1);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, const_iterator __k1,
                        const_iterator __k2) {
    return this->replace(__i1 - begin(), __i2 - __i1, __k1.base(), __k2 - __k1);
  }
  basic_string& replace(const_iterator __i1, const_iterator __i2, initializer_list<_CharT> __l) {
    return this->replace(__i1, __i2, __l.begin(), __l.size());
  }
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> replace(const_iterator __i1, const_iterator __i2, const _Tp& __svt) {
    __sv_type __sv = __svt;
    return this->replace(__i1 - begin(), __i2 - __i1, __sv);
  }
#endif

#ifdef _TESSEL_BUILDING_LIBRARY
  // The members taking mutable iterators that programs built before the
  // const-iterator forms still call. Declared only where the library
  // builds them, so that they never take part in a program's overload
  // resolution.
  iterator erase(iterator __position) { return this->erase(const_iterator(__position)); }
  iterator erase(iterator __first, iterator __last) {
    return this->erase(const_iterator(__first), const_iterator(__last));
  }
  iterator insert(iterator __p, _CharT __c) { return this->insert(const_iterator(__p), __c); }
  void insert(iterator __p, size_type __n, _CharT __c) { this->replace(__p, __p, __n, __c); }
  template <class _InputIterator>
  void insert(iterator __p, _InputIterator __beg, _InputIterator __end) {
    this->replace(__p, __p, __beg, __end);
  }
  void insert(iterator __p, initializer_list<_CharT> __l) {
    this->insert(__p - begin(), __l.begin(), __l.size());
  }
  basic_string& replace(iterator __i1, iterator __i2, const basic_string& __str) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __str);
  }
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __s, size_type __n) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __s, __n);
  }
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __s) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __s);
  }
  basic_string& replace(iterator __i1, iterator __i2, size_type __n, _CharT __c) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __n, __c);
  }
  basic_string& replace(iterator __i1, iterator __i2, _CharT* __k1, _CharT* __k2) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __k1, __k2);
  }
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __k1, const _CharT* __k2) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __k1, __k2);
  }
  basic_string& replace(iterator __i1, iterator __i2, iterator __k1, iterator __k2) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __k1, __k2);
  }
  basic_string& replace(iterator __i1, iterator __i2, const_iterator __k1, const_iterator __k2) {
    return this->replace(const_iterator(__i1), const_iterator(__i2), __k1, __k2);
  }
#endif

  size_type copy(_CharT* __s, size_type __n, size_type __pos = 0) const;
  void swap(basic_string& __s) noexcept(_Pocs::value || _Alloc_traits::is_always_equal::value);

  // String operations.
#if __cplusplus >= 201703L
  _CharT* data() noexcept { return _M_data(); }
#endif
  allocator_type get_allocator() const noexcept { return _M_get_allocator(); }

  // Searching: the shared algorithms over this string's characters.
  size_type find(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type find(const basic_string& __str, size_type __pos = 0) const noexcept {
    return this->find(__str.data(), __pos, __str.size());
  }
  size_type find(const _CharT* __s, size_type __pos = 0) const noexcept {
    return this->find(__s, __pos, traits_type::length(__s));
  }
  size_type find(_CharT __c, size_type __pos = 0) const noexcept {
    return __zarn_cxx::__str_find_char<_Traits>(_M_data(), size(), __c, __pos);
  }
  size_type rfind(const basic_string& __str, size_type __pos = npos) const noexcept {
    return this->rfind(__str.data(), __pos, __str.size());
  }
  size_type rfind(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_rfind<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type rfind(const _CharT* __s, size_type __pos = npos) const noexcept {
    return this->rfind(__s, __pos, traits_type::length(__s));
  }
  size_type rfind(_CharT __c, size_type __pos = npos) const noexcept {
    return __zarn_cxx::__str_rfind_char<_Traits>(_M_data(), size(), __c, __pos);
  }
  size_type find_first_of(const basic_string& __str, size_type __pos = 0) const noexcept {
    return this->find_first_of(__str.data(), __pos, __str.size());
  }
  size_type find_first_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find_first_of<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type find_first_of(const _CharT* __s, size_type __pos = 0) const noexcept {
    return this->find_first_of(__s, __pos, traits_type::length(__s));
  }
  size_type find_first_of(_CharT __c, size_type __pos = 0) const noexcept {
    return this->find(__c, __pos);
  }
  size_type find_last_of(const basic_string& __str, size_type __pos = npos) const noexcept {
    return this->find_last_of(__str.data(), __pos, __str.size());
  }
  size_type find_last_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find_last_of<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type find_last_of(const _CharT* __s, size_type __pos = npos) const noexcept {
    return this->find_last_of(__s, __pos, traits_type::length(__s));
  }
  size_type find_last_of(_CharT __c, size_type __pos = npos) const noexcept {
    return this->rfind(__c, __pos);
  }
  size_type find_first_not_of(const basic_string& __str, size_type __pos = 0) const noexcept {
    return this->find_first_not_of(__str.data(), __pos, __str.size());
  }
  size_type find_first_not_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find_first_not_of<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type find_first_not_of(const _CharT* __s, size_type __pos = 0) const noexcept {
    return this->find_first_not_of(__s, __pos, traits_type::length(__s));
  }
  size_type find_first_not_of(_CharT __c, size_type __pos = 0) const noexcept {
    return __zarn_cxx::__str_find_first_not_of_char<_Traits>(_M_data(), size(), __c, __pos);
  }
  size_type find_last_not_of(const basic_string& __str, size_type __pos = npos) const noexcept {
    return this->find_last_not_of(__str.data(), __pos, __str.size());
  }
  size_type find_last_not_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find_last_not_of<_Traits>(_M_data(), size(), __s, __pos, __n);
  }
  size_type find_last_not_of(const _CharT* __s, size_type __pos = npos) const noexcept {
    return this->find_last_not_of(__s, __pos, traits_type::length(__s));
  }
  size_type find_last_not_of(_CharT __c, size_type __pos = npos) const noexcept {
    return __zarn_cxx::__str_find_last_not_of_char<_Traits>(_M_data(), size(), __c, __pos);
  }

  basic_string substr(size_type __pos = 0, size_type __n = npos) const {
    return basic_string(*this, _M_check(__pos, "basic_string::substr"), __n);
  }

  int compare(const basic_string& __str) const {
    return __zarn_cxx::__str_compare<_Traits>(_M_data(), size(), __str._M_data(), __str.size());
  }
  int compare(size_type __pos, size_type __n, const basic_string& __str) const;
  int compare(size_type __pos1, size_type __n1, const basic_string& __str, size_type __pos2,
              size_type __n2 = npos) const;
  int compare(const _CharT* __s) const noexcept;
  int compare(size_type __pos, size_type __n1, const _CharT* __s) const;
  int compare(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2) const;
};

_TESSEL_END_NAMESPACE_CXX11

// Concatenation with a right operand of characters: built in a reserved
// result (the library's out-of-line forms are in string_ops.h).
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  typedef typename basic_string<_CharT, _Traits, _Alloc>::size_type _Size;
  const _Size __len = _Traits::length(__rhs);
  basic_string<_CharT, _Traits, _Alloc> __str(__lhs.get_allocator());
  __str.reserve(__lhs.size() + __len);
  __str.append(__lhs);
  __str.append(__rhs, __len);
  return __str;
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs, _CharT __rhs) {
  basic_string<_CharT, _Traits, _Alloc> __str(__lhs.get_allocator());
  __str.reserve(__lhs.size() + 1);
  __str.append(__lhs);
  __str.push_back(__rhs);
  return __str;
}

}  // namespace std

#include <__tessel/string_ops.h>

#include <__tessel/sso_string.tcc>

namespace std {
// The library's instances: programs call these rather than their own.
_TESSEL_BEGIN_NAMESPACE_CXX11
extern template class basic_string<char>;
extern template class basic_string<wchar_t>;
_TESSEL_END_NAMESPACE_CXX11
extern template basic_string<char> operator+(const basic_string<char>&, const basic_string<char>&);
extern template basic_string<char> operator+(const char*, const basic_string<char>&);
extern template basic_string<char> operator+(char, const basic_string<char>&);
extern template basic_string<wchar_t> operator+(const basic_string<wchar_t>&,
                                                const basic_string<wchar_t>&);
extern template basic_string<wchar_t> operator+(const wchar_t*, const basic_string<wchar_t>&);
extern template basic_string<wchar_t> operator+(wchar_t, const basic_string<wchar_t>&);
}  // namespace std

#endif
