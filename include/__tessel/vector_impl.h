// std::vector: one block from the allocator, elements in [start, finish),
// room up to end_of_storage. Growth doubles the capacity; anything that
// reallocates builds the new block completely (new elements first, then the
// old ones moved when their move cannot throw, else copied) before it
// touches the old one, so a failure leaves the vector as it was.
#ifndef _TESSEL_VECTOR_IMPL_H
#define _TESSEL_VECTOR_IMPL_H

#include <__tessel/algobase.h>
#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/move_iterator.h>
#include <__tessel/uninitialized.h>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace std {
// Keeps a growable array of elements in one block obtained from the allocator. An insertion with
// room to spare shifts the tail in place; one without goes through _M_realloc_insert, which takes
// a callback that constructs the new elements. A new block is held by a _Block until _M_adopt
// installs it, so an exception on the way frees it. The work is done on plain addresses, converted
// back to the allocator's pointer type when stored. Releasing a block deallocates and nothing
// more, so the elements in it must be destroyed first.
_TESSEL_BEGIN_CONTAINERS

template <class _Tp, class _Alloc = allocator<_Tp>>
class vector {
  // Rebound so that the block is allocated as _Tp whatever value type _Alloc was named with.
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Tp> _Tp_alloc;
  typedef allocator_traits<_Tp_alloc> _Traits;

 public:
  typedef _Tp value_type;
  typedef _Alloc allocator_type;
  typedef typename _Traits::pointer pointer;
  typedef typename _Traits::const_pointer const_pointer;
  typedef _Tp& reference;
  typedef const _Tp& const_reference;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  typedef __zarn_cxx::__normal_iterator<_Tp*, vector> iterator;
  typedef __zarn_cxx::__normal_iterator<const _Tp*, vector> const_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;

 private:
  // The allocator as an empty base where it has no state, and the three
  // pointers of its own type: plain pointers for std::allocator, class-type
  // pointers otherwise, converted to addresses where the elements are
  // reached.
  struct _Data {
    // The three are in order, start <= finish <= end_of_storage, and all null when there is no
    // block. Slots from finish onward are raw memory: they must be constructed, not assigned.
    pointer _M_start;
    pointer _M_finish;
    pointer _M_end_of_storage;
  };
  struct _Impl : __alloc::__with_data<_Tp_alloc, _Data> {
    using __alloc::__with_data<_Tp_alloc, _Data>::__with_data;
    // Overwrites this side's pointers without freeing anything, so they must already be empty.
    // Resetting __x leaves the block with a single owner.
    void _M_take(_Impl& __x) noexcept {
      static_cast<_Data&>(*this) = static_cast<_Data&>(__x);
      static_cast<_Data&>(__x) = _Data();
    }
  };
  _Impl _M_impl;

  _Tp_alloc& _M_alloc() noexcept { return _M_impl; }
  const _Tp_alloc& _M_alloc() const noexcept { return _M_impl; }

  // Conversions between the allocator's pointer and an address, chosen at
  // compile time: nothing to do when the pointer is a plain one.
  typedef integral_constant<bool, is_same<pointer, _Tp*>::value> _Plain;
  static _Tp* _S_addr(_Tp* __p, true_type) noexcept { return __p; }
  static _Tp* _S_addr(const pointer& __p, false_type) noexcept {
    // A null pointer becomes a null address without passing through __to_raw.
    return __p ? __zarn_cxx::__to_raw(__p) : nullptr;
  }
  static _Tp* _S_addr(const pointer& __p) noexcept { return _S_addr(__p, _Plain()); }
  static pointer _S_ptr(const pointer&, _Tp*, _Tp* __p, true_type) noexcept { return __p; }
  static pointer _S_ptr(const pointer& __base, _Tp* __base_addr, _Tp* __p, false_type) noexcept {
    // A class-type pointer is rebuilt as an offset from the block's start, because a bare address
    // does not say how to make one.
    return __base + difference_type(__p - __base_addr);
  }
  _Tp* _M_start() const noexcept { return _S_addr(_M_impl._M_start); }
  _Tp* _M_finish() const noexcept { return _S_addr(_M_impl._M_finish); }
  _Tp* _M_end_of_storage() const noexcept { return _S_addr(_M_impl._M_end_of_storage); }
  // Relies on _M_start being current, so the start must be set before the finish.
  void _M_set_finish(_Tp* __p) noexcept {
    _M_impl._M_finish = _S_ptr(_M_impl._M_start, _M_start(), __p, _Plain());
  }

  // A block of room for __n, released by its destructor unless adopted.
  struct _Block {
    // Refers to the vector's own allocator, so a _Block must not outlive the vector or see its
    // allocator replaced.
    _Tp_alloc& _M_a;
    pointer _M_p;
    size_type _M_n;
    _Block(_Tp_alloc& __a, size_type __n)
        : _M_a(__a), _M_p(__n ? _Traits::allocate(__a, __n) : pointer()), _M_n(__n) {}
    ~_Block() {
      if (_M_p) _Traits::deallocate(_M_a, _M_p, _M_n);
    }
    _Tp* _M_raw() const noexcept { return _S_addr(_M_p); }
    _Block(const _Block&) = delete;
    _Block& operator=(const _Block&) = delete;
  };

