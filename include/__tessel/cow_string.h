// The copy-on-write std::basic_string: one pointer to the characters of a
// reference-counted representation that copies share until one of them is
// changed. Seen as std::basic_string only where _TESSEL_USE_CXX11_ABI is 0.
//
// The representation is read by inline code of programs, so its layout is
// fixed (__tessel/string_layout.h): a header right before the characters,
// then a NUL. The empty representation is one shared static object, never
// counted and never freed.
#ifndef _TESSEL_COW_STRING_H
#define _TESSEL_COW_STRING_H

#include <__tessel/abi_mode.h>

#if _TESSEL_USE_CXX11_ABI
#error "the copy-on-write string is std::basic_string only with _TESSEL_USE_CXX11_ABI 0"
#endif

#include <__tessel/allocator.h>
#include <__tessel/atomicity.h>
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

// Keeps the text behind a single character pointer and finds length, capacity and count by
// stepping back one header. Copies go through _Rep::_M_grab, which adds a reference when the block
// may be shared and clones it otherwise; _M_dispose gives a reference back and frees the block
// with the last one. Mutable access calls _M_leak first, so that a caller holding a reference
// can't change the text of another string. The library's own positions come from _M_ibegin and
// _M_iend, which leave the sharing state alone. Iterator, integer-pair and view overloads are
// reduced to a few forms working on offsets and counts.
template <class _CharT, class _Traits, class _Alloc>
class basic_string {
  // Rebound so that the size and pointer types below describe allocation of _CharT, whatever value
  // type _Alloc was written with.
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_CharT> _CharT_alloc_type;
  typedef allocator_traits<_CharT_alloc_type> _CharT_alloc_traits;

 public:
  typedef _Traits traits_type;
  typedef typename _Traits::char_type value_type;
  typedef _Alloc allocator_type;
  typedef typename _CharT_alloc_traits::size_type size_type;
  typedef typename _CharT_alloc_traits::difference_type difference_type;
  typedef value_type& reference;
  typedef const value_type& const_reference;
  typedef typename _CharT_alloc_traits::pointer pointer;
  typedef typename _CharT_alloc_traits::const_pointer const_pointer;
  // Iterators wrap plain pointers also under an allocator whose pointer is
  // a class: the representation holds plain pointers.
  typedef __zarn_cxx::__normal_iterator<_CharT*, basic_string> iterator;
  typedef __zarn_cxx::__normal_iterator<const _CharT*, basic_string> const_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;

 private:
  // Length, capacity, count: programs' inline code reads it at fixed offsets.
  typedef __zarn_cxx::__cow_rep_header<size_type> _Rep_base;

  // Adds functions and static members to the header but no data of its own. A data member here
  // would move the characters, which start right after the object, away from where programs'
  // inline code reads them.
  struct _Rep : _Rep_base {
    // A block mixes a header with characters, so its size is naturally counted in bytes, the unit
    // of an allocator of char.
    typedef typename allocator_traits<_Alloc>::template rebind_alloc<char> _Raw_bytes_alloc;

    // (((npos - header) / character size) - 1) / 4: room for the
    // terminator, and a quarter so that doubling cannot overflow.
    static const size_type _S_max_size;
    static const _CharT _S_terminal;

    // The empty representation and its terminator, zero-filled. Defined
    // with unique binding for the library's instances: one copy per process.
    static size_type _S_empty_rep_storage[];

    // Read through _Rep, the zero bytes mean length 0, capacity 0 and count 0, with a terminator
    // behind them. An empty string can thus be read by the same code as a full one, with no null
    // check.
    static _Rep& _S_empty_rep() noexcept {
      void* __p = reinterpret_cast<void*>(&_S_empty_rep_storage);
      return *reinterpret_cast<_Rep*>(__p);
    }

    // The count has three states: negative is leaked (one owner, references handed out), 0 is one
    // owner, and n above 0 is n + 1 owners. Only the sign matters here, so the relaxed load orders
    // nothing else.
    bool _M_is_leaked() const noexcept {
      return __atomic_load_n(&this->_M_refcount, __ATOMIC_RELAXED) < 0;
    }
    // A count of 1 already means two owners. The acquire load keeps an owner that sees 0 from
    // having its later writes to the block moved ahead of this test.
    bool _M_is_shared() const noexcept {
      return __atomic_load_n(&this->_M_refcount, __ATOMIC_ACQUIRE) > 0;
    }
    // This and the next function are plain stores that overwrite the count, so the caller must be
    // the block's one owner; with other owners their references would be forgotten.
    void _M_set_leaked() noexcept { this->_M_refcount = -1; }
    void _M_set_sharable() noexcept { this->_M_refcount = 0; }

