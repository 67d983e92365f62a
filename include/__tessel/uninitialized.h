// Algorithms on raw memory: the standard uninitialized_* and destroy
// families, the temporary buffer, and the allocator-aware forms the
// containers build with. Each constructs front to back and, when a
// construction throws, destroys what it built before passing the exception
// on, so a failed call leaves no object behind.
#ifndef _TESSEL_UNINITIALIZED_H
#define _TESSEL_UNINITIALIZED_H

#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/move_iterator.h>
#include <__tessel/pair.h>
#include <cstddef>
#include <new>
#include <type_traits>

namespace std {

template <class _Tp>
_TESSEL_CONSTEXPR20 void destroy_at(_Tp* __p) {
  // Ends the object's lifetime only; the storage stays allocated, and releasing or reusing it is
  // the caller's business.
  __p->~_Tp();
}
// Destroys front to back and does nothing for an empty range. The address is taken with addressof
// because the element type may overload unary &.
template <class _FwdIter>
_TESSEL_CONSTEXPR20 void destroy(_FwdIter __first, _FwdIter __last) {
  for (; __first != __last; ++__first) std::destroy_at(std::addressof(*__first));
}
// Returns the iterator just past the last destroyed element, or __first itself when the count is
// zero, so a caller holding only a count can go on from there.
template <class _FwdIter, class _Size>
_TESSEL_CONSTEXPR20 _FwdIter destroy_n(_FwdIter __first, _Size __count) {
  // The cast to void keeps an element iterator's overloaded comma operator from being chosen.
  for (auto __n = std::__to_count(__count); __n > 0; (void)++__first, --__n)
    std::destroy_at(std::addressof(*__first));
  return __first;
}

namespace __uninit {
// Goes through const volatile void* and then strips the qualifiers, so placement new also accepts
// slots of const or volatile type. Together with ::new, a plain void* selects the global placement
// form and not an operator new that the element class declares.
template <class _FwdIter>
void* __voidify(_FwdIter __i) {
  return const_cast<void*>(static_cast<const volatile void*>(std::addressof(*__i)));
}
// The type built is taken from the destination iterator, not the source: copying a range of int
// into storage for long constructs longs.
template <class _FwdIter>
using __value = typename iterator_traits<_FwdIter>::value_type;
}  // namespace __uninit

// The destination must be raw storage, since nothing is destroyed or assigned there first. Returns
// the end of the constructed range.
template <class _InIter, class _FwdIter>
_FwdIter uninitialized_copy(_InIter __first, _InIter __last, _FwdIter __result) {
  // Declared outside the try block so that the handler can still see how far construction got.
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (; __first != __last; ++__first, (void)++__cur)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(*__first);
    return __cur;
  }
  _TESSEL_CATCH(...) {
    // __cur moves on only after a construction succeeds, so a throwing constructor leaves it at
    // the failed slot. If the third of five elements throws, __cur is at index 2 and slots 0 and 1
    // are destroyed.
    std::destroy(__result, __cur);
    _TESSEL_RETHROW;
  }
}
// Needs no source end, which suits single-pass iterators. The source must supply at least __count
// elements.
template <class _InIter, class _Size, class _FwdIter>
_FwdIter uninitialized_copy_n(_InIter __first, _Size __count, _FwdIter __result) {
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (auto __n = std::__to_count(__count); __n > 0; ++__first, (void)++__cur, --__n)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(*__first);
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__result, __cur);
    _TESSEL_RETHROW;
  }
}
template <class _FwdIter, class _Tp>
void uninitialized_fill(_FwdIter __first, _FwdIter __last, const _Tp& __x) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (; __cur != __last; ++__cur)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(__x);
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}
// Unlike uninitialized_fill, it returns the end of the filled range, because the caller passed no
// end iterator.
template <class _FwdIter, class _Size, class _Tp>
_FwdIter uninitialized_fill_n(_FwdIter __first, _Size __count, const _Tp& __x) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (auto __n = std::__to_count(__count); __n > 0; ++__cur, (void)--__n)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(__x);
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}
// A failure destroys the new objects but does not move values back, so source elements already
// processed stay moved from.
template <class _InIter, class _FwdIter>
_FwdIter uninitialized_move(_InIter __first, _InIter __last, _FwdIter __result) {
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (; __first != __last; ++__first, (void)++__cur)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(std::move(*__first));
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__result, __cur);
    _TESSEL_RETHROW;
  }
}
// Returns both advanced iterators: with only a count given, the caller could not otherwise learn
// where a single-pass source stopped.
template <class _InIter, class _Size, class _FwdIter>
pair<_InIter, _FwdIter> uninitialized_move_n(_InIter __first, _Size __count, _FwdIter __result) {
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (auto __n = std::__to_count(__count); __n > 0; ++__first, (void)++__cur, --__n)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>(std::move(*__first));
    return pair<_InIter, _FwdIter>(__first, __cur);
  }
  _TESSEL_CATCH(...) {
    std::destroy(__result, __cur);
    _TESSEL_RETHROW;
  }
}
// There are no parentheses after the type, so this is default-initialization: class types run
// their default constructor, while an int is left with an indeterminate value that must be written
// before it is read.
template <class _FwdIter>
void uninitialized_default_construct(_FwdIter __first, _FwdIter __last) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (; __cur != __last; ++__cur) ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}
template <class _FwdIter, class _Size>
_FwdIter uninitialized_default_construct_n(_FwdIter __first, _Size __count) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (auto __n = std::__to_count(__count); __n > 0; ++__cur, (void)--__n)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>;
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}
// The empty parentheses ask for value-initialization, so an int becomes 0, where
// uninitialized_default_construct would leave it unset.
template <class _FwdIter>
void uninitialized_value_construct(_FwdIter __first, _FwdIter __last) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (; __cur != __last; ++__cur)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>();
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}
template <class _FwdIter, class _Size>
_FwdIter uninitialized_value_construct_n(_FwdIter __first, _Size __count) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (auto __n = std::__to_count(__count); __n > 0; ++__cur, (void)--__n)
      ::new (__uninit::__voidify(__cur)) __uninit::__value<_FwdIter>();
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::destroy(__first, __cur);
    _TESSEL_RETHROW;
  }
}

