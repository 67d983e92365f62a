// std::vector<bool>: bits packed into words from the allocator, bit i in
// word i / W at position i % W. Only allocation can fail, and a
// reallocation builds its new block before giving up the old one.
#ifndef _TESSEL_VECTOR_BOOL_H
#define _TESSEL_VECTOR_BOOL_H

#include <__tessel/algobase.h>
#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/functional_hash.h>
#include <__tessel/hash_bytes.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/vector_impl.h>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace std {

// Stores a sequence of bools one bit each in an array of words, behind the interface of a vector.
// A single bit has no address, so element access goes through proxies holding a word pointer and a
// mask, while iterators hold a word pointer and a bit offset. The container keeps its block, the
// block's length in words and its size in bits; inserts open a gap through one shared routine that
// grows the block first if needed. Bits above the size carry no meaning, so whole-word operations
// may leave anything there, and the hash masks them out.
typedef unsigned long _Bit_type;
// With 8-bit chars and an 8-byte unsigned long this is 64. The cast to int matters: left as a
// size_t it would turn the signed division in _M_incr into an unsigned one, and negative steps
// would go wrong.
enum { _S_word_bit = int(__CHAR_BIT__ * sizeof(_Bit_type)) };

// Acts as a bool& to one bit. The mask has just that bit set: with 64-bit words, bit 70 is word 1
// with mask 1 << 6. It holds a plain address, so it dangles once the vector reallocates.
struct _Bit_reference {
  _Bit_type* _M_p;
  _Bit_type _M_mask;

  _Bit_reference(_Bit_type* __x, _Bit_type __y) noexcept : _M_p(__x), _M_mask(__y) {}
  // Refers to no bit; reading or writing through it would dereference null.
  _Bit_reference() noexcept : _M_p(nullptr), _M_mask(0) {}
  _Bit_reference(const _Bit_reference&) = default;

  operator bool() const noexcept { return (*_M_p & _M_mask) != 0; }
  _Bit_reference& operator=(bool __x) noexcept {
    // OR with the mask or AND with its complement leaves the word's other bits alone. It still
    // rewrites the whole word, so two threads writing different bits of one word race.
    if (__x)
      *_M_p |= _M_mask;
    else
      *_M_p &= ~_M_mask;
    return *this;
  }
  // Copies the bit's value. A defaulted copy assignment would copy the pointer and mask instead,
  // rebinding the proxy and leaving the target bit unchanged.
  _Bit_reference& operator=(const _Bit_reference& __x) noexcept { return *this = bool(__x); }
  bool operator==(const _Bit_reference& __x) const { return bool(*this) == bool(__x); }
  bool operator<(const _Bit_reference& __x) const { return !bool(*this) && bool(__x); }
  bool operator~() const noexcept { return !bool(*this); }
  void flip() noexcept { *_M_p ^= _M_mask; }
};

// The proxies come by value because v[i] yields a temporary, which could not bind to a non-const
// reference.
inline void swap(_Bit_reference __x, _Bit_reference __y) noexcept {
  // Must be a bool: a copied proxy would read the bit again after the next line has overwritten
  // it.
  bool __tmp = __x;
  __x = __y;
  __y = __tmp;
}
inline void swap(_Bit_reference __x, bool& __y) noexcept {
  bool __tmp = __x;
  __x = __y;
  __y = __tmp;
}
inline void swap(bool& __x, _Bit_reference __y) noexcept {
  bool __tmp = __x;
  __x = __y;
  __y = __tmp;
}

// A position as a word and an offset kept in 0 to W - 1. Equality compares both fields, so it
// depends on a bit having just one such form.
struct _Bit_iterator_base {
  _Bit_type* _M_p;
  unsigned int _M_offset;