    // Finishes a block after its text has changed: for __n of 3 it stores length 3 and a
    // terminator at index 3. Setting the count to 0 also ends an earlier leak, so later copies may
    // share again. The empty representation is skipped because strings in other threads may be
    // reading it, and even storing the same values would be a data race.
    void _M_set_length_and_sharable(size_type __n) noexcept {
      if (this != &_S_empty_rep()) {
        this->_M_set_sharable();
        this->_M_length = __n;
        traits_type::assign(this->_M_refdata()[__n], _CharT());
      }
    }

    // The inverse of basic_string::_M_rep: one steps over the header to the characters, the other
    // steps back.
    _CharT* _M_refdata() noexcept { return reinterpret_cast<_CharT*>(this + 1); }

    // __alloc1 belongs to the string that wants the text, __alloc2 to the one that has it. A
    // leaked block is cloned even when the allocators are equal, since someone may still write
    // through a reference into it. Either way the caller gets a pointer that carries one
    // reference.
    _CharT* _M_grab(const _Alloc& __alloc1, const _Alloc& __alloc2) {
      return (!_M_is_leaked() && __alloc1 == __alloc2) ? _M_refcopy() : _M_clone(__alloc1);
    }

    static _Rep* _S_create(size_type __capacity, size_type __old_capacity, const _Alloc& __alloc);

    // With two owners the count is 1. The first to leave gets the old value 1 back from the
    // decrement and keeps the block alive; the second finds 0 and destroys it. If both load 1 at
    // the same time, the decrements return 1 and 0, so exactly one of them destroys.
    void _M_dispose(const _Alloc& __a) noexcept {
      if (this != &_S_empty_rep()) {
        // A count of 0 (or leaked) is the one owner's: no other string can
        // reach the block, so it goes without a locked decrement.
        if (__atomic_load_n(&this->_M_refcount, __ATOMIC_ACQUIRE) <= 0 ||
            __zarn_cxx::__exchange_and_add_dispatch(&this->_M_refcount, -1) <= 0)
          _M_destroy(__a);
      }
    }

    void _M_destroy(const _Alloc&) noexcept;

    // Must not be called on a leaked block: adding 1 to -1 gives 0, which reads as one owner while
    // there are two. _M_grab tests for this first. Copying an empty string writes to no shared
    // memory, as the static block is never counted.
    _CharT* _M_refcopy() noexcept {
      if (this != &_S_empty_rep()) __zarn_cxx::__atomic_add_dispatch(&this->_M_refcount, 1);
      return _M_refdata();
    }

    _CharT* _M_clone(const _Alloc&, size_type __res = 0);
  };

  // Derives from the (empty) allocator so that the string stays one pointer.
  struct _Alloc_hider : _Alloc {
    _Alloc_hider(_CharT* __dat, const _Alloc& __a) noexcept : _Alloc(__a), _M_p(__dat) {}
    // Points at the first character, not at the header, so reading the text needs no offset.
    _CharT* _M_p;
  };

 public:
  // The largest size_type value. As a length argument it stands for everything up to the end, and
  // as a search result for no match.
  static const size_type npos = static_cast<size_type>(-1);

 private:
  // Mutable because _M_alloc() is const yet returns a non-const _Alloc&, which binds to the base
  // of this member.
  mutable _Alloc_hider _M_dataplus;

  // Allocator propagation. A representation is shared only among strings
  // whose allocators compare equal, and is freed by one of them.
  typedef typename _CharT_alloc_traits::propagate_on_container_copy_assignment _Pocca;
  typedef typename _CharT_alloc_traits::propagate_on_container_move_assignment _Pocma;
  typedef typename _CharT_alloc_traits::propagate_on_container_swap _Pocs;
  _TESSEL_NOT_EXPORTED _Alloc& _M_alloc() const noexcept { return _M_dataplus; }
  // When the allocator type says its objects are always equal, the answer is known at compile time
  // and the comparison is not run.
  _TESSEL_NOT_EXPORTED bool _M_same_allocator(const basic_string& __str) const noexcept {
    return _CharT_alloc_traits::is_always_equal::value || _M_alloc() == __str._M_alloc();
  }