  // Frees the current block (elements already destroyed) and adopts __b.
  void _M_adopt(_Block& __b, _Tp* __finish) noexcept {
    // Has to come first: it reads the old start and capacity from the members that the next lines
    // overwrite.
    _M_release();
    _M_impl._M_start = __b._M_p;
    _M_impl._M_finish = _S_ptr(__b._M_p, __b._M_raw(), __finish, _Plain());
    _M_impl._M_end_of_storage = _S_ptr(__b._M_p, __b._M_raw(), __b._M_raw() + __b._M_n, _Plain());
    // Disarms __b, whose destructor would otherwise free the block the vector now owns.
    __b._M_p = pointer();
  }
  void _M_release() noexcept {
    // capacity() is computed from the pointers, so they are reset only after the call.
    if (_M_impl._M_start) _Traits::deallocate(_M_impl, _M_impl._M_start, capacity());
    static_cast<_Data&>(_M_impl) = _Data();
  }
  // __pos must lie between start and finish. At finish nothing is destroyed, and the capacity
  // never changes.
  void _M_erase_at_end(_Tp* __pos) noexcept {
    std::__destroy_a(__pos, _M_finish(), _M_alloc());
    _M_set_finish(__pos);
  }

  // Moves [__first, __last) into fresh storage at __dst, or copies where
  // the move could throw and a copy exists, so that the source survives a
  // failure intact; the caller destroys the originals.
  static _Tp* _S_move_into(_Tp* __first, _Tp* __last, _Tp* __dst, _Tp_alloc&, true_type) noexcept {
    const size_t __n = size_t(__last - __first);
    // An empty source may have null pointers, which memcpy must not be given.
    if (__n)
      __builtin_memcpy(static_cast<void*>(__dst), static_cast<const void*>(__first),
                       __n * sizeof(_Tp));
    return __dst + __n;
  }
  static _Tp* _S_move_into(_Tp* __first, _Tp* __last, _Tp* __dst, _Tp_alloc& __a, false_type) {
    return std::__uninitialized_move_if_noexcept_a(__first, __last, __dst, __a);
  }
  static _Tp* _S_move_into(_Tp* __first, _Tp* __last, _Tp* __dst, _Tp_alloc& __a) {
    // Elements whose bytes are the object (trivially copyable) and that the
    // allocator builds and destroys in the default way move to a new block
    // as one copy of bytes. Asked here, not at class scope, where _Tp may
    // still be incomplete.
    typedef integral_constant<
        bool, __is_trivially_copyable(_Tp) && is_trivially_move_constructible<_Tp>::value &&
                  (is_same<_Tp_alloc, allocator<_Tp>>::value ||
                   (!__alloc::__has_construct<void, _Tp_alloc, _Tp, _Tp&&>::value &&
                    !__alloc::__has_destroy<_Tp_alloc, _Tp>::value))>
        _Bytewise;
    return _S_move_into(__first, __last, __dst, __a, _Bytewise());
  }

  static size_type _S_check_init_len(size_type __n, const _Tp_alloc& __a) {
    // Runs before the allocation, so an impossible length is reported as length_error and not as a
    // failed allocation.
    if (__n > _S_max_size(__a))
      __throw_length_error("cannot create std::vector larger than max_size()");
    return __n;
  }
  static size_type _S_max_size(const _Tp_alloc& __a) noexcept {
    // Pointer differences are signed, so the block may not span more than PTRDIFF_MAX bytes. With
    // 64-bit pointers and 8-byte elements that is 2^60 - 1 elements.
    const size_t __diffmax = __PTRDIFF_MAX__ / sizeof(_Tp);
    const size_t __allocmax = _Traits::max_size(__a);
    return __diffmax < __allocmax ? __diffmax : __allocmax;
  }
  // The capacity for __n more elements: at least double, at most max_size.
  size_type _M_grown_len(size_type __n, const char* __what) const {
    const size_type __max = max_size(), __size = size();
    // The size never exceeds the maximum, so this subtraction cannot wrap where adding __n to the
    // size might.
    if (__max - __size < __n) __throw_length_error(__what);
    // Adds the larger of size and request: 8 elements plus 1 gives 16, 8 plus 20 gives 28, and 0
    // plus 1 gives 1. A sum that wraps or goes too far becomes max_size().
    size_type __len = __size + (__size > __n ? __size : __n);
    return (__len < __size || __len > __max) ? __max : __len;
  }