  _Bit_iterator_base(_Bit_type* __x, unsigned int __y) noexcept : _M_p(__x), _M_offset(__y) {}
  void _M_bump_up() noexcept {
    // The test sees the offset before the increment: with 64-bit words, 63 becomes offset 0 of the
    // next word.
    if (_M_offset++ == _S_word_bit - 1) {
      _M_offset = 0;
      ++_M_p;
    }
  }
  void _M_bump_down() noexcept {
    // At offset 0 the unsigned decrement wraps, and the branch then replaces it with the top bit
    // of the previous word.
    if (_M_offset-- == 0) {
      _M_offset = _S_word_bit - 1;
      --_M_p;
    }
  }
  void _M_incr(ptrdiff_t __i) noexcept {
    ptrdiff_t __n = __i + _M_offset;
    _M_p += __n / _S_word_bit;
    __n = __n % _S_word_bit;
    // Division truncates toward zero, so a step backward can leave a negative remainder. With
    // 64-bit words, -5 from offset 3 gives -2: quotient 0, remainder -2, corrected to offset 62 of
    // the previous word.
    if (__n < 0) {
      __n += _S_word_bit;
      --_M_p;
    }
    _M_offset = static_cast<unsigned int>(__n);
  }
  // The 1 is widened to the word type before shifting; a plain int could not be shifted to the
  // upper bits.
  _Bit_reference _M_ref() const noexcept { return _Bit_reference(_M_p, _Bit_type(1) << _M_offset); }

  friend bool operator==(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    return __x._M_p == __y._M_p && __x._M_offset == __y._M_offset;
  }
  friend bool operator!=(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    return !(__x == __y);
  }
  friend bool operator<(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    // The word decides first and the offset breaks ties, so both iterators must belong to the same
    // block.
    return __x._M_p < __y._M_p || (__x._M_p == __y._M_p && __x._M_offset < __y._M_offset);
  }
  friend bool operator>(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    return __y < __x;
  }
  friend bool operator<=(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    return !(__y < __x);
  }
  friend bool operator>=(const _Bit_iterator_base& __x, const _Bit_iterator_base& __y) noexcept {
    return !(__x < __y);
  }
  friend ptrdiff_t operator-(const _Bit_iterator_base& __x,
                             const _Bit_iterator_base& __y) noexcept {
    // Counted in bits: with 64-bit words, word 2 offset 1 minus word 0 offset 60 is 128 + 1 - 60 =
    // 69. The offsets are made signed first, as their difference may be negative.
    return ptrdiff_t(_S_word_bit) * (__x._M_p - __y._M_p) + ptrdiff_t(__x._M_offset) -
           ptrdiff_t(__y._M_offset);
  }
};

// The two iterator classes differ only in their reference type.
template <class _Ref, class _Self>
struct _Bit_iterator_ops : _Bit_iterator_base {
  typedef random_access_iterator_tag iterator_category;
  typedef bool value_type;
  typedef ptrdiff_t difference_type;
  typedef _Ref reference;
  typedef _Bit_reference* pointer;

  _Bit_iterator_ops() noexcept : _Bit_iterator_base(nullptr, 0) {}
  _Bit_iterator_ops(_Bit_type* __x, unsigned int __y) noexcept : _Bit_iterator_base(__x, __y) {}

  reference operator*() const noexcept { return _M_ref(); }
  reference operator[](difference_type __i) const noexcept { return *(_M_self() + __i); }
  _Self& operator++() noexcept {
    _M_bump_up();
    return _M_self();
  }
  _Self operator++(int) noexcept {
    _Self __tmp = _M_self();
    _M_bump_up();
    return __tmp;
  }
  _Self& operator--() noexcept {
    _M_bump_down();
    return _M_self();
  }
  _Self operator--(int) noexcept {
    _Self __tmp = _M_self();
    _M_bump_down();
    return __tmp;
  }
  _Self& operator+=(difference_type __i) noexcept {
    _M_incr(__i);
    return _M_self();
  }
  _Self& operator-=(difference_type __i) noexcept {
    _M_incr(-__i);
    return _M_self();
  }
  _Self operator+(difference_type __i) const noexcept {
    _Self __tmp = _M_self();
    return __tmp += __i;
  }
  _Self operator-(difference_type __i) const noexcept {
    _Self __tmp = _M_self();
    return __tmp -= __i;
  }
  friend _Self operator+(difference_type __n, const _Self& __x) noexcept { return __x + __n; }

 private:
  // Valid because each iterator class passes itself as _Self, so this base is always part of a
  // _Self. It lets the shared operators return the derived type.
  _Self& _M_self() noexcept { return static_cast<_Self&>(*this); }
  const _Self& _M_self() const noexcept { return static_cast<const _Self&>(*this); }
};