  _CharT* _M_data() const noexcept { return _M_dataplus._M_p; }
  // Replaces the pointer without releasing the old block. The caller must already have disposed of
  // it or passed it to another string.
  _CharT* _M_data(_CharT* __p) noexcept { return (_M_dataplus._M_p = __p); }
  // Works for an empty string too, because its pointer lies right behind the header of the static
  // empty representation.
  _Rep* _M_rep() const noexcept { return &(reinterpret_cast<_Rep*>(_M_data()))[-1]; }

  // Iterators that do not leak, for the library's own use.
  iterator _M_ibegin() const noexcept { return iterator(_M_data()); }
  iterator _M_iend() const noexcept { return iterator(_M_data() + this->size()); }
  // Rebuilds the position from its offset instead of casting const away. __p must point into this
  // string's current block; the result neither unshares nor leaks.
  _TESSEL_NOT_EXPORTED iterator _M_unconst(const_iterator __p) const noexcept {
    return iterator(_M_data() + (__p.base() - _M_data()));
  }

  // Before handing out a mutable reference: unshare and mark leaked.
  void _M_leak() {
    // Once the block is marked, further element accesses cost one load and a test, until a change
    // makes it sharable again. The first call on a shared block may move the text, so data
    // pointers must be read after it.
    if (!_M_rep()->_M_is_leaked()) _M_leak_hard();
  }

  size_type _M_check(size_type __pos, const char* __s) const;
  void _M_check_length(size_type __n1, size_type __n2, const char* __s) const;
  size_type _M_limit(size_type __pos, size_type __off) const noexcept;

  // True when __s lies outside the characters; the end position counts as
  // inside. Compared as integers: __s may point into another object.
  bool _M_disjunct(const _CharT* __s) const noexcept;

  static void _M_copy(_CharT* __d, const _CharT* __s, size_type __n) noexcept;
  static void _M_move(_CharT* __d, const _CharT* __s, size_type __n) noexcept;
  static void _M_assign(_CharT* __d, size_type __n, _CharT __c) noexcept;

  static void _S_copy_chars(_CharT* __p, _CharT* __k1, _CharT* __k2) noexcept {
    _M_copy(__p, __k1, __k2 - __k1);
  }
  static void _S_copy_chars(_CharT* __p, const _CharT* __k1, const _CharT* __k2) noexcept {
    _M_copy(__p, __k1, __k2 - __k1);
  }

  static int _S_compare(size_type __n1, size_type __n2) noexcept;

  void _M_mutate(size_type __pos, size_type __len1, size_type __len2);
  void _M_leak_hard();

  static _Rep& _S_empty_rep() noexcept { return _Rep::_S_empty_rep(); }

  // Builds a representation for the constructors: the returned pointer
  // carries one reference.
  template <class _InIterator>
  static _CharT* _S_construct_aux(_InIterator __beg, _InIterator __end, const _Alloc& __a,
                                  false_type) {
    typedef typename iterator_traits<_InIterator>::iterator_category _Tag;
    return _S_construct(__beg, __end, __a, _Tag());
  }
  template <class _Integer>
  static _CharT* _S_construct_aux(_Integer __beg, _Integer __end, const _Alloc& __a, true_type) {
    // A negative count wraps to a very large size_type value here, and __end is converted to
    // _CharT by the call.
    return _S_construct_aux_2(static_cast<size_type>(__beg), __end, __a);
  }
  static _CharT* _S_construct_aux_2(size_type __req, _CharT __c, const _Alloc& __a);
  template <class _InIterator>
  static _CharT* _S_construct(_InIterator __beg, _InIterator __end, const _Alloc& __a) {
    // Two integers are a count and a character, not iterators: the int pair (3, 65) builds three
    // characters of value 65. Without the tag they would go on to iterator_traits, which has no
    // category for int.
    return _S_construct_aux(__beg, __end, __a, typename is_integral<_InIterator>::type());
  }
  // Single-pass input cannot be measured first and then read again, so it is kept apart from the
  // forward-iterator overload, whose range can be walked twice.
  template <class _InIterator>
  static _CharT* _S_construct(_InIterator __beg, _InIterator __end, const _Alloc& __a,
                              input_iterator_tag);
  template <class _FwdIterator>
  static _CharT* _S_construct(_FwdIterator __beg, _FwdIterator __end, const _Alloc& __a,
                              forward_iterator_tag);
  static _CharT* _S_construct(size_type __req, _CharT __c, const _Alloc& __a);

