// The resource interface, the process-wide resource functions and the
// allocator over a resource: what the pmr aliases of the strings and
// containers need complete.
#ifndef _TESSEL_POLYMORPHIC_ALLOCATOR_H
#define _TESSEL_POLYMORPHIC_ALLOCATOR_H

#include <__tessel/config.h>
#include <__tessel/memory_resource_fwd.h>
#include <__tessel/move.h>
#include <__tessel/pair.h>
#include <__tessel/uses_allocator.h>
#include <cstddef>
#include <cxxabi.h>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace std {
namespace pmr {

// The public calls are plain functions that forward to private virtual ones, so a derived resource
// overrides the do_ functions and callers keep one fixed interface.
class memory_resource {
  // The alignment used when a caller names none; it suits every scalar type.
  static constexpr size_t _S_max_align = alignof(max_align_t);

 public:
  memory_resource() = default;
  memory_resource(const memory_resource&) = default;
  // Defined out of line, which under the Itanium C++ ABI makes it the key function that decides
  // where the vtable is emitted.
  virtual ~memory_resource();
  memory_resource& operator=(const memory_resource&) = default;

  // The default alignment sits on this non-virtual function, so it cannot differ between a base
  // and an override as a default on a virtual function could.
  _TESSEL_NODISCARD void* allocate(size_t __bytes, size_t __alignment = _S_max_align) {
    return do_allocate(__bytes, __alignment);
  }
  // The size and alignment must be those given to allocate, since a resource may rely on them to
  // find where the block belongs.
  void deallocate(void* __p, size_t __bytes, size_t __alignment = _S_max_align) {
    do_deallocate(__p, __bytes, __alignment);
  }
  bool is_equal(const memory_resource& __other) const noexcept { return do_is_equal(__other); }

 private:
  virtual void* do_allocate(size_t __bytes, size_t __alignment) = 0;
  virtual void do_deallocate(void* __p, size_t __bytes, size_t __alignment) = 0;
  virtual bool do_is_equal(const memory_resource& __other) const noexcept = 0;
};

inline bool operator==(const memory_resource& __a, const memory_resource& __b) noexcept {
  // The address test settles the common case without a virtual call. For distinct objects the left
  // operand's do_is_equal decides; equal resources can free each other's memory.
  return &__a == &__b || __a.is_equal(__b);
}
#if __cplusplus <= 201703L
inline bool operator!=(const memory_resource& __a, const memory_resource& __b) noexcept {
  return !(__a == __b);
}
#endif

memory_resource* new_delete_resource() noexcept;
memory_resource* null_memory_resource() noexcept;
// Returns the resource that was the default before. Allocators already built keep the resource
// they read at construction.
memory_resource* set_default_resource(memory_resource* __r) noexcept;
memory_resource* get_default_resource() noexcept;

#if __cplusplus > 201703L
// The default argument is given on this declaration because the definition below may not repeat
// it; polymorphic_allocator<> then means an allocator of byte.
template <class _Tp = byte>
class polymorphic_allocator;
#endif

// Holds one pointer to a resource it does not own. Copies and rebound copies share that resource,
// which must outlive them all and the memory taken from it.
template <class _Tp>
class polymorphic_allocator {
  // Classifies how _Up takes an allocator, as the integral constant 0, 1 or 2 that selects an
  // _M_construct overload.
  template <class _Up, class... _Args>
  using __uses_kind = __ua::__kind<_Up, const polymorphic_allocator&, _Args...>;

 public:
  typedef _Tp value_type;