struct _Bit_iterator : _Bit_iterator_ops<_Bit_reference, _Bit_iterator> {
  _Bit_iterator() noexcept {}
  _Bit_iterator(_Bit_type* __x, unsigned int __y) noexcept : _Bit_iterator_ops(__x, __y) {}
};
// Its reference is a plain bool, so dereferencing reads the bit out and gives nothing to write
// through.
struct _Bit_const_iterator : _Bit_iterator_ops<bool, _Bit_const_iterator> {
  typedef const bool* pointer;
  _Bit_const_iterator() noexcept {}
  _Bit_const_iterator(_Bit_type* __x, unsigned int __y) noexcept : _Bit_iterator_ops(__x, __y) {}
  // Implicit, so an iterator can be passed where insert and erase take a const_iterator. The way
  // back has to be asked for through _M_const_cast.
  _Bit_const_iterator(const _Bit_iterator& __x) noexcept
      : _Bit_iterator_ops(__x._M_p, __x._M_offset) {}
  _Bit_iterator _M_const_cast() const noexcept { return _Bit_iterator(_M_p, _M_offset); }
};

_TESSEL_BEGIN_CONTAINERS
template <class _Alloc>
class vector<bool, _Alloc> {
  // The vector's allocator is rebound to words, since words are what gets allocated.
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Bit_type> _Word_alloc;
  typedef allocator_traits<_Word_alloc> _Traits;

 public:
  typedef bool value_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  typedef _Bit_reference reference;
  typedef bool const_reference;
  typedef _Bit_reference* pointer;
  typedef const bool* const_pointer;
  typedef _Bit_iterator iterator;
  typedef _Bit_const_iterator const_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef _Alloc allocator_type;

 private:
  // The block as the allocator's pointer, reached through _M_bits().
  struct _Data {
    typename _Traits::pointer _M_block;
    // Handed back to deallocate, so it must stay the exact count that was allocated.
    size_type _M_nwords;
    // Counted in bits, unlike _M_nwords.
    size_type _M_size;
  };
  typedef __alloc::__with_data<_Word_alloc, _Data> _Impl;
  _Impl _M_impl;

  _Word_alloc& _M_alloc() noexcept { return _M_impl; }
  const _Word_alloc& _M_alloc() const noexcept { return _M_impl; }

  static _Bit_type* _S_bits(_Bit_type* __p) noexcept { return __p; }
  template <class _Ptr>
  static _Bit_type* _S_bits(const _Ptr& __p) noexcept {
    // A null class-type pointer is turned into a null address without going through __to_raw.
    return __p ? __zarn_cxx::__to_raw(__p) : nullptr;
  }
  _Bit_type* _M_bits() const noexcept { return _S_bits(_M_impl._M_block); }

  static size_type _S_nwords(size_type __bits) noexcept {
    // Rounds up: with 64-bit words, 0 bits need 0 words, 1 and 64 need 1, and 65 need 2.
    return (__bits + _S_word_bit - 1) / _S_word_bit;
  }