 public:
  // Construction and destruction.
  basic_string() noexcept : _M_dataplus(_S_empty_rep()._M_refdata(), _Alloc()) {}
  explicit basic_string(const _Alloc& __a)
      : _M_dataplus(_S_construct(size_type(), _CharT(), __a), __a) {}

  // The allocator chosen for the copy may differ from the source's. The delegated constructor then
  // compares the two and clones instead of sharing if they are unequal.
  basic_string(const basic_string& __str)
      : basic_string(__str, allocator_traits<_Alloc>::select_on_container_copy_construction(
                                __str.get_allocator())) {}

  basic_string(const basic_string& __str, size_type __pos, const _Alloc& __a = _Alloc());
  basic_string(const basic_string& __str, size_type __pos, size_type __n);
  basic_string(const basic_string& __str, size_type __pos, size_type __n, const _Alloc& __a);
  basic_string(const _CharT* __s, __rebound_size_t<_CharT, _Alloc> __n,
               const _Alloc& __a = _Alloc());
  basic_string(const _CharT* __s, const _Alloc& __a = _Alloc());
  basic_string(__rebound_size_t<_CharT, _Alloc> __n, _CharT __c, const _Alloc& __a = _Alloc());

  // __n characters, terminated, that the caller writes through data()
  // before the string is read or copied: a conversion's text goes straight
  // into the representation, unshared.
  _TESSEL_NOT_EXPORTED basic_string(__zarn_cxx::__for_overwrite_t, size_type __n)
      : _M_dataplus(__n ? _Rep::_S_create(__n, size_type(0), _Alloc())->_M_refdata()
                        : _S_empty_rep()._M_refdata(),
                    _Alloc()) {
    // Stores length and terminator before the characters have been written. When __n is 0 the
    // block is the static empty one, which this call leaves untouched.
    _M_rep()->_M_set_length_and_sharable(__n);
  }

  // The source is left empty; its representation changes owner, not count.
  basic_string(basic_string&& __str) noexcept : _M_dataplus(std::move(__str._M_dataplus)) {
    // The empty representation needs no allocation, which lets this constructor be noexcept. A
    // leaked mark travels with the block, so references taken through the source now refer to this
    // string's text.
    __str._M_data(_S_empty_rep()._M_refdata());
  }

  basic_string(initializer_list<_CharT> __l, const _Alloc& __a = _Alloc());

  basic_string(const basic_string& __str, const _Alloc& __a)
      : _M_dataplus(__str._M_rep()->_M_grab(__a, __str.get_allocator()), __a) {}

  basic_string(basic_string&& __str,
               const _Alloc& __a) noexcept(_CharT_alloc_traits::is_always_equal::value)
      : _M_dataplus(__str._M_data(), __a) {
    // The initializer has only borrowed the source's pointer. With equal allocators the block
    // changes hands; otherwise the pointer is replaced by a clone and the source keeps its text.
    // If cloning throws, the unfinished string's destructor does not run, so the borrowed block is
    // not released by mistake.
    if (__a == __str.get_allocator())
      __str._M_data(_S_empty_rep()._M_refdata());
    else
      _M_dataplus._M_p = __str._M_rep()->_M_grab(__a, __str.get_allocator());
  }

#ifdef _TESSEL_BUILDING_LIBRARY
  // The unconstrained form, whose mangled name the library's exported
  // instances keep for programs built before the constraint.
  template <class _InputIterator>
#else
  template <class _InputIterator,
            class = enable_if_t<__has_category<_InputIterator, input_iterator_tag>::value> >
#endif
  basic_string(_InputIterator __beg, _InputIterator __end, const _Alloc& __a = _Alloc())
      : _M_dataplus(_S_construct(__beg, __end, __a), __a) {
  }

  // The members shared with the other string family.
#include <__tessel/string_members.h>

  // A moved-from string arrives here with the empty representation, which _M_dispose passes over.
  ~basic_string() noexcept { _M_rep()->_M_dispose(this->get_allocator()); }