  // Reallocates with room for __n new elements at __pos, which __build
  // constructs at the address it is given (unwinding its own on failure).
  // Out of line: the callers' fast paths stay small enough to inline. It
  // returns the new pointers, which emplace_back stores again: the call sees
  // the vector's address, and without a store of known values the caller's
  // loop would reload them from memory on every pass.
  template <class _Build>
  __attribute__((__noinline__)) _Data _M_realloc_insert(_Tp* __pos, size_type __n, _Build __build,
                                                        const char* __what) {
    _Block __b(_M_alloc(), _M_grown_len(__n, __what));
    _Tp* const __new_start = __b._M_raw();
    // Where the new elements go. Inserting 3 at position 2 of 5 puts the old prefix in slots 0 and
    // 1, the new elements in 2 to 4 and the old suffix in 5 to 7.
    _Tp* const __mid = __new_start + (__pos - _M_start());
    // Comes before the old elements move, because the arguments may refer to one of them. It
    // stands outside the try block: if it throws, no other element has been built yet, and __b
    // frees the memory.
    __build(__mid);
    // Starts out empty so that the handler destroys no prefix if moving the prefix is what failed.
    _Tp* __prefix_end = __new_start;
    _Tp* __new_finish;
    _TESSEL_TRY {
      __prefix_end = _S_move_into(_M_start(), __pos, __new_start, _M_alloc());
      __new_finish = _S_move_into(__pos, _M_finish(), __mid + __n, _M_alloc());
    }
    // Each helper cleans up what it built itself before throwing, so what remains is a finished
    // prefix, if any, and the new elements. The block is then freed by __b.
    _TESSEL_CATCH(...) {
      std::__destroy_a(__new_start, __prefix_end, _M_alloc());
      std::__destroy_a(__mid, __mid + __n, _M_alloc());
      _TESSEL_RETHROW;
    }
    // Nothing can throw from here on. The originals, moved from or copied, are destroyed while
    // their block still exists; _M_adopt then frees it.
    std::__destroy_a(_M_start(), _M_finish(), _M_alloc());
    _M_adopt(__b, __new_finish);
    return _M_impl;
  }

  // emplace_back's slow path. An element of a trivially copyable type up
  // to a cache line is handed over as a copy: a caller's temporary then
  // need not be stored to memory on every pass of a loop of push_backs.
  template <class... _Args>
  struct _By_value : false_type {};
  // Picks the by-copy path for a single argument of exactly the element type, apart from const and
  // reference. The allocator must also build elements in the default way, so that an extra copy
  // goes unnoticed.
  template <class _Arg>
  struct _By_value<_Arg>
      : integral_constant<bool,
                          __is_trivially_copyable(_Tp) && sizeof(_Tp) <= 64 &&
                              is_same<remove_cvref_t<_Arg>, _Tp>::value &&
                              is_trivially_constructible<_Tp, _Arg>::value &&
                              (is_same<_Tp_alloc, allocator<_Tp>>::value ||
                               !__alloc::__has_construct<void, _Tp_alloc, _Tp, _Arg>::value)> {};
  template <class... _Args>
  _Data _M_realloc_append(false_type, _Args&&... __args) {
    // The arguments are captured by reference, which holds up because the callback runs before
    // this call returns.
    return _M_realloc_insert(
        _M_finish(), 1,
        [&](_Tp* __dst) { _Traits::construct(_M_alloc(), __dst, std::forward<_Args>(__args)...); },
        "vector::_M_realloc_insert");
  }
  template <class _Arg>
  struct _Build_from_copy {
    vector* _M_v;
    // The copy taken from the caller's argument before the call, so the argument's own address is
    // not passed on.
    _Tp _M_val;
    void operator()(_Tp* __dst) {
      // The cast gives the copy the same value category and constness as the original argument, so
      // the same constructor is chosen.
      _Traits::construct(_M_v->_M_alloc(), __dst, static_cast<_Arg&&>(_M_val));
    }
  };
  template <class _Arg>
  _Data _M_realloc_append(true_type, _Arg&& __arg) {
    // The copy is made here, ahead of any allocation, so the argument may well be an element of
    // this vector.
    const _Build_from_copy<_Arg> __build = {this, std::forward<_Arg>(__arg)};
    return _M_realloc_insert(_M_finish(), 1, __build, "vector::_M_realloc_insert");
  }

  template <class _InIter>
  void _M_range_init(_InIter __first, _InIter __last, input_iterator_tag) {
    // The length is unknown until the range runs out, so the elements are appended one by one with
    // the usual growth.
    _TESSEL_TRY {
      for (; __first != __last; ++__first) emplace_back(*__first);
    }
    // A constructor that throws gets no destructor call, so the elements and then the block are
    // cleaned up by hand.
    _TESSEL_CATCH(...) {
      clear();
      _M_release();
      _TESSEL_RETHROW;
    }
  }
  template <class _FwdIter>
  void _M_range_init(_FwdIter __first, _FwdIter __last, forward_iterator_tag) {
    // Counting first means one allocation of the exact size and no later move.
    const size_type __n = _S_check_init_len(size_type(std::distance(__first, __last)), _M_alloc());
    _Block __b(_M_alloc(), __n);
    // If an element's copy throws, the vector's own pointers are still empty and __b frees the
    // block.
    _Tp* __f = std::__uninitialized_copy_a(__first, __last, __b._M_raw(), _M_alloc());
    _M_adopt(__b, __f);
  }

