// std::allocator over the global operator new and delete, and
// allocator_traits. The allocation members sit in a base class so that the
// library's instances of allocator<char> and allocator<wchar_t> export only
// their constructors and destructor.
#ifndef _TESSEL_ALLOCATOR_H
#define _TESSEL_ALLOCATOR_H

#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/move.h>
#include <__tessel/pointer_traits.h>
#include <cstddef>
#include <new>
#include <type_traits>

namespace __zarn_cxx {

// Supplies typed memory from the global operator new and delete, and gives code that holds an
// allocator one uniform way to use it even when that allocator declares very little. The stateless
// allocator inherits its allocation work from a base class. Calls made through allocator_traits
// first settle the types, where partial specializations guarded by void_t prefer the allocator's
// own member type over a derived default. Its functions then pass a true_type or false_type tag to
// a pair of overloads in __alloc, one forwarding to the allocator's member and one doing the
// default work. The same tags decide whether allocators travel when containers are assigned or
// swapped.
template <class _Tp>
class __new_allocator {
 public:
  typedef _Tp value_type;
  typedef std::size_t size_type;
  typedef std::ptrdiff_t difference_type;
#if __cplusplus <= 201703L
  typedef _Tp* pointer;
  typedef const _Tp* const_pointer;
  typedef _Tp& reference;
  typedef const _Tp& const_reference;

  // Goes through addressof because _Tp may overload the unary & operator.
  _Tp* address(_Tp& __x) const noexcept { return std::addressof(__x); }
  const _Tp* address(const _Tp& __x) const noexcept { return std::addressof(__x); }

  // The global placement new with a void* argument bypasses any operator new that _Up declares
  // itself. Under later standards this member is absent, and allocator_traits builds the object
  // through its false_type overload instead.
  template <class _Up, class... _Args>
  void construct(_Up* __p, _Args&&... __args) {
    ::new (static_cast<void*>(__p)) _Up(std::forward<_Args>(__args)...);
  }
  template <class _Up>
  void destroy(_Up* __p) {
    __p->~_Up();
  }
#endif

  // Bounded by the largest ptrdiff_t rather than the largest size_t, so that subtracting two
  // pointers into one block cannot overflow. With a 64-bit ptrdiff_t and 4-byte elements this
  // gives 9223372036854775807 / 4 = 2305843009213693951.
  size_type max_size() const noexcept { return __PTRDIFF_MAX__ / sizeof(_Tp); }

  _TESSEL_NODISCARD _Tp* allocate(size_type __n, const void* = nullptr) {
    // Must come before the multiplication, which could wrap. With a 64-bit size_t and 8-byte
    // elements, a count of 2^61 would give 2^64 bytes, which wraps to 0, and a tiny block would be
    // returned for a huge request.
    if (__n > max_size()) std::__throw_bad_alloc();
    // The empty tag object selects the overload at compile time. Where the default new alignment
    // is 16, a type declared alignas(64) yields true_type and an int yields false_type. A count of
    // zero still reaches operator new, which returns a non-null pointer.
    return static_cast<_Tp*>(_S_allocate(__n * sizeof(_Tp), _Over_aligned<_Tp>()));
  }
  // The unsized form: the block may have been allocated elsewhere with
  // another count (a copy-on-write representation is).
  void deallocate(_Tp* __p, size_type) noexcept { _S_deallocate(__p, _Over_aligned<_Tp>()); }

 private:
  // A type aligned beyond what the plain operator new guarantees takes
  // the aligned forms, and must be freed by the matching one. Asked only
  // where memory is allocated: the class itself serves an incomplete _Tp.
  template <class _Up>
  using _Over_aligned =
      std::integral_constant<bool, (alignof(_Up) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)>;
  static void* _S_allocate(std::size_t __bytes, std::false_type) { return ::operator new(__bytes); }
  static void* _S_allocate(std::size_t __bytes, std::true_type) {
    return ::operator new(__bytes, std::align_val_t(alignof(_Tp)));
  }
  // Takes the same tag as _S_allocate, computed from the same _Tp, so the form of delete matches
  // the form of new that produced the block.
  static void _S_deallocate(void* __p, std::false_type) noexcept { ::operator delete(__p); }
  static void _S_deallocate(void* __p, std::true_type) noexcept {
    ::operator delete(__p, std::align_val_t(alignof(_Tp)));
  }
};

}  // namespace __zarn_cxx