  // Assignment.
  basic_string& operator=(const _CharT* __s);
  basic_string& operator=(_CharT __c);
  // Equal allocators exchange the representations. A propagating allocator
  // that may differ takes the source's representation after this string's
  // own went back to the allocator that made it; one that does not
  // propagate and differs copies.
  basic_string& operator=(basic_string&& __str) noexcept(
      _Pocma::value || _CharT_alloc_traits::is_always_equal::value) {
    if (_CharT_alloc_traits::is_always_equal::value) {
      // The source ends up with this string's former text rather than becoming empty, so that
      // block lives on until the source is changed or destroyed.
      this->swap(__str);
      __alloc::__on_move_assign(_M_alloc(), __str._M_alloc(), _Pocma());
    } else if (_Pocma::value) {
      // A leaked block has one owner, so the plain store is enough; with the mark gone, later
      // copies may share the block again.
      if (__str._M_rep()->_M_is_leaked()) __str._M_rep()->_M_set_sharable();
      // On self-assignment the dispose below could free the very block that is about to be taken.
      if (this != &__str) {
        _M_rep()->_M_dispose(_M_alloc());
        _M_data(__str._M_data());
        __str._M_data(_S_empty_rep()._M_refdata());
        __alloc::__on_move_assign(_M_alloc(), __str._M_alloc(), _Pocma());
      }
    } else if (_M_same_allocator(__str)) {
      this->swap(__str);
    } else {
      // The allocators differ on this path, so _M_grab clones. It runs before the dispose so that
      // a failed allocation leaves this string as it was.
      _CharT* __tmp = __str._M_rep()->_M_grab(_M_alloc(), __str._M_alloc());
      _M_rep()->_M_dispose(_M_alloc());
      _M_data(__tmp);
    }
    return *this;
  }
  basic_string& operator=(initializer_list<_CharT> __l);
#if __cplusplus >= 201703L
  // The view takes no reference on the block, so it must not be used after this string is changed
  // or destroyed.
  operator basic_string_view<_CharT, _Traits>() const noexcept;
#endif

  // Iterators: the mutable forms leak.
  iterator begin() {
    // Must come before the pointer is read, since unsharing may put the text into a new block.
    _M_leak();
    return iterator(_M_data());
  }
  iterator end() {
    // In a begin() and end() pair, whichever runs first does any unsharing; the other finds the
    // mark set and stays in the same block, so the two iterators match.
    _M_leak();
    return iterator(_M_data() + this->size());
  }
  reverse_iterator rbegin() { return reverse_iterator(this->end()); }
  reverse_iterator rend() { return reverse_iterator(this->begin()); }

  // Capacity.
  size_type size() const noexcept { return _M_rep()->_M_length; }
  size_type length() const noexcept { return _M_rep()->_M_length; }
  // For char with a 64-bit size_type and a 24-byte header this is ((2^64 - 1 - 24) / 1 - 1) / 4,
  // which rounds down to 2^62 - 7.
  size_type max_size() const noexcept { return _Rep::_S_max_size; }
  void resize(size_type __n, _CharT __c);
  void resize(size_type __n);
  size_type capacity() const noexcept { return _M_rep()->_M_capacity; }
  void reserve(size_type __res_arg = 0);
  // Neither path allocates, which is why this can be noexcept. An unshared string keeps its block
  // and capacity for reuse; a shared one drops its reference and is left with the empty
  // representation's capacity of 0.
  void clear() noexcept {
    if (_M_rep()->_M_is_shared()) {
      // The other owners may let go between the test and this call. _M_dispose goes by the count
      // it finds, so the block is still freed exactly once.
      _M_rep()->_M_dispose(this->get_allocator());
      _M_data(_S_empty_rep()._M_refdata());
    } else {
      _M_rep()->_M_set_length_and_sharable(0);
    }
  }