  void _M_fill_assign(size_type __n, const _Tp& __val) {
    if (__n > capacity()) {
      // Built completely before the old elements go, so __val may refer to one of them and a
      // failure changes nothing. The old contents leave with __tmp.
      vector __tmp(__n, __val, _M_alloc());
      __tmp._M_impl._M_swap_data(_M_impl);
    } else if (__n > size()) {
      // Existing elements are assigned to, and the slots beyond them, being raw memory, are
      // constructed.
      std::fill(_M_start(), _M_finish(), __val);
      _M_set_finish(std::__uninitialized_fill_n_a(_M_finish(), __n - size(), __val, _M_alloc()));
    } else {
      // fill_n returns the end of what it wrote, which is where the surplus starts.
      _M_erase_at_end(std::fill_n(_M_start(), __n, __val));
    }
  }
  template <class _InIter>
  void _M_assign_range(_InIter __first, _InIter __last, input_iterator_tag) {
    _Tp* __cur = _M_start();
    // Reuses existing elements until the range or the elements run out. Then either the surplus is
    // erased or the rest of the range is appended.
    for (; __first != __last && __cur != _M_finish(); ++__cur, (void)++__first) *__cur = *__first;
    if (__first == __last)
      _M_erase_at_end(__cur);
    else
      _M_insert_range(end(), __first, __last, input_iterator_tag());
  }
  template <class _FwdIter>
  void _M_assign_range(_FwdIter __first, _FwdIter __last, forward_iterator_tag) {
    const size_type __len = size_type(std::distance(__first, __last));
    if (__len > capacity()) {
      _S_check_init_len(__len, _M_alloc());
      _Block __b(_M_alloc(), __len);
      _Tp* __f = std::__uninitialized_copy_a(__first, __last, __b._M_raw(), _M_alloc());
      // The old elements are destroyed only after all new ones exist, so a throwing copy leaves
      // the vector unchanged.
      std::__destroy_a(_M_start(), _M_finish(), _M_alloc());
      _M_adopt(__b, __f);
    } else if (size() >= __len) {
      _M_erase_at_end(std::copy(__first, __last, _M_start()));
    } else {
      _FwdIter __mid = __first;
      // Splits the range at the current size: for 5 values over 3 elements, the first 3 are
      // assigned and the last 2 constructed in raw memory.
      std::advance(__mid, size());
      std::copy(__first, __mid, _M_start());
      _M_set_finish(std::__uninitialized_copy_a(__mid, __last, _M_finish(), _M_alloc()));
    }
  }

  template <class _InIter>
  iterator _M_insert_range(const_iterator __position, _InIter __first, _InIter __last,
                           input_iterator_tag) {
    // One pass only: gather the elements first, then insert them as a
    // counted range.
    const difference_type __off = __position - cbegin();
    vector __tmp(__first, __last, _M_alloc());
    // The gathered elements belong to __tmp alone, so they can be moved out of it instead of
    // copied a second time.
    insert(begin() + __off, std::make_move_iterator(__tmp.begin()),
           std::make_move_iterator(__tmp.end()));
    return begin() + __off;
  }
  template <class _FwdIter>
  iterator _M_insert_range(const_iterator __position, _FwdIter __first, _FwdIter __last,
                           forward_iterator_tag) {
    // The const iterator points into this vector's own storage, which is not const, so the cast
    // may be written through.
    _Tp* __pos = const_cast<_Tp*>(__position.base());
    const difference_type __off = __pos - _M_start();
    const size_type __n = size_type(std::distance(__first, __last));
    if (__n == 0) return begin() + __off;
    // Counts the free slots. Past this test no allocation is needed, but the tail still has to
    // shift.
    if (size_type(_M_end_of_storage() - _M_finish()) >= __n) {
      const size_type __after = size_type(_M_finish() - __pos);
      _Tp* const __old_finish = _M_finish();
      // The tail is longer than the gap. With 6 elements, inserting 2 at position 2 constructs
      // elements 4 and 5 in raw slots 6 and 7, moves 2 and 3 up by assignment, then assigns the
      // new values to slots 2 and 3.
      if (__after > __n) {
        std::__uninitialized_move_a(__old_finish - __n, __old_finish, __old_finish, _M_alloc());
        // Raised as soon as the new slots hold elements, so that if a later assignment throws they
        // are still counted and get destroyed.
        _M_set_finish(_M_finish() + __n);
        std::move_backward(__pos, __old_finish - __n, __old_finish);
        std::copy(__first, __last, __pos);
      } else {
        // The new elements reach past the old finish. Inserting 3 before the last of 4 elements
        // constructs values 2 and 3 in slots 4 and 5, moves the old last element to slot 6, then
        // assigns value 1 to slot 3.
        _FwdIter __mid = __first;
        std::advance(__mid, __after);
        // The finish moves in two steps, one for each batch constructed, because the second batch
        // is placed at the new finish and a throw there must leave the first one counted.
        _M_set_finish(std::__uninitialized_copy_a(__mid, __last, __old_finish, _M_alloc()));
        _M_set_finish(std::__uninitialized_move_a(__pos, __old_finish, _M_finish(), _M_alloc()));
        std::copy(__first, __mid, __pos);
      }
    } else {
      _M_realloc_insert(
          __pos, __n,
          [&](_Tp* __dst) { std::__uninitialized_copy_a(__first, __last, __dst, _M_alloc()); },
          "vector::_M_range_insert");
    }
    return begin() + __off;
  }