namespace std {

template <class _Tp>
class allocator;

// Void has no size and no reference type, so the general template could not be instantiated for
// it. This specialization carries types only and has no allocate, which is why __is_allocator
// answers false for it.
template <>
class allocator<void> {
 public:
  typedef void value_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
#if __cplusplus <= 201703L
  typedef void* pointer;
  typedef const void* const_pointer;
  template <class _Up>
  struct rebind {
    typedef allocator<_Up> other;
  };
#endif
  // Lets a container's move assignment take the allocator along with the source's block;
  // __on_move_assign then picks its assigning overload.
  typedef true_type propagate_on_container_move_assignment;
  typedef true_type is_always_equal;
};

template <class _Tp>
class allocator : public __zarn_cxx::__new_allocator<_Tp> {
 public:
  typedef _Tp value_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
#if __cplusplus <= 201703L
  typedef _Tp* pointer;
  typedef const _Tp* const_pointer;
  typedef _Tp& reference;
  typedef const _Tp& const_reference;
  // Read by __alloc::__rebind when it is present. After C++17 the member is gone and rebinding
  // falls back on __ptr::__replace_first.
  template <class _Up>
  struct rebind {
    typedef allocator<_Up> other;
  };
#endif
  typedef true_type propagate_on_container_move_assignment;
  // Any instance may free what another of the same type allocated, since both end in the same
  // global operator delete.
  typedef true_type is_always_equal;