  // Element access: the mutable forms leak.
  reference operator[](size_type __pos) {
    // Reading through a non-const string takes this path too, so it can copy a shared block. The
    // index is not checked.
    _M_leak();
    return _M_data()[__pos];
  }
  reference at(size_type __n) {
    // Tested before the leak, so a failed call neither copies the block nor stops it from being
    // shared. An index equal to size() is refused: for "abc", at(3) throws.
    if (__n >= size())
      __throw_out_of_range_fmt(
          "basic_string::at: __n (which is %zu) >= this->size() (which is %zu)", __n, this->size());
    _M_leak();
    return _M_data()[__n];
  }
  reference front() { return operator[](0); }
  // The string must not be empty: size() - 1 would wrap around to npos.
  reference back() { return operator[](this->size() - 1); }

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
  template <class _InputIterator>
  basic_string& append(_InputIterator __first, _InputIterator __last) {
    // Replaces an empty range at the end. Using _M_iend() instead of end() avoids unsharing and
    // marking the block just to name a position.
    return this->replace(_M_iend(), _M_iend(), __first, __last);
  }
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> append(const _Tp& __svt, size_type __pos, size_type __n = npos) {
    basic_string_view<_CharT, _Traits> __sv = __svt;
    // For the view "abcdef", position 2 with length 3 appends "cde"; with the default length it
    // appends "cdef".
    return append(__sv.data() + __sv._M_check(__pos, "basic_string::append"),
                  __sv._M_limit(__pos, __n));
  }
#endif
  void push_back(_CharT __c);

  basic_string& assign(const basic_string& __str);
  basic_string& assign(basic_string&& __str) noexcept(_Pocma::value ||
                                                      _CharT_alloc_traits::is_always_equal::value) {
    // A named rvalue reference is an lvalue, so without std::move the copying assignment would be
    // picked.
    return *this = std::move(__str);
  }
  basic_string& assign(const basic_string& __str, size_type __pos, size_type __n = npos);
  basic_string& assign(const _CharT* __s, size_type __n);
  basic_string& assign(const _CharT* __s);
  basic_string& assign(size_type __n, _CharT __c);
  template <class _InputIterator>
  basic_string& assign(_InputIterator __first, _InputIterator __last) {
    return this->replace(_M_ibegin(), _M_iend(), __first, __last);
  }
  basic_string& assign(initializer_list<_CharT> __l);
#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> assign(const _Tp& __svt, size_type __pos, size_type __n = npos) {
    basic_string_view<_CharT, _Traits> __sv = __svt;
    return assign(__sv.data() + __sv._M_check(__pos, "basic_string::assign"),
                  __sv._M_limit(__pos, __n));
  }