  // Leaves _M_size alone, because _M_reallocate still needs it. The assignments that go on using
  // the vector after a release set it to 0 themselves.
  void _M_release() noexcept {
    if (_M_impl._M_block) _Traits::deallocate(_M_impl, _M_impl._M_block, _M_impl._M_nwords);
    _M_impl._M_block = typename _Traits::pointer();
    _M_impl._M_nwords = 0;
  }
  // Moves to a block of __nwords (at least the current size's), keeping
  // the bits.
  void _M_reallocate(size_type __nwords) {
    // Allocating comes before any change to the members, so a throw here leaves the vector as it
    // was. Zero words means no allocation and a null block.
    typename _Traits::pointer __p =
        __nwords ? _Traits::allocate(_M_alloc(), __nwords) : typename _Traits::pointer();
    _Bit_type* const __w = _S_bits(__p);
    const size_type __used = _S_nwords(_M_impl._M_size);
    // With no bits in use either pointer may be null, which memcpy must not be given even for a
    // length of zero.
    if (__used) std::memcpy(__w, _M_bits(), __used * sizeof(_Bit_type));
    _M_release();
    _M_impl._M_block = __p;
    _M_impl._M_nwords = __nwords;
  }
  // Room for __n more bits, growing geometrically.
  void _M_grow_for(size_type __n, const char* __what) {
    const size_type __size = _M_impl._M_size;
    // Written as a subtraction so that an oversized __n cannot wrap the sum on the next line.
    if (max_size() - __size < __n) __throw_length_error(__what);
    const size_type __need = __size + __n;
    if (__need <= capacity()) return;
    // Adds the larger of the size and the request: 64 bits plus 1 asks for 128, while 10 plus 100
    // asks for 110, which is two 64-bit words. A sum that wraps or passes max_size() is cut to
    // max_size().
    size_type __len = __size + (__size > __n ? __size : __n);
    if (__len < __size || __len > max_size()) __len = max_size();
    _M_reallocate(_S_nwords(__len));
  }
  // For a vector that holds no bits yet. The words are left unset and _M_size stays 0, so the
  // caller fills the words and then sets the size.
  void _M_init(size_type __n) {
    if (__n > max_size())
      __throw_length_error("vector<bool>: cannot create larger than max_size()");
    _M_reallocate(_S_nwords(__n));
  }
  void _M_fill_words(bool __x) noexcept {
    // Fills the whole block, spare capacity included, so the caller can set the size to anything
    // up to the capacity before or after. A byte of 0xff gives eight set bits.
    if (_M_impl._M_nwords)
      std::memset(_M_bits(), __x ? 0xff : 0, _M_impl._M_nwords * sizeof(_Bit_type));
  }
  iterator _M_iter(size_type __i) const noexcept {
    return iterator(_M_bits() + __i / _S_word_bit, static_cast<unsigned int>(__i % _S_word_bit));
  }
  // An index outlives a reallocation where an iterator does not, so the inserts convert their
  // position before opening room.
  size_type _M_index(const_iterator __i) const noexcept { return size_type(__i - begin()); }

  // Opens __n bits at index __pos (values undefined) and returns where.
  iterator _M_open(size_type __pos, size_type __n, const char* __what) {
    // The one step here that can throw, and it runs before the size or any bit changes.
    _M_grow_for(__n, __what);
    const size_type __old = _M_impl._M_size;
    _M_impl._M_size += __n;
    // Goes from the back because the target overlaps the source from above. Opening 2 bits at
    // position 1 of 5 moves bits 1 to 4 into 3 to 6, starting with bit 4.
    std::copy_backward(_M_iter(__pos), _M_iter(__old), _M_iter(__old + __n));
    return _M_iter(__pos);
  }

  template <class _InIter>
  void _M_insert_range(size_type __pos, _InIter __first, _InIter __last, input_iterator_tag) {
    vector __tmp(__first, __last, get_allocator());
    _M_insert_range(__pos, __tmp.begin(), __tmp.end(), forward_iterator_tag());
  }
  template <class _FwdIter>
  void _M_insert_range(size_type __pos, _FwdIter __first, _FwdIter __last, forward_iterator_tag) {
    // Counting first allows a single gap of the right size, so the tail is shifted once. The range
    // is walked twice, which a forward iterator allows.
    const size_type __n = size_type(std::distance(__first, __last));
    // The gap is opened before the range is read, so the range must not point into this vector:
    // its bits may have moved or their block been freed by then.
    if (__n) std::copy(__first, __last, _M_open(__pos, __n, "vector<bool>::_M_insert_range"));
  }