  allocator() noexcept {}
  allocator(const allocator& __a) noexcept : __zarn_cxx::__new_allocator<_Tp>(__a) {}
  // Deliberately implicit, so an allocator for one type can initialise one for another, as
  // rebinding needs. There is no state to carry over, hence the unused parameter.
  template <class _Up>
  allocator(const allocator<_Up>&) noexcept {}
  allocator& operator=(const allocator&) = default;
  ~allocator() noexcept {}
};

// Compares across value types too, because a rebound allocator is still interchangeable with the
// one it came from.
template <class _T1, class _T2>
inline bool operator==(const allocator<_T1>&, const allocator<_T2>&) noexcept {
  return true;
}
template <class _T1, class _T2>
inline bool operator!=(const allocator<_T1>&, const allocator<_T2>&) noexcept {
  return false;
}

// allocator_traits: what an allocator does not say, from its value type
// and its pointer type.
namespace __alloc {
// The pattern for the traits below: the last parameter defaults to void, and the specialization
// matches only if the member type named inside void_t exists. Otherwise substitution fails quietly
// and the primary template supplies the default.
template <class _Tp, class = void>
struct __pointer {
  typedef typename _Tp::value_type* type;
};
template <class _Tp>
struct __pointer<_Tp, void_t<typename _Tp::pointer>> {
  typedef typename _Tp::pointer type;
};

// Rebinds the pointer type instead of adding const to it: from int* the result is const int*, not
// int* const, and a class-type pointer keeps its own kind.
template <class _Tp, class _Ptr, class = void>
struct __const_pointer {
  typedef typename pointer_traits<_Ptr>::template rebind<const typename _Tp::value_type> type;
};
template <class _Tp, class _Ptr>
struct __const_pointer<_Tp, _Ptr, void_t<typename _Tp::const_pointer>> {
  typedef typename _Tp::const_pointer type;
};
template <class _Tp, class _Ptr, class = void>
struct __void_pointer {
  typedef typename pointer_traits<_Ptr>::template rebind<void> type;
};
template <class _Tp, class _Ptr>
struct __void_pointer<_Tp, _Ptr, void_t<typename _Tp::void_pointer>> {
  typedef typename _Tp::void_pointer type;
};
template <class _Tp, class _Ptr, class = void>
struct __const_void_pointer {
  typedef typename pointer_traits<_Ptr>::template rebind<const void> type;
};
template <class _Tp, class _Ptr>
struct __const_void_pointer<_Tp, _Ptr, void_t<typename _Tp::const_void_pointer>> {
  typedef typename _Tp::const_void_pointer type;
};
template <class _Tp, class _Ptr, class = void>
struct __difference {
  typedef typename pointer_traits<_Ptr>::difference_type type;
};
template <class _Tp, class _Ptr>
struct __difference<_Tp, _Ptr, void_t<typename _Tp::difference_type>> {
  typedef typename _Tp::difference_type type;
};
// Derived from the difference type already chosen, so the two have the same width: a difference
// type of long gives unsigned long.
template <class _Tp, class _Diff, class = void>
struct __size {
  typedef make_unsigned_t<_Diff> type;
};
template <class _Tp, class _Diff>
struct __size<_Tp, _Diff, void_t<typename _Tp::size_type>> {
  typedef typename _Tp::size_type type;
};
// Without the member the answer is false, so a container keeps its own allocator on copy
// assignment. The allocator class above takes this default, as it declares only the
// move-assignment trait.
template <class _Tp, class = void>
struct __pocca {
  typedef false_type type;
};
template <class _Tp>
struct __pocca<_Tp, void_t<typename _Tp::propagate_on_container_copy_assignment>> {
  typedef typename _Tp::propagate_on_container_copy_assignment type;
};
template <class _Tp, class = void>
struct __pocma {
  typedef false_type type;
};
template <class _Tp>
struct __pocma<_Tp, void_t<typename _Tp::propagate_on_container_move_assignment>> {
  typedef typename _Tp::propagate_on_container_move_assignment type;
};
template <class _Tp, class = void>
struct __pocs {
  typedef false_type type;
};
template <class _Tp>
struct __pocs<_Tp, void_t<typename _Tp::propagate_on_container_swap>> {
  typedef typename _Tp::propagate_on_container_swap type;
};
// An empty class has no data in which two instances could differ, so emptiness stands in for a
// missing is_always_equal. An allocator that holds a pointer gets false.
template <class _Tp, class = void>
struct __always_equal {
  typedef typename is_empty<_Tp>::type type;
};
template <class _Tp>
struct __always_equal<_Tp, void_t<typename _Tp::is_always_equal>> {
  typedef typename _Tp::is_always_equal type;
};

template <class _Tp, class _Up, class = void>
struct __rebind : __ptr::__replace_first<_Tp, _Up> {};
template <class _Tp, class _Up>
struct __rebind<_Tp, _Up, void_t<typename _Tp::template rebind<_Up>::other>> {
  typedef typename _Tp::template rebind<_Up>::other type;
};

// The call sits inside decltype and is never executed; only whether it compiles matters. The
// allocator is tested as a non-const lvalue, just as allocator_traits passes it.
template <class _Alloc, class _Size, class _Hint, class = void>
struct __has_hint_allocate : false_type {};
template <class _Alloc, class _Size, class _Hint>
struct __has_hint_allocate<
    _Alloc, _Size, _Hint,
    void_t<decltype(declval<_Alloc&>().allocate(declval<_Size>(), declval<_Hint>()))>> : true_type {
};
template <class _Alloc, class = void>
struct __has_max_size : false_type {};
// Tested on a const allocator because allocator_traits::max_size receives one. A max_size that is
// not const counts as absent.
template <class _Alloc>
struct __has_max_size<_Alloc, void_t<decltype(declval<const _Alloc&>().max_size())>> : true_type {};
template <class _Alloc, class = void>
struct __has_soccc : false_type {};
template <class _Alloc>
struct __has_soccc<
    _Alloc, void_t<decltype(declval<const _Alloc&>().select_on_container_copy_construction())>>
    : true_type {};
// The void slot comes first here, unlike in the other traits, because nothing can be given after
// the argument pack. A default would not help in that position, so the user of this trait writes
// void explicitly.
template <class _Void, class _Alloc, class _Tp, class... _Args>
struct __has_construct : false_type {};
template <class _Alloc, class _Tp, class... _Args>
struct __has_construct<
    void_t<decltype(declval<_Alloc&>().construct(declval<_Tp*>(), declval<_Args>()...))>, _Alloc,
    _Tp, _Args...> : true_type {};
template <class _Alloc, class _Tp, class = void>
struct __has_destroy : false_type {};
template <class _Alloc, class _Tp>
struct __has_destroy<_Alloc, _Tp, void_t<decltype(declval<_Alloc&>().destroy(declval<_Tp*>()))>>
    : true_type {};

// What allocator_traits does with or without the allocator's member, chosen
// by the __has_* trait (a true_type or false_type): no if constexpr, which
// C++11 and C++14 lack.
template <class _Ptr, class _Alloc, class _Size, class _Hint>
_Ptr __allocate(true_type, _Alloc& __a, _Size __n, _Hint __hint) {
  return __a.allocate(__n, __hint);
}
// The hint is only advice, so it is dropped when the allocator has no overload taking it.
template <class _Ptr, class _Alloc, class _Size, class _Hint>
_Ptr __allocate(false_type, _Alloc& __a, _Size __n, _Hint) {
  return __a.allocate(__n);
}
template <class _Alloc, class _Tp, class... _Args>
void __construct(true_type, _Alloc& __a, _Tp* __p, _Args&&... __args) {
  __a.construct(__p, std::forward<_Args>(__args)...);
}
template <class _Alloc, class _Tp, class... _Args>
void __construct(false_type, _Alloc&, _Tp* __p, _Args&&... __args) {
  ::new (static_cast<void*>(__p)) _Tp(std::forward<_Args>(__args)...);
}
template <class _Alloc, class _Tp>
void __destroy(true_type, _Alloc& __a, _Tp* __p) {
  __a.destroy(__p);
}
template <class _Alloc, class _Tp>
void __destroy(false_type, _Alloc&, _Tp* __p) {
  __p->~_Tp();
}
template <class _Size, class _Value, class _Alloc>
_Size __max_size(true_type, const _Alloc& __a) noexcept {
  return __a.max_size();
}
template <class _Size, class _Value, class _Alloc>
_Size __max_size(false_type, const _Alloc&) noexcept {
  // Converting -1 to the unsigned _Size gives its largest value. With 64 bits and 4-byte values
  // the result is 18446744073709551615 / 4 = 4611686018427387903, rounded down.
  return _Size(-1) / sizeof(_Value);
}
template <class _Alloc>
_Alloc __soccc(true_type, const _Alloc& __a) {
  return __a.select_on_container_copy_construction();
}
template <class _Alloc>
_Alloc __soccc(false_type, const _Alloc& __a) {
  return __a;
}

// What a container's assignment and swap do with the allocators, chosen by
// the propagate_on_container_* trait.
template <class _Alloc>
void __on_copy_assign(_Alloc& __to, const _Alloc& __from, true_type) {
  __to = __from;
}
// Leaves the target its own allocator, which it still needs to free the blocks obtained from it.
// Being a separate overload, it also spares an allocator that cannot be assigned, since the
// assigning body is then not instantiated.
template <class _Alloc>
void __on_copy_assign(_Alloc&, const _Alloc&, false_type) {}
// An exception from the allocator's move assignment would end the program here, because of the
// noexcept.
template <class _Alloc>
void __on_move_assign(_Alloc& __to, _Alloc& __from, true_type) noexcept {
  __to = std::move(__from);
}
template <class _Alloc>
void __on_move_assign(_Alloc&, _Alloc&, false_type) noexcept {}
template <class _Alloc>
void __on_swap(_Alloc& __a, _Alloc& __b, true_type) noexcept {
  _Alloc __tmp = std::move(__a);
  __a = std::move(__b);
  __b = std::move(__tmp);
}
// Each container keeps its allocator, so exchanging their blocks is valid only if the two
// allocators compare equal; nothing here checks that.
template <class _Alloc>
void __on_swap(_Alloc&, _Alloc&, false_type) noexcept {}

// A container's allocator, an empty base where it has no state, beside the
// container's own words (_Data, value-initialised), which swap as a whole.
template <class _Alloc, class _Data>
struct __with_data : _Alloc, _Data {
  // The exception promise looks at the allocator alone, so _Data is expected to be built without
  // throwing. Writing _Data() zeroes plain members that would otherwise start indeterminate.
  __with_data() noexcept(is_nothrow_default_constructible<_Alloc>::value) : _Alloc(), _Data() {}
  explicit __with_data(const _Alloc& __a) noexcept : _Alloc(__a), _Data() {}
  explicit __with_data(_Alloc&& __a) noexcept : _Alloc(std::move(__a)), _Data() {}
  // Exchanges only the _Data part, since the casts limit each assignment to that base. The
  // allocator part is untouched and is left to __on_swap. The words are copied, not moved, so
  // _Data should be cheap to copy.
  void _M_swap_data(__with_data& __x) noexcept {
    const _Data __t = static_cast<_Data&>(*this);
    static_cast<_Data&>(*this) = static_cast<_Data&>(__x);
    static_cast<_Data&>(__x) = __t;
  }
};
}  // namespace __alloc

template <class _Alloc>
struct allocator_traits {
  typedef _Alloc allocator_type;
  typedef typename _Alloc::value_type value_type;
  // Settled first because the other pointer types and the difference type are derived from it;
  // size_type in turn needs difference_type.
  typedef typename __alloc::__pointer<_Alloc>::type pointer;
  typedef typename __alloc::__const_pointer<_Alloc, pointer>::type const_pointer;
  typedef typename __alloc::__void_pointer<_Alloc, pointer>::type void_pointer;
  typedef typename __alloc::__const_void_pointer<_Alloc, pointer>::type const_void_pointer;
  typedef typename __alloc::__difference<_Alloc, pointer>::type difference_type;
  typedef typename __alloc::__size<_Alloc, difference_type>::type size_type;
  typedef typename __alloc::__pocca<_Alloc>::type propagate_on_container_copy_assignment;
  typedef typename __alloc::__pocma<_Alloc>::type propagate_on_container_move_assignment;
  typedef typename __alloc::__pocs<_Alloc>::type propagate_on_container_swap;
  typedef typename __alloc::__always_equal<_Alloc>::type is_always_equal;