#endif

  void insert(iterator __p, size_type __n, _CharT __c);
  // A mutable iterator matches this form exactly, so such a call returns nothing; the overload
  // further down that takes a const_iterator returns the position.
  template <class _InputIterator>
  void insert(iterator __p, _InputIterator __beg, _InputIterator __end) {
    this->replace(__p, __p, __beg, __end);
  }
  void insert(iterator __p, initializer_list<_CharT> __l);
  basic_string& insert(size_type __pos1, const basic_string& __str);
  basic_string& insert(size_type __pos1, const basic_string& __str, size_type __pos2,
                       size_type __n = npos);
  basic_string& insert(size_type __pos, const _CharT* __s, size_type __n);
  basic_string& insert(size_type __pos, const _CharT* __s);
  basic_string& insert(size_type __pos, size_type __n, _CharT __c);
  iterator insert(iterator __p, _CharT __c);

  // With both defaults the whole text is erased.
  basic_string& erase(size_type __pos = 0, size_type __n = npos);
  iterator erase(iterator __position);
  iterator erase(iterator __first, iterator __last);
  void pop_back();

  basic_string& replace(size_type __pos, size_type __n, const basic_string& __str);
  basic_string& replace(size_type __pos1, size_type __n1, const basic_string& __str,
                        size_type __pos2, size_type __n2 = npos);
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2);
  basic_string& replace(size_type __pos, size_type __n1, const _CharT* __s);
  basic_string& replace(size_type __pos, size_type __n1, size_type __n2, _CharT __c);
  basic_string& replace(iterator __i1, iterator __i2, const basic_string& __str);
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __s, size_type __n);
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __s);
  basic_string& replace(iterator __i1, iterator __i2, size_type __n, _CharT __c);
  template <class _InputIterator>
  basic_string& replace(iterator __i1, iterator __i2, _InputIterator __k1, _InputIterator __k2) {
    // Two integers of one type also match this template, so the tag sends them on as a count and a
    // character instead of iterators to be dereferenced.
    return _M_replace_dispatch(__i1, __i2, __k1, __k2,
                               typename is_integral<_InputIterator>::type());
  }
  // These non-template overloads win over the template above for the same argument types, so
  // character pointers and the string's own iterators bypass the integral dispatch.
  basic_string& replace(iterator __i1, iterator __i2, _CharT* __k1, _CharT* __k2);
  basic_string& replace(iterator __i1, iterator __i2, const _CharT* __k1, const _CharT* __k2);
  basic_string& replace(iterator __i1, iterator __i2, iterator __k1, iterator __k2);
  basic_string& replace(iterator __i1, iterator __i2, const_iterator __k1, const_iterator __k2);
  basic_string& replace(iterator __i1, iterator __i2, initializer_list<_CharT> __l);

  // The forms taking const iterators: inline, forwarding to the exported
  // members that take mutable ones at the same offsets. Those unshare, so
  // an iterator into a block shared with another string stays valid as an
  // offset; an iterator they return is mutable and leaks like begin().
  _TESSEL_NOT_EXPORTED iterator insert(const_iterator __p, _CharT __c) {
    return this->insert(_M_unconst(__p), __c);
  }
  _TESSEL_NOT_EXPORTED iterator insert(const_iterator __p, size_type __n, _CharT __c) {
    // Kept as a number because the insertion may move the text and leave __p pointing into the old
    // block. Inserting three 'x' at offset 2 of "abcd" gives "abxxxcd", and the result points at
    // index 2 of the new text.
    const size_type __pos = __p - _M_ibegin();
    this->insert(_M_unconst(__p), __n, __c);
    return begin() + __pos;
  }
  template <class _InputIterator>
  _TESSEL_NOT_EXPORTED iterator insert(const_iterator __p, _InputIterator __beg,
                                       _InputIterator __end) {
    const size_type __pos = __p - _M_ibegin();
    // Giving the same position twice makes an empty range, so nothing is removed and the new
    // characters go in before __p.
    this->replace(_M_unconst(__p), _M_unconst(__p), __beg, __end);
    return begin() + __pos;
  }
  _TESSEL_NOT_EXPORTED iterator insert(const_iterator __p, initializer_list<_CharT> __l) {
    const size_type __pos = __p - _M_ibegin();
    this->insert(_M_unconst(__p), __l);
    return begin() + __pos;
  }
  _TESSEL_NOT_EXPORTED iterator erase(const_iterator __position) {
    return this->erase(_M_unconst(__position));
  }
  _TESSEL_NOT_EXPORTED iterator erase(const_iterator __first, const_iterator __last) {
    return this->erase(_M_unconst(__first), _M_unconst(__last));
  }
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             const basic_string& __str) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __str);
  }
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             const _CharT* __s, size_type __n) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __s, __n);
  }
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             const _CharT* __s) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __s);
  }
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             size_type __n, _CharT __c) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __n, __c);
  }
  template <class _InputIterator>
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             _InputIterator __k1, _InputIterator __k2) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __k1, __k2);
  }
  _TESSEL_NOT_EXPORTED basic_string& replace(const_iterator __i1, const_iterator __i2,
                                             initializer_list<_CharT> __l) {
    return this->replace(_M_unconst(__i1), _M_unconst(__i2), __l);
  }

#if __cplusplus >= 201703L
  template <class _Tp>
  _If_sv<_Tp> replace(const_iterator __i1, const_iterator __i2, const _Tp& __svt) {
    basic_string_view<_CharT, _Traits> __sv = __svt;
    // Turns the iterator pair into a position and a count: iterators at offsets 2 and 5 become
    // position 2, count 3.
    return this->replace(__i1 - _M_ibegin(), __i2 - __i1, __sv);
  }
#endif

 private:
  template <class _Integer>
  basic_string& _M_replace_dispatch(iterator __i1, iterator __i2, _Integer __n, _Integer __val,
                                    true_type) {
    // __n and __val share one integral type here and convert implicitly to the size and character
    // parameters of _M_replace_aux.
    return _M_replace_aux(__i1 - _M_ibegin(), __i2 - __i1, __n, __val);
  }
  template <class _InputIterator>
  basic_string& _M_replace_dispatch(iterator __i1, iterator __i2, _InputIterator __k1,
                                    _InputIterator __k2, false_type);
  basic_string& _M_replace_aux(size_type __pos1, size_type __n1, size_type __n2, _CharT __c);
  basic_string& _M_replace_safe(size_type __pos1, size_type __n1, const _CharT* __s,
                                size_type __n2);

 public:
  // Writes no terminator after the copied characters; the return value tells how many there are.
  size_type copy(_CharT* __s, size_type __n, size_type __pos = 0) const;
  void swap(basic_string& __s) noexcept(_Pocs::value ||
                                        _CharT_alloc_traits::is_always_equal::value);

  // String operations.