 public:
  vector() noexcept(is_nothrow_default_constructible<_Alloc>::value) : _M_impl() {}
  explicit vector(const _Alloc& __a) noexcept : _M_impl(_Word_alloc(__a)) {}
  explicit vector(size_type __n, const _Alloc& __a = _Alloc()) : vector(__n, false, __a) {}
  vector(size_type __n, const bool& __value, const _Alloc& __a = _Alloc())
      : _M_impl(_Word_alloc(__a)) {
    _M_init(__n);
    _M_fill_words(__value);
    _M_impl._M_size = __n;
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  vector(_InIter __first, _InIter __last, const _Alloc& __a = _Alloc())
      : _M_impl(_Word_alloc(__a)) {
    _TESSEL_TRY { _M_insert_range(0, __first, __last, std::__iterator_category(__first)); }
    // The destructor does not run for an object whose constructor throws, so the block has to be
    // freed here.
    _TESSEL_CATCH(...) {
      _M_release();
      _TESSEL_RETHROW;
    }
  }
  vector(const vector& __x)
      : _M_impl(_Traits::select_on_container_copy_construction(__x._M_alloc())) {
    _M_copy_from(__x);
  }
  vector(vector&& __x) noexcept : _M_impl(std::move(__x._M_alloc())) {
    // The new object's data is still empty, so the swap takes the block and leaves __x empty.
    _M_impl._M_swap_data(__x._M_impl);
  }
  vector(const vector& __x, const _Alloc& __a) : _M_impl(_Word_alloc(__a)) { _M_copy_from(__x); }
  vector(vector&& __x, const _Alloc& __a) : _M_impl(_Word_alloc(__a)) {
    // A block can change owner only between equal allocators, since its new owner will deallocate
    // it. Otherwise the bits are copied and __x is emptied.
    if (_M_alloc() == __x._M_alloc()) {
      _M_impl._M_swap_data(__x._M_impl);
    } else {
      _M_copy_from(__x);
      __x.clear();
    }
  }
  vector(initializer_list<bool> __l, const _Alloc& __a = _Alloc()) : _M_impl(_Word_alloc(__a)) {
    _M_init(__l.size());
    _M_insert_range(0, __l.begin(), __l.end(), forward_iterator_tag());
  }
  ~vector() { _M_release(); }

  vector& operator=(const vector& __x) {
    if (this == std::addressof(__x)) return *this;
    // The old block must go back to the allocator it came from before that allocator is replaced.
    // The size is zeroed to match the missing block.
    if (typename _Traits::propagate_on_container_copy_assignment() &&
        _M_alloc() != __x._M_alloc()) {
      _M_release();
      _M_impl._M_size = 0;
    }
    __alloc::__on_copy_assign(_M_alloc(), __x._M_alloc(),
                              typename _Traits::propagate_on_container_copy_assignment());
    // The larger copy is built aside, so a failed allocation leaves the old bits in place; after
    // the swap __tmp frees the old block.
    if (__x.size() > capacity()) {
      vector __tmp(__x, get_allocator());
      _M_impl._M_swap_data(__tmp._M_impl);
    } else {
      _M_copy_bits(__x);
    }
    return *this;
  }
  vector& operator=(vector&& __x) noexcept(_Traits::propagate_on_container_move_assignment::value ||
                                           _Traits::is_always_equal::value) {
    if (this == std::addressof(__x)) return *this;
    if (typename _Traits::propagate_on_container_move_assignment() ||
        _M_alloc() == __x._M_alloc()) {
      // Released and zeroed first, so that the swap below hands __x an empty state. The allocator
      // is replaced between the two, after it has freed its own block and before it receives the
      // new one.
      _M_release();
      _M_impl._M_size = 0;
      __alloc::__on_move_assign(_M_alloc(), __x._M_alloc(),
                                typename _Traits::propagate_on_container_move_assignment());
      _M_impl._M_swap_data(__x._M_impl);
    } else {
      // The allocators differ, so the bits are copied. This allocation may throw, which is why the
      // noexcept condition covers just the cases that cannot get here.
      if (__x.size() > capacity()) _M_reallocate(_S_nwords(__x.size()));
      _M_copy_bits(__x);
      __x.clear();
    }
    return *this;
  }
  vector& operator=(initializer_list<bool> __l) {
    assign(__l.begin(), __l.end());
    return *this;
  }

  void assign(size_type __n, const bool& __x) {
    if (__n > capacity()) {
      vector __tmp(__n, __x, get_allocator());
      _M_impl._M_swap_data(__tmp._M_impl);
    } else {
      _M_fill_words(__x);
      _M_impl._M_size = __n;
    }
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  void assign(_InIter __first, _InIter __last) {
    // Collecting the range before touching the old bits means it may come from this vector, and a
    // failure while collecting changes nothing.
    vector __tmp(__first, __last, get_allocator());
    if (__tmp.size() > capacity()) {
      _M_impl._M_swap_data(__tmp._M_impl);
    } else {
      _M_copy_bits(__tmp);
    }
  }
  void assign(initializer_list<bool> __l) { assign(__l.begin(), __l.end()); }

  allocator_type get_allocator() const noexcept { return allocator_type(_M_alloc()); }

  iterator begin() noexcept { return iterator(_M_bits(), 0); }
  const_iterator begin() const noexcept { return const_iterator(_M_bits(), 0); }
  iterator end() noexcept { return _M_iter(_M_impl._M_size); }
  const_iterator end() const noexcept { return _M_iter(_M_impl._M_size); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  _TESSEL_NODISCARD bool empty() const noexcept { return _M_impl._M_size == 0; }
  size_type size() const noexcept { return _M_impl._M_size; }
  size_type max_size() const noexcept {
    const size_type __words = _Traits::max_size(_M_alloc());
    const size_type __diffmax = size_type(__PTRDIFF_MAX__);
    // Capped at the largest ptrdiff_t, because iterator differences are signed. Comparing against
    // the quotient first keeps the multiplication from wrapping.
    return __words > __diffmax / _S_word_bit ? __diffmax : __words * _S_word_bit;
  }
  size_type capacity() const noexcept { return _M_impl._M_nwords * _S_word_bit; }
  void reserve(size_type __n) {
    if (__n > max_size()) __throw_length_error("vector::reserve");
    // Rounds up to whole words and adds no geometric slack.
    if (__n > capacity()) _M_reallocate(_S_nwords(__n));
  }
  void shrink_to_fit() {
    // An empty vector needs 0 words, so its block is freed and the pointer becomes null.
    const size_type __need = _S_nwords(_M_impl._M_size);
    if (__need == _M_impl._M_nwords) return;
    _TESSEL_TRY { _M_reallocate(__need); }
    // Shrinking is optional. _M_reallocate allocates before it changes anything, so after a
    // failure the vector goes on with its old block.
    _TESSEL_CATCH(...) {}
  }

  // No range check. The result is a proxy, so a variable declared auto from it stays tied to the
  // bit and does not hold a copy.
  reference operator[](size_type __n) noexcept { return *_M_iter(__n); }
  const_reference operator[](size_type __n) const noexcept { return *const_iterator(_M_iter(__n)); }
  reference at(size_type __n) {
    _M_range_check(__n);
    return (*this)[__n];
  }
  const_reference at(size_type __n) const {
    _M_range_check(__n);
    return (*this)[__n];
  }
  reference front() noexcept { return *begin(); }
  const_reference front() const noexcept { return *begin(); }
  // The vector must not be empty.
  reference back() noexcept { return *(end() - 1); }
  const_reference back() const noexcept { return *(end() - 1); }

  void push_back(bool __x) {
    // Also true for a vector with no block, where both sides are 0.
    if (_M_impl._M_size == capacity()) _M_grow_for(1, "vector<bool>::_M_insert_aux");
    *_M_iter(_M_impl._M_size++) = __x;
  }
  template <class... _Args>
#if __cplusplus >= 201703L
  reference
#else
  void
#endif
  emplace_back(_Args&&... __args) {
    // With no arguments this is bool(), so a false bit is appended.
    push_back(bool(std::forward<_Args>(__args)...));
#if __cplusplus >= 201703L
    return back();
#endif
  }
  // The bit itself stays in its word. On an empty vector the size would wrap.
  void pop_back() noexcept { --_M_impl._M_size; }
  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    return insert(__pos, bool(std::forward<_Args>(__args)...));
  }
  iterator insert(const_iterator __position, const bool& __x) {
    const size_type __pos = _M_index(__position);
    const bool __v = __x;
    iterator __i = _M_open(__pos, 1, "vector<bool>::_M_insert_aux");
    *__i = __v;
    return __i;
  }
  iterator insert(const_iterator __position, size_type __n, const bool& __x) {
    const size_type __pos = _M_index(__position);
    const bool __v = __x;
    // With a count of zero nothing is opened, and the position comes back unchanged.
    if (__n) std::fill_n(_M_open(__pos, __n, "vector<bool>::_M_fill_insert"), __n, __v);
    return _M_iter(__pos);
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __position, _InIter __first, _InIter __last) {
    const size_type __pos = _M_index(__position);
    _M_insert_range(__pos, __first, __last, std::__iterator_category(__first));
    return _M_iter(__pos);
  }
  iterator insert(const_iterator __position, initializer_list<bool> __l) {
    return insert(__position, __l.begin(), __l.end());
  }

  iterator erase(const_iterator __position) { return erase(__position, __position + 1); }
  iterator erase(const_iterator __first, const_iterator __last) {
    const size_type __f = _M_index(__first), __l = _M_index(__last);
    if (__f != __l) {
      // A forward copy is right as the target lies below the source. Erasing bits 1 and 2 of 6
      // moves bits 3 to 5 down to 1 to 3; the capacity stays.
      std::copy(_M_iter(__l), end(), _M_iter(__f));
      _M_impl._M_size -= __l - __f;
    }
    return _M_iter(__f);
  }

  void swap(vector& __x) noexcept(_Traits::propagate_on_container_swap::value ||
                                  _Traits::is_always_equal::value) {
    // The blocks change hands whatever the allocators are. Where the trait does not swap the
    // allocators as well, they must be equal, or each would free the other's block.
    _M_impl._M_swap_data(__x._M_impl);
    __alloc::__on_swap(_M_alloc(), __x._M_alloc(), typename _Traits::propagate_on_container_swap());
  }
  static void swap(reference __x, reference __y) noexcept {
    bool __tmp = __x;
    __x = __y;
    __y = __tmp;
  }
  void flip() noexcept {
    // Inverts whole words, including the unused bits of the last one, which have no set value
    // anyway.
    for (size_type __i = 0, __n = _S_nwords(_M_impl._M_size); __i < __n; ++__i)
      _M_bits()[__i] = ~_M_bits()[__i];
  }
  void clear() noexcept { _M_impl._M_size = 0; }
  // Growing goes through insert and so gets its geometric growth; an equal size inserts zero bits.
  void resize(size_type __n, bool __x = false) {
    if (__n < _M_impl._M_size)
      _M_impl._M_size = __n;
    else
      insert(end(), __n - _M_impl._M_size, __x);
  }

  // The words holding the bits, the bits above size() in the last one
  // being unspecified: for the hash.
  const _Bit_type* _M_words() const noexcept { return _M_bits(); }

 private:
  void _M_range_check(size_type __n) const {
    if (__n >= size())
      __throw_out_of_range_fmt(
          "vector<bool>::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)", __n,
          size());
  }
  void _M_copy_from(const vector& __x) {
    _M_init(__x.size());
    _M_copy_bits(__x);
  }
  // Capacity is already enough.
  void _M_copy_bits(const vector& __x) noexcept {
    const size_type __n = _S_nwords(__x.size());
    // Copies whole words, stray bits above the size included. The guard keeps null pointers of
    // empty vectors away from memcpy.
    if (__n) std::memcpy(_M_bits(), __x._M_bits(), __n * sizeof(_Bit_type));
    _M_impl._M_size = __x.size();
  }
};

_TESSEL_END_CONTAINERS

template <class _Alloc>
struct hash<_TESSEL_CONTAINERS::vector<bool, _Alloc>> {
  typedef _TESSEL_CONTAINERS::vector<bool, _Alloc> _Vb;
  _TESSEL_HASH_TYPES(_Vb)
  size_t operator()(const _Vb& __b) const noexcept {
    // Whole words, then the used bits of the last one alone.
    const size_t __n = __b.size();
    // With 64-bit words, 70 bits give 1 full word and 6 bits left over.
    const size_t __full = __n / _S_word_bit;
    size_t __h = _Hash_bytes(__b._M_words(), __full * sizeof(_Bit_type), size_t(0xc70f6907UL));
    if (__n % _S_word_bit) {
      // Equal vectors must hash alike, so stray bits are cleared: for 6 leftover bits the mask is
      // (1 << 6) - 1 = 63. With no leftover bits this is skipped, as the word read here might lie
      // past the block.
      const _Bit_type __last = __b._M_words()[__full] & ((_Bit_type(1) << (__n % _S_word_bit)) - 1);
      __h = _Hash_bytes(&__last, sizeof(__last), __h);
    }
    return __h;
  }
};

}  // namespace std

#endif