  // Shrinks to __n, or grows to it with __build(__dst, __k), which
  // constructs __k elements at __dst and returns their end. Each resize
  // passes its own, so resize(n) never names a copy constructor.
  template <class _Build>
  void _M_resize(size_type __n, _Build __build) {
    const size_type __sz = size();
    // An equal size also ends here and destroys nothing.
    if (__n <= __sz) {
      _M_erase_at_end(_M_start() + __n);
      return;
    }
    // New elements in spare room leave the others in place. Otherwise _M_realloc_insert is used
    // with the end as position, so the old elements all form the prefix.
    const size_type __extra = __n - __sz;
    if (size_type(_M_end_of_storage() - _M_finish()) >= __extra)
      _M_set_finish(__build(_M_finish(), __extra));
    else
      _M_realloc_insert(
          _M_finish(), __extra, [&](_Tp* __dst) { __build(__dst, __extra); },
          "vector::_M_default_append");
  }

  void _M_move_assign(vector& __x, true_type) noexcept {
    // The elements are destroyed and their block freed while the old allocator is still in place;
    // then the allocator is replaced and the pointers are taken over.
    clear();
    _M_release();
    __alloc::__on_move_assign(_M_alloc(), __x._M_alloc(),
                              typename _Traits::propagate_on_container_move_assignment());
    _M_impl._M_take(__x._M_impl);
  }
  void _M_move_assign(vector& __x, false_type) {
    // Whether the allocators are equal is known only at run time here. If they are, the block can
    // simply change hands.
    if (_M_alloc() == __x._M_alloc()) {
      _M_move_assign(__x, true_type());
    } else {
      // This allocator could not free the other one's block, so the elements are moved one at a
      // time. That may allocate and throw, hence no noexcept on this form.
      assign(std::make_move_iterator(__x.begin()), std::make_move_iterator(__x.end()));
      __x.clear();
    }
  }