  template <class _Tp>
  using rebind_alloc = typename __alloc::__rebind<_Alloc, _Tp>::type;
  template <class _Tp>
  using rebind_traits = allocator_traits<rebind_alloc<_Tp>>;

  _TESSEL_NODISCARD static pointer allocate(_Alloc& __a, size_type __n) {
    return __a.allocate(__n);
  }
  _TESSEL_NODISCARD static pointer allocate(_Alloc& __a, size_type __n, const_void_pointer __hint) {
    // The pointer type is given explicitly because it appears only in the helper's return type and
    // cannot be deduced.
    return __alloc::__allocate<pointer>(
        __alloc::__has_hint_allocate<_Alloc, size_type, const_void_pointer>(), __a, __n, __hint);
  }
  // The count must be the one passed to allocate for this block, as an allocator may rely on it
  // even though std::allocator ignores it.
  static void deallocate(_Alloc& __a, pointer __p, size_type __n) { __a.deallocate(__p, __n); }

  template <class _Tp, class... _Args>
  static void construct(_Alloc& __a, _Tp* __p, _Args&&... __args) {
    // The first argument, void, fills the slot that the specialization of __has_construct matches
    // against. The arguments keep their value categories, so the test sees the same call that is
    // then made.
    __alloc::__construct(__alloc::__has_construct<void, _Alloc, _Tp, _Args...>(), __a, __p,
                         std::forward<_Args>(__args)...);
  }
  template <class _Tp>
  static void destroy(_Alloc& __a, _Tp* __p) {
    __alloc::__destroy(__alloc::__has_destroy<_Alloc, _Tp>(), __a, __p);
  }
  static size_type max_size(const _Alloc& __a) noexcept {
    return __alloc::__max_size<size_type, value_type>(__alloc::__has_max_size<_Alloc>(), __a);
  }
  static _Alloc select_on_container_copy_construction(const _Alloc& __a) {
    return __alloc::__soccc(__alloc::__has_soccc<_Alloc>(), __a);
  }
};

// Whether a type can stand as an allocator where a deduction guide or an
// overload takes one: it has a value type and can allocate.
template <class _Alloc, class = void>
struct __is_allocator : false_type {};
// Both conditions must hold. An int fails for want of a value_type, and a vector<int> has one but
// no allocate, while allocator<int> passes.
template <class _Alloc>
struct __is_allocator<
    _Alloc, void_t<typename _Alloc::value_type, decltype(declval<_Alloc&>().allocate(size_t()))>>
    : true_type {};

// The size type of _Alloc rebound to _Tp, and no member at all where _Alloc
// is no allocator: the deduction guide of a constructor that takes one
// then drops out instead of instantiating its class with a non-allocator.
template <class _Tp, class _Alloc, class = void>
struct __rebound_size {};
// For _Tp = char and allocator<int>, the allocator is rebound to allocator<char> and the result is
// its size_type, size_t.
template <class _Tp, class _Alloc>
struct __rebound_size<_Tp, _Alloc, typename enable_if<__is_allocator<_Alloc>::value>::type> {
  typedef typename allocator_traits<
      typename allocator_traits<_Alloc>::template rebind_alloc<_Tp>>::size_type type;
};
template <class _Tp, class _Alloc>
using __rebound_size_t = typename __rebound_size<_Tp, _Alloc>::type;

// The library's instances.
extern template class allocator<char>;
// Stops other translation units from instantiating the class's members implicitly, so the library
// has to contain the matching explicit instantiation definitions.
extern template class allocator<wchar_t>;

}  // namespace std

// Feature-test macros: what this header provides, at C++17's values.
#if __cplusplus >= 201703L
#define __cpp_lib_allocator_traits_is_always_equal 201411L
#endif

#endif