  // The default is read once, here; a later set_default_resource does not affect this allocator.
  polymorphic_allocator() noexcept : _M_resource(get_default_resource()) {}
  // A null resource is the caller's error; it would fail at first use.
  polymorphic_allocator(memory_resource* __r) noexcept : _M_resource(__r) {}
  polymorphic_allocator(const polymorphic_allocator&) = default;
  // Converts between value types, as when a container rebinds to its node type. It goes through
  // resource() because another specialisation's members are private.
  template <class _Up>
  polymorphic_allocator(const polymorphic_allocator<_Up>& __other) noexcept
      : _M_resource(__other.resource()) {}
  // An allocator keeps its resource for life, so assigning a container cannot redirect memory it
  // already holds to another resource.
  polymorphic_allocator& operator=(const polymorphic_allocator&) = delete;

  _TESSEL_NODISCARD _Tp* allocate(size_t __n) {
    // Without this test the product could wrap and yield a block far too small: for an 8-byte type
    // and a 64-bit size_t, __n = 2^61 would ask for 0 bytes.
    if (__n > size_t(-1) / sizeof(_Tp)) _S_too_long();
    return static_cast<_Tp*>(_M_resource->allocate(__n * sizeof(_Tp), alignof(_Tp)));
  }
  // __n must be the count given to allocate. That count passed the overflow test there, so the
  // product is not tested again.
  void deallocate(_Tp* __p, size_t __n) {
    _M_resource->deallocate(__p, __n * sizeof(_Tp), alignof(_Tp));
  }

#if __cplusplus > 201703L
  _TESSEL_NODISCARD void* allocate_bytes(size_t __bytes,
                                         size_t __alignment = alignof(max_align_t)) {
    return _M_resource->allocate(__bytes, __alignment);
  }
  void deallocate_bytes(void* __p, size_t __bytes, size_t __alignment = alignof(max_align_t)) {
    _M_resource->deallocate(__p, __bytes, __alignment);
  }
  // Allocates for any type, whatever _Tp is, so one allocator can serve unrelated objects.
  template <class _Up>
  _TESSEL_NODISCARD _Up* allocate_object(size_t __n = 1) {
    if (__n > size_t(-1) / sizeof(_Up)) _S_too_long();
    return static_cast<_Up*>(allocate_bytes(__n * sizeof(_Up), alignof(_Up)));
  }
  template <class _Up>
  void deallocate_object(_Up* __p, size_t __n = 1) {
    deallocate_bytes(__p, __n * sizeof(_Up), alignof(_Up));
  }
  template <class _Up, class... _Args>
  _TESSEL_NODISCARD _Up* new_object(_Args&&... __args) {
    _Up* __p = allocate_object<_Up>();
    // The memory is already taken, so a throwing constructor must give it back before the
    // exception goes on. The default count of 1 matches in both calls.
    _TESSEL_TRY { construct(__p, std::forward<_Args>(__args)...); }
    _TESSEL_CATCH(...) {
      deallocate_object(__p);
      _TESSEL_RETHROW;
    }
    return __p;
  }
  // Destroys before freeing. The size given back is that of _Up, so the pointer must have the type
  // the object was created with, not a base of it.
  template <class _Up>
  void delete_object(_Up* __p) {
    __p->~_Up();
    deallocate_object(__p);
  }
#endif

  // The constant's type chooses the overload at compile time, so _Up needs just the one
  // constructor form that is used.
  template <class _Up, class... _Args>
  void construct(_Up* __p, _Args&&... __args) {
    _M_construct(__uses_kind<_Up, _Args...>(), __p, std::forward<_Args>(__args)...);
  }