#if __cplusplus >= 201703L
  // Leaks: the caller may write through the pointer. Not noexcept: a
  // shared string must first be copied, and that allocation may fail.
  _CharT* data() {
    // With the mark set, a copy made after this call clones the text rather than sharing
    // characters the caller may still overwrite.
    _M_leak();
    return _M_data();
  }
#endif
  // Copies just the allocator base out of _M_dataplus, leaving the pointer behind.
  allocator_type get_allocator() const noexcept { return _M_dataplus; }

  size_type find(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find(const basic_string& __str, size_type __pos = 0) const noexcept;
  size_type find(const _CharT* __s, size_type __pos = 0) const noexcept;
  size_type find(_CharT __c, size_type __pos = 0) const noexcept;
  // __pos limits where a match may start, not where it ends: in "abcabc", searching for "abc" from
  // 2 finds index 0.
  size_type rfind(const basic_string& __str, size_type __pos = npos) const noexcept;
  size_type rfind(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type rfind(const _CharT* __s, size_type __pos = npos) const noexcept;
  size_type rfind(_CharT __c, size_type __pos = npos) const noexcept;
  // The argument is a set of characters, not a sequence: in "key=val", searching for ":=" finds
  // index 3.
  size_type find_first_of(const basic_string& __str, size_type __pos = 0) const noexcept;
  size_type find_first_of(const _CharT* __s, size_type __pos, size_type __n) const noexcept;
  size_type find_first_of(const _CharT* __s, size_type __pos = 0) const noexcept;
  size_type find_first_of(_CharT __c, size_type __pos = 0) const noexcept;
  // The backward search includes __pos itself: in "a,b,c", looking for "," from 2 finds index 1,
  // and from 3 finds index 3.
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

  // A position equal to size() is allowed and gives an empty string; a larger one throws
  // std::out_of_range.
  basic_string substr(size_type __pos = 0, size_type __n = npos) const;

  // When one text is the start of the other, the shorter orders first, so "ab" against "abc" gives
  // a negative result.
  int compare(const basic_string& __str) const;
  int compare(size_type __pos, size_type __n, const basic_string& __str) const;
  int compare(size_type __pos1, size_type __n1, const basic_string& __str, size_type __pos2,
              size_type __n2 = npos) const;
  int compare(const _CharT* __s) const noexcept;
  int compare(size_type __pos, size_type __n1, const _CharT* __s) const;
  int compare(size_type __pos, size_type __n1, const _CharT* __s, size_type __n2) const;
};

// Concatenation.
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  // Unless __lhs is leaked or its allocator differs, this copy just adds a reference. The append
  // then gives __str a block of its own, so the text of __lhs stays as it was.
  basic_string<_CharT, _Traits, _Alloc> __str(__lhs);
  __str.append(__rhs);
  return __str;
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs, _CharT __rhs) {
  basic_string<_CharT, _Traits, _Alloc> __str(__lhs);
  // A count typed size_t matches the count-and-character overload of append directly.
  __str.append(size_t(1), __rhs);
  return __str;
}

}  // namespace std

#include <__tessel/string_ops.h>

#include <__tessel/cow_string.tcc>

namespace std {
// The library's instances: programs call these rather than their own.
extern template class basic_string<char>;
// Members marked _TESSEL_NOT_EXPORTED are left out of these two instances and are compiled into
// the program. Strings of other character types are instantiated there from the templates.
extern template class basic_string<wchar_t>;
// Free function templates are not covered by the instantiation of the class, so they are declared
// one by one. The two inline operator+ defined above, with the string on the left and a pointer or
// character on the right, are not among them.
extern template basic_string<char> operator+(const char*, const basic_string<char>&);
extern template basic_string<char> operator+(char, const basic_string<char>&);
extern template basic_string<char> operator+(const basic_string<char>&, const basic_string<char>&);
extern template basic_string<wchar_t> operator+(const wchar_t*, const basic_string<wchar_t>&);
extern template basic_string<wchar_t> operator+(wchar_t, const basic_string<wchar_t>&);
extern template basic_string<wchar_t> operator+(const basic_string<wchar_t>&,
                                                const basic_string<wchar_t>&);
}  // namespace std

#endif