// Storage for up to __n objects, or less when memory is short (down to
// none); never throws.
template <class _Tp>
pair<_Tp*, ptrdiff_t> __get_temporary_buffer(ptrdiff_t __n) noexcept {
  // Caps the count so that the byte size cannot overflow. With a 64-bit ptrdiff_t and a 16-byte
  // type the cap is 576460752303423487 elements.
  const ptrdiff_t __max = __PTRDIFF_MAX__ / ptrdiff_t(sizeof(_Tp));
  if (__n > __max) __n = __max;
  // A zero or negative request skips the loop and returns a null pointer with count 0.
  while (__n > 0) {
    void* __p;
    // Plain operator new guarantees only the default alignment, so stricter types use the aligned
    // overload. The nothrow forms report failure as null, which the loop depends on.
    if (alignof(_Tp) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      __p = ::operator new(size_t(__n) * sizeof(_Tp), align_val_t(alignof(_Tp)), nothrow);
    else
      __p = ::operator new(size_t(__n) * sizeof(_Tp), nothrow);
    // The second member is the count really obtained, which may be below the request, so callers
    // must work from it.
    if (__p) return pair<_Tp*, ptrdiff_t>(static_cast<_Tp*>(__p), __n);
    // Retries with half the size: a request for 100 goes on to 50, 25, 12, 6, 3 and 1 before
    // giving up.
    __n /= 2;
  }
  return pair<_Tp*, ptrdiff_t>(nullptr, 0);
}
template <class _Tp>
void __return_temporary_buffer(_Tp* __p) noexcept {
  // This test must match the one in __get_temporary_buffer, since memory from the aligned operator
  // new has to go back through the aligned delete. It follows that _Tp must be the type the buffer
  // was requested with.
  if (alignof(_Tp) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    ::operator delete(__p, align_val_t(alignof(_Tp)));
  else
    ::operator delete(__p);
}
#if __cplusplus <= 201703L
template <class _Tp>
pair<_Tp*, ptrdiff_t> get_temporary_buffer(ptrdiff_t __n) noexcept {
  return std::__get_temporary_buffer<_Tp>(__n);
}
template <class _Tp>
void return_temporary_buffer(_Tp* __p) {
  std::__return_temporary_buffer(__p);
}
#endif

// A temporary buffer owned for one algorithm call; its storage is raw.
template <class _Tp>
struct __temp_buffer {
  _Tp* _M_buf;
  // Capacity in elements, not bytes; it is 0 exactly when _M_buf is null.
  ptrdiff_t _M_cap;
  // Does not report failure by throwing, so the user must read _M_cap and cope with a smaller or
  // empty buffer.
  explicit __temp_buffer(ptrdiff_t __want) noexcept {
    pair<_Tp*, ptrdiff_t> __p = std::__get_temporary_buffer<_Tp>(__want);
    _M_buf = __p.first;
    _M_cap = __p.second;
  }
  ~__temp_buffer() {
    // Frees the memory without running destructors; whatever the algorithm built here it must have
    // destroyed already.
    if (_M_buf) std::__return_temporary_buffer(_M_buf);
  }
  // A copy would hold the same pointer and free it a second time.
  __temp_buffer(const __temp_buffer&) = delete;
  __temp_buffer& operator=(const __temp_buffer&) = delete;
};

// The containers' forms: elements are built and destroyed through the
// allocator's traits, at the addresses the iterators name.
template <class _FwdIter, class _Alloc>
void __destroy_a(_FwdIter __first, _FwdIter __last, _Alloc& __a) noexcept {
  // The enclosing function is noexcept, so an exception escaping from a destroy call ends the
  // program.
  for (; __first != __last; ++__first)
    allocator_traits<_Alloc>::destroy(__a, std::addressof(*__first));
}

// Cleanup uses the same allocator as construction, so an allocator with its own construct and
// destroy sees them in matching pairs.
template <class _InIter, class _FwdIter, class _Alloc>
_FwdIter __uninitialized_copy_a(_InIter __first, _InIter __last, _FwdIter __result, _Alloc& __a) {
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (; __first != __last; ++__first, (void)++__cur)
      allocator_traits<_Alloc>::construct(__a, std::addressof(*__cur), *__first);
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::__destroy_a(__result, __cur, __a);
    _TESSEL_RETHROW;
  }
}
// Moves when the move cannot throw or no copy exists, else copies: the
// source survives a failure intact.
template <class _InIter, class _FwdIter, class _Alloc>
_FwdIter __uninitialized_move_if_noexcept_a(_InIter __first, _InIter __last, _FwdIter __result,
                                            _Alloc& __a) {
  // An element type with a throwing move and no copy is still moved, and in that case sources
  // before the failure stay moved from.
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (; __first != __last; ++__first, (void)++__cur)
      allocator_traits<_Alloc>::construct(__a, std::addressof(*__cur),
                                          std::move_if_noexcept(*__first));
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::__destroy_a(__result, __cur, __a);
    _TESSEL_RETHROW;
  }
}
// Moves unconditionally, even if the move constructor may throw, so a failure can leave the source
// partly moved from.
template <class _InIter, class _FwdIter, class _Alloc>
_FwdIter __uninitialized_move_a(_InIter __first, _InIter __last, _FwdIter __result, _Alloc& __a) {
  _FwdIter __cur = __result;
  _TESSEL_TRY {
    for (; __first != __last; ++__first, (void)++__cur)
      allocator_traits<_Alloc>::construct(__a, std::addressof(*__cur), std::move(*__first));
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::__destroy_a(__result, __cur, __a);
    _TESSEL_RETHROW;
  }
}
// Counts __n down directly, so a zero count builds nothing and returns __first.
template <class _FwdIter, class _Size, class _Up, class _Alloc>
_FwdIter __uninitialized_fill_n_a(_FwdIter __first, _Size __n, const _Up& __x, _Alloc& __a) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (; __n > 0; ++__cur, (void)--__n)
      allocator_traits<_Alloc>::construct(__a, std::addressof(*__cur), __x);
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::__destroy_a(__first, __cur, __a);
    _TESSEL_RETHROW;
  }
}
// Passes no constructor arguments; allocator_traits then value-initializes the element unless the
// allocator supplies its own construct.
template <class _FwdIter, class _Size, class _Alloc>
_FwdIter __uninitialized_value_n_a(_FwdIter __first, _Size __n, _Alloc& __a) {
  _FwdIter __cur = __first;
  _TESSEL_TRY {
    for (; __n > 0; ++__cur, (void)--__n)
      allocator_traits<_Alloc>::construct(__a, std::addressof(*__cur));
    return __cur;
  }
  _TESSEL_CATCH(...) {
    std::__destroy_a(__first, __cur, __a);
    _TESSEL_RETHROW;
  }
}

}  // namespace std

#endif