 public:
  vector() noexcept(is_nothrow_default_constructible<_Alloc>::value) : _M_impl() {}
  explicit vector(const _Alloc& __a) noexcept : _M_impl(_Tp_alloc(__a)) {}
  explicit vector(size_type __n, const _Alloc& __a = _Alloc()) : _M_impl(_Tp_alloc(__a)) {
    // Should an element's constructor throw, __b frees the block; the vector has not taken it over
    // yet.
    _Block __b(_M_alloc(), _S_check_init_len(__n, _M_alloc()));
    _Tp* __f = std::__uninitialized_value_n_a(__b._M_raw(), __n, _M_alloc());
    _M_adopt(__b, __f);
  }
  vector(size_type __n, const _Tp& __value, const _Alloc& __a = _Alloc())
      : _M_impl(_Tp_alloc(__a)) {
    _Block __b(_M_alloc(), _S_check_init_len(__n, _M_alloc()));
    _Tp* __f = std::__uninitialized_fill_n_a(__b._M_raw(), __n, __value, _M_alloc());
    _M_adopt(__b, __f);
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  vector(_InIter __first, _InIter __last, const _Alloc& __a = _Alloc()) : _M_impl(_Tp_alloc(__a)) {
    _M_range_init(__first, __last, std::__iterator_category(__first));
  }
  vector(const vector& __x)
      : _M_impl(_Traits::select_on_container_copy_construction(__x._M_alloc())) {
    _M_range_init(__x._M_start(), __x._M_finish(), forward_iterator_tag());
  }
  // No element is touched, so pointers and iterators to them stay valid and now belong to the new
  // vector. __x is left empty.
  vector(vector&& __x) noexcept : _M_impl(std::move(__x._M_alloc())) {
    _M_impl._M_take(__x._M_impl);
  }
  vector(const vector& __x, const _Alloc& __a) : _M_impl(_Tp_alloc(__a)) {
    _M_range_init(__x._M_start(), __x._M_finish(), forward_iterator_tag());
  }
  vector(vector&& __x, const _Alloc& __a) : _M_impl(_Tp_alloc(__a)) {
    if (_M_alloc() == __x._M_alloc()) {
      _M_impl._M_take(__x._M_impl);
    } else {
      // Unequal allocators rule out taking the block, so the elements are moved into one of this
      // vector's own and the leftovers in __x are cleared.
      _M_range_init(std::make_move_iterator(__x.begin()), std::make_move_iterator(__x.end()),
                    forward_iterator_tag());
      __x.clear();
    }
  }
  vector(initializer_list<_Tp> __l, const _Alloc& __a = _Alloc()) : _M_impl(_Tp_alloc(__a)) {
    _M_range_init(__l.begin(), __l.end(), forward_iterator_tag());
  }
  ~vector() {
    // The elements go first: _M_release frees memory and runs no destructors.
    std::__destroy_a(_M_start(), _M_finish(), _M_alloc());
    _M_release();
  }

  vector& operator=(const vector& __x) {
    if (this == std::addressof(__x)) return *this;
    if (typename _Traits::propagate_on_container_copy_assignment() &&
        _M_alloc() != __x._M_alloc()) {
      // The old elements go back to the old allocator before it is replaced.
      clear();
      _M_release();
    }
    __alloc::__on_copy_assign(_M_alloc(), __x._M_alloc(),
                              typename _Traits::propagate_on_container_copy_assignment());
    // Overwrites existing elements where the capacity suffices, so a copy that throws midway can
    // leave a mix of old and new values. When a larger block is needed, the old contents survive.
    _M_assign_range(__x._M_start(), __x._M_finish(), forward_iterator_tag());
    return *this;
  }
  vector& operator=(vector&& __x) noexcept(_Traits::propagate_on_container_move_assignment::value ||
                                           _Traits::is_always_equal::value) {
    // Without this test a self-move would clear the vector before taking its own emptied pointers.
    if (this != std::addressof(__x))
      _M_move_assign(__x, integral_constant < bool,
                     _Traits::propagate_on_container_move_assignment::value ||
                         _Traits::is_always_equal::value > ());
    return *this;
  }
  vector& operator=(initializer_list<_Tp> __l) {
    _M_assign_range(__l.begin(), __l.end(), forward_iterator_tag());
    return *this;
  }

  void assign(size_type __n, const _Tp& __val) { _M_fill_assign(__n, __val); }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  void assign(_InIter __first, _InIter __last) {
    _M_assign_range(__first, __last, std::__iterator_category(__first));
  }
  void assign(initializer_list<_Tp> __l) {
    _M_assign_range(__l.begin(), __l.end(), forward_iterator_tag());
  }

  allocator_type get_allocator() const noexcept { return allocator_type(_M_alloc()); }

  iterator begin() noexcept { return iterator(_M_start()); }
  const_iterator begin() const noexcept { return const_iterator(_M_start()); }
  iterator end() noexcept { return iterator(_M_finish()); }
  const_iterator end() const noexcept { return const_iterator(_M_finish()); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  size_type size() const noexcept { return size_type(_M_finish() - _M_start()); }
  size_type max_size() const noexcept { return _S_max_size(_M_alloc()); }
  void resize(size_type __n) {
    _M_resize(__n, [this](_Tp* __dst, size_type __k) {
      // Value-initializes the new elements, so an int added by resize(n) is 0.
      return std::__uninitialized_value_n_a(__dst, __k, _M_alloc());
    });
  }
  void resize(size_type __n, const _Tp& __val) {
    // __val is held by reference, which works even when it names an element here, because the new
    // elements are built before any old one moves.
    _M_resize(__n, [this, &__val](_Tp* __dst, size_type __k) {
      return std::__uninitialized_fill_n_a(__dst, __k, __val, _M_alloc());
    });
  }
  void shrink_to_fit() {
    // Nothing to gain when full. An empty vector with spare room goes on to a _Block of length 0
    // and ends up with no block at all.
    if (capacity() == size()) return;
    // Non-binding: a failure to get the smaller block keeps the old one.
    _TESSEL_TRY {
      _Block __b(_M_alloc(), size());
      _Tp* __f = _S_move_into(_M_start(), _M_finish(), __b._M_raw(), _M_alloc());
      std::__destroy_a(_M_start(), _M_finish(), _M_alloc());
      _M_adopt(__b, __f);
    }
    _TESSEL_CATCH(...) {}
  }
  size_type capacity() const noexcept { return size_type(_M_end_of_storage() - _M_start()); }
  _TESSEL_NODISCARD bool empty() const noexcept { return _M_start() == _M_finish(); }
  void reserve(size_type __n) {
    if (__n > max_size()) __throw_length_error("vector::reserve");
    // Never shrinks; a request the block already covers leaves iterators valid.
    if (capacity() >= __n) return;
    _Block __b(_M_alloc(), __n);
    // A throw here leaves the old elements in use and lets __b free the new block.
    _Tp* __f = _S_move_into(_M_start(), _M_finish(), __b._M_raw(), _M_alloc());
    std::__destroy_a(_M_start(), _M_finish(), _M_alloc());
    _M_adopt(__b, __f);
  }

  // No range check: __n must be below size().
  reference operator[](size_type __n) noexcept { return _M_start()[__n]; }
  const_reference operator[](size_type __n) const noexcept { return _M_start()[__n]; }
  reference at(size_type __n) {
    _M_range_check(__n);
    return _M_start()[__n];
  }
  const_reference at(size_type __n) const {
    _M_range_check(__n);
    return _M_start()[__n];
  }
  reference front() noexcept { return *_M_start(); }
  const_reference front() const noexcept { return *_M_start(); }
  // The vector must not be empty, or this reads in front of the block.
  reference back() noexcept { return _M_finish()[-1]; }
  const_reference back() const noexcept { return _M_finish()[-1]; }
  _Tp* data() noexcept { return _M_start(); }
  const _Tp* data() const noexcept { return _M_start(); }

  void push_back(const _Tp& __x) { emplace_back(__x); }
  void push_back(_Tp&& __x) { emplace_back(std::move(__x)); }
  template <class... _Args>
#if __cplusplus >= 201703L
  reference
#else
  void
#endif
  emplace_back(_Args&&... __args) {
    _Tp* const __end = _M_finish();
    // An empty vector without a block has both pointers null, so its first element takes the
    // growing path.
    if (__end != _M_end_of_storage()) {
      // The end is held, not read again: a construct that copies bytes
      // might, for all the compiler knows, write the vector itself.
      _Traits::construct(_M_alloc(), __end, std::forward<_Args>(__args)...);
      _M_set_finish(__end + 1);
    } else {
      // The old elements may have moved to another block by the time this returns, so iterators
      // and references taken earlier are invalid.
      const _Data __d = _M_realloc_append(_By_value<_Args...>(), std::forward<_Args>(__args)...);
      _M_impl._M_finish = __d._M_finish;
      _M_impl._M_end_of_storage = __d._M_end_of_storage;
    }
#if __cplusplus >= 201703L
    return back();
#endif
  }
  void pop_back() noexcept {
    // The finish is lowered first, and the slot it now points at is the one destroyed. The vector
    // must not be empty.
    _M_set_finish(_M_finish() - 1);
    _Traits::destroy(_M_alloc(), _M_finish());
  }

  template <class... _Args>
  iterator emplace(const_iterator __position, _Args&&... __args) {
    _Tp* __pos = const_cast<_Tp*>(__position.base());
    const difference_type __off = __pos - _M_start();
    // With no free slot the element is built straight into the new block. No temporary is needed,
    // since that happens before the old elements move.
    if (_M_finish() == _M_end_of_storage()) {
      _M_realloc_insert(
          __pos, 1,
          [&](_Tp* __dst) {
            _Traits::construct(_M_alloc(), __dst, std::forward<_Args>(__args)...);
          },
          "vector::_M_realloc_insert");
    } else if (__pos == _M_finish()) {
      // At the end nothing shifts, so the arguments can be used in place.
      _Traits::construct(_M_alloc(), _M_finish(), std::forward<_Args>(__args)...);
      _M_set_finish(_M_finish() + 1);
    } else {
      // Built aside first: an argument may refer to an element about to move.
      _Temporary __tmp(_M_alloc(), std::forward<_Args>(__args)...);
      // The slot at finish is raw memory, so the last element is move-constructed there; the
      // remaining shifts are assignments.
      _Traits::construct(_M_alloc(), _M_finish(), std::move(_M_finish()[-1]));
      _M_set_finish(_M_finish() + 1);
      // The finish already counts the new slot, hence the - 2 and - 1. Inserting at 1 of 4:
      // element 3 went to slot 4, elements 1 and 2 now move to slots 2 and 3, and slot 1 takes the
      // new value.
      std::move_backward(__pos, _M_finish() - 2, _M_finish() - 1);
      *__pos = std::move(__tmp._M_val());
    }
    return begin() + __off;
  }
  iterator insert(const_iterator __position, const _Tp& __x) { return emplace(__position, __x); }
  iterator insert(const_iterator __position, _Tp&& __x) {
    return emplace(__position, std::move(__x));
  }
  iterator insert(const_iterator __position, size_type __n, const _Tp& __x) {
    _Tp* __pos = const_cast<_Tp*>(__position.base());
    const difference_type __off = __pos - _M_start();
    if (__n == 0) return begin() + __off;
    if (size_type(_M_end_of_storage() - _M_finish()) >= __n) {
      // Copied aside because __x may be an element of this vector that the shifting below would
      // overwrite or move from.
      _Temporary __tmp(_M_alloc(), __x);
      const _Tp& __v = __tmp._M_val();
      _Tp* __old_finish = _M_finish();
      const size_type __after = size_type(__old_finish - __pos);
      // When the tail is longer than the gap, its last __n elements go to raw slots and the rest
      // move up by assignment. The finish is raised in between, so a later throw loses track of
      // nothing.
      if (__after > __n) {
        std::__uninitialized_move_a(__old_finish - __n, __old_finish, __old_finish, _M_alloc());
        _M_set_finish(_M_finish() + __n);
        std::move_backward(__pos, __old_finish - __n, __old_finish);
        std::fill(__pos, __pos + __n, __v);
      } else {
        // The gap reaches the old finish or past it. Inserting 3 copies before the last of 4
        // elements constructs 2 at slots 4 and 5, moves the old last element to slot 6 and assigns
        // the third copy to slot 3.
        _M_set_finish(std::__uninitialized_fill_n_a(__old_finish, __n - __after, __v, _M_alloc()));
        _M_set_finish(std::__uninitialized_move_a(__pos, __old_finish, _M_finish(), _M_alloc()));
        std::fill(__pos, __old_finish, __v);
      }
    } else {
      // Uses __x directly, as the copies are constructed before the old elements are moved away.
      _M_realloc_insert(
          __pos, __n,
          [&](_Tp* __dst) { std::__uninitialized_fill_n_a(__dst, __n, __x, _M_alloc()); },
          "vector::_M_fill_insert");
    }
    return begin() + __off;
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __position, _InIter __first, _InIter __last) {
    return _M_insert_range(__position, __first, __last, std::__iterator_category(__first));
  }
  iterator insert(const_iterator __position, initializer_list<_Tp> __l) {
    return _M_insert_range(__position, __l.begin(), __l.end(), forward_iterator_tag());
  }

  iterator erase(const_iterator __position) {
    _Tp* __pos = const_cast<_Tp*>(__position.base());
    // Moves the later elements down one slot, which leaves the last one moved from for pop_back to
    // destroy. __position must not be end().
    std::move(__pos + 1, _M_finish(), __pos);
    pop_back();
    return iterator(__pos);
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    _Tp* __f = const_cast<_Tp*>(__first.base());
    _Tp* __l = const_cast<_Tp*>(__last.base());
    // For an empty range the move would assign each tail element to itself, which many types do
    // not support. Otherwise move returns the new end, and what lies beyond it is destroyed.
    if (__f != __l) _M_erase_at_end(std::move(__l, _M_finish(), __f));
    return iterator(__f);
  }

  void swap(vector& __x) noexcept(_Traits::propagate_on_container_swap::value ||
                                  _Traits::is_always_equal::value) {
    // Exchanges pointers and touches no element, so iterators stay valid but belong to the other
    // vector. If the allocators are not swapped too, they must be equal.
    _M_impl._M_swap_data(__x._M_impl);
    __alloc::__on_swap(_M_alloc(), __x._M_alloc(), typename _Traits::propagate_on_container_swap());
  }
  void clear() noexcept { _M_erase_at_end(_M_start()); }

 private:
  void _M_range_check(size_type __n) const {
    // size() itself is out of range, so at() throws for any index on an empty vector.
    if (__n >= size())
      __throw_out_of_range_fmt(
          "vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)", __n, size());
  }

  // A value built through the allocator outside the vector's storage.
  struct _Temporary {
    _Tp_alloc& _M_a;
    // Raw, suitably aligned bytes, so that no element exists until the allocator constructs one in
    // them.
    alignas(_Tp) unsigned char _M_buf[sizeof(_Tp)];
    template <class... _Args>
    explicit _Temporary(_Tp_alloc& __a, _Args&&... __args) : _M_a(__a) {
      // If this throws, the destructor does not run, so an element that was never built is not
      // destroyed.
      _Traits::construct(_M_a, _M_ptr(), std::forward<_Args>(__args)...);
    }
    ~_Temporary() { _Traits::destroy(_M_a, _M_ptr()); }
    _Tp* _M_ptr() noexcept { return reinterpret_cast<_Tp*>(_M_buf); }
    _Tp& _M_val() noexcept { return *_M_ptr(); }
    _Temporary(const _Temporary&) = delete;
    _Temporary& operator=(const _Temporary&) = delete;
  };
};

#if __cplusplus >= 201703L
// The constraints keep calls such as vector(3, 5) off this guide: two ints would match the
// iterator parameters but are no iterators, and are meant as a count and a value.
template <class _InIter, class _Alloc = allocator<typename iterator_traits<_InIter>::value_type>,
          class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
vector(_InIter, _InIter, _Alloc = _Alloc())
    -> vector<typename iterator_traits<_InIter>::value_type, _Alloc>;
#endif

template <class _Tp, class _Alloc>
inline bool operator==(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  // The sizes are compared first because this form of equal takes no end for the second range and
  // would run past a shorter __y.
  return __x.size() == __y.size() && std::equal(__x.begin(), __x.end(), __y.begin());
}
template <class _Tp, class _Alloc>
inline bool operator!=(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  return !(__x == __y);
}
template <class _Tp, class _Alloc>
inline bool operator<(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  // The first differing element decides; if one vector is a prefix of the other, the shorter one
  // is less.
  return std::lexicographical_compare(__x.begin(), __x.end(), __y.begin(), __y.end());
}
template <class _Tp, class _Alloc>
inline bool operator>(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  // Derived from <, as are <= and >=, so the element type needs no operator but <.
  return __y < __x;
}
template <class _Tp, class _Alloc>
inline bool operator<=(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  return !(__y < __x);
}
template <class _Tp, class _Alloc>
inline bool operator>=(const vector<_Tp, _Alloc>& __x, const vector<_Tp, _Alloc>& __y) {
  return !(__x < __y);
}
// Lets an unqualified swap find the member, which exchanges pointers instead of moving whole
// vectors through a temporary.
template <class _Tp, class _Alloc>
inline void swap(vector<_Tp, _Alloc>& __x,
                 vector<_Tp, _Alloc>& __y) noexcept(noexcept(__x.swap(__y))) {
  __x.swap(__y);
}

_TESSEL_END_CONTAINERS
}  // namespace std

#endif