  // A pair has no allocator of its own to receive, so the choice is made for each half on its
  // argument tuple. The other pair overloads all end here.
  template <class _T1, class _T2, class... _Args1, class... _Args2>
  void construct(pair<_T1, _T2>* __p, piecewise_construct_t, tuple<_Args1...> __x,
                 tuple<_Args2...> __y) {
    ::new (static_cast<void*>(__p)) pair<_T1, _T2>(
        piecewise_construct, __ua::__element_args<_T1, const polymorphic_allocator&>(*this, __x),
        __ua::__element_args<_T2, const polymorphic_allocator&>(*this, __y));
  }
  // Empty tuples value-initialise both halves, apart from an allocator that a half may take.
  template <class _T1, class _T2>
  void construct(pair<_T1, _T2>* __p) {
    construct(__p, piecewise_construct, tuple<>(), tuple<>());
  }
  template <class _T1, class _T2, class _Up, class _Vp>
  void construct(pair<_T1, _T2>* __p, _Up&& __x, _Vp&& __y) {
    construct(__p, piecewise_construct, std::forward_as_tuple(std::forward<_Up>(__x)),
              std::forward_as_tuple(std::forward<_Vp>(__y)));
  }
  template <class _T1, class _T2, class _Up, class _Vp>
  void construct(pair<_T1, _T2>* __p, const pair<_Up, _Vp>& __pr) {
    construct(__p, piecewise_construct, std::forward_as_tuple(__pr.first),
              std::forward_as_tuple(__pr.second));
  }
  // Needed beside the const form: for a non-const pair the general construct would otherwise be
  // the closer match, and the halves would not be handled one by one.
  template <class _T1, class _T2, class _Up, class _Vp>
  void construct(pair<_T1, _T2>* __p, pair<_Up, _Vp>& __pr) {
    construct(__p, piecewise_construct, std::forward_as_tuple(__pr.first),
              std::forward_as_tuple(__pr.second));
  }
  // Forwarding by _Up and _Vp moves plain members but keeps a member that is an lvalue reference
  // an lvalue, so what it refers to is not moved from.
  template <class _T1, class _T2, class _Up, class _Vp>
  void construct(pair<_T1, _T2>* __p, pair<_Up, _Vp>&& __pr) {
    construct(__p, piecewise_construct, std::forward_as_tuple(std::forward<_Up>(__pr.first)),
              std::forward_as_tuple(std::forward<_Vp>(__pr.second)));
  }

  template <class _Up>
  void destroy(_Up* __p) {
    __p->~_Up();
  }

  // Containers copied from one under a polymorphic allocator use the
  // default resource, not the source's.
  polymorphic_allocator select_on_container_copy_construction() const {
    return polymorphic_allocator();
  }

  memory_resource* resource() const { return _M_resource; }

 private:
  // Throws bad_array_new_length through the C++ runtime, the same exception an oversized array new
  // raises.
  [[noreturn]] static void _S_too_long() { __cxxabiv1::__cxa_throw_bad_array_new_length(); }

  // Kind 0: the type is built from the arguments alone.
  template <class _Up, class... _Args>
  void _M_construct(integral_constant<int, 0>, _Up* __p, _Args&&... __args) {
    ::new (static_cast<void*>(__p)) _Up(std::forward<_Args>(__args)...);
  }
  // Kind 1: the allocator leads, after the allocator_arg tag.
  template <class _Up, class... _Args>
  void _M_construct(integral_constant<int, 1>, _Up* __p, _Args&&... __args) {
    ::new (static_cast<void*>(__p)) _Up(allocator_arg, *this, std::forward<_Args>(__args)...);
  }
  // Kind 2: the allocator follows the other arguments.
  template <class _Up, class... _Args>
  void _M_construct(integral_constant<int, 2>, _Up* __p, _Args&&... __args) {
    ::new (static_cast<void*>(__p)) _Up(std::forward<_Args>(__args)..., *this);
  }

  memory_resource* _M_resource;
};

// Compares the resources and not the pointers alone, and works across value types. Both pointers
// are dereferenced, so neither may be null.
template <class _T1, class _T2>
inline bool operator==(const polymorphic_allocator<_T1>& __a,
                       const polymorphic_allocator<_T2>& __b) noexcept {
  return *__a.resource() == *__b.resource();
}
#if __cplusplus <= 201703L
template <class _T1, class _T2>
inline bool operator!=(const polymorphic_allocator<_T1>& __a,
                       const polymorphic_allocator<_T2>& __b) noexcept {
  return !(__a == __b);
}
#endif

}  // namespace pmr
}  // namespace std

#endif
