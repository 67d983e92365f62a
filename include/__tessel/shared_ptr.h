// std::shared_ptr, std::weak_ptr, std::enable_shared_from_this and their
// control blocks. A control block counts owners and weak references (the
// owners together hold one weak reference); its counts are atomic while the
// thread library is in the process. The atomic operations on shared_ptr
// lock one or two of the library's 16 pool mutexes, picked by address.
#ifndef _TESSEL_SHARED_PTR_H
#define _TESSEL_SHARED_PTR_H

#include <__tessel/allocator.h>
#include <__tessel/atomicity.h>
#include <__tessel/config.h>
#include <__tessel/functional_hash.h>
#include <__tessel/invoke.h>
#include <__tessel/move.h>
#include <__tessel/unique_ptr.h>
#include <atomic>
#include <cstddef>
#include <exception>
#include <iosfwd>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace __zarn_cxx {
// Lock policies for the counts, passed as a template argument to _Sp_counted_base and
// __shared_ptr. Only _S_atomic has a counting class defined for it in this header, and the
// static_assert in __shared_ptr rejects the other two.
enum _Lock_policy { _S_single, _S_mutex, _S_atomic };
}  // namespace __zarn_cxx

namespace std {

// Thrown when an owner is requested from a weak reference whose object is gone or that never had a
// control block. Both cases come from the __shared_count constructor that takes a __weak_count.
class bad_weak_ptr : public exception {
 public:
  virtual const char* what() const noexcept;
  virtual ~bad_weak_ptr() noexcept;
};

// Inline: the library exports no thrower for this class.
[[noreturn]] inline void __throw_bad_weak_ptr() {
#if __cpp_exceptions
  throw bad_weak_ptr();
#else
  __throw_object(bad_weak_ptr());
#endif
}

// Marks the control block of make_shared: its get-deleter answers this
// type with the address of the object it holds.
struct _Sp_make_shared_tag {
  static bool _S_eq(const type_info&) noexcept;
};

// Locks the pool mutexes of one or two addresses; locks nothing without
// threads. Never throws: a failing lock ends the process.
class _Sp_locker {
 public:
  // The atomic functions at the end of this header hold one of these as a local, so the scope of
  // that variable is the critical section. What is declared before it in the same scope is
  // destroyed after the unlock.
  explicit _Sp_locker(const void*) noexcept;
  _Sp_locker(const void*, const void*) noexcept;
  ~_Sp_locker();
  _Sp_locker(const _Sp_locker&) = delete;
  _Sp_locker& operator=(const _Sp_locker&) = delete;

 private:
  unsigned char _M_key1;
  unsigned char _M_key2;
};

// Declared without a body: a policy other than the specialized one gives an incomplete type. The
// default argument lets __sp_base be written without naming the policy.
template <__zarn_cxx::_Lock_policy _Lp = __zarn_cxx::_S_atomic>
class _Sp_counted_base;

// The two counts run two lifetimes: the owned object's and the block's own. With two shared_ptr
// and one weak_ptr the counts are use 2, weak 2. Dropping both owners brings use to 0, which runs
// _M_dispose and then gives up the owners' joint weak reference, leaving weak 1. Dropping the
// weak_ptr brings weak to 0 and runs _M_destroy.
template <>
class _Sp_counted_base<__zarn_cxx::_S_atomic> {
 public:
  // A new block already belongs to its creator: one owner, plus the one weak reference that all
  // owners share. The __shared_count that builds the block therefore adds nothing itself.
  _Sp_counted_base() noexcept : _M_use_count(1), _M_weak_count(1) {}
  virtual ~_Sp_counted_base() noexcept {}
  // Destroys the owned object.
  virtual void _M_dispose() noexcept = 0;
  // Frees this block.
  virtual void _M_destroy() noexcept { delete this; }
  virtual void* _M_get_deleter(const type_info&) noexcept = 0;

  _Sp_counted_base(const _Sp_counted_base&) = delete;
  _Sp_counted_base& operator=(const _Sp_counted_base&) = delete;

  // Requires that the caller already holds, or copies from, a live owner reference. There is no
  // test for zero here; going from a weak reference to an owner must use _M_add_ref_lock or its
  // nothrow form.
  void _M_add_ref_copy() noexcept { __zarn_cxx::__atomic_add_dispatch(&_M_use_count, 1); }

  // Takes an owner reference only while one still exists, so an object
  // being destroyed elsewhere is never revived.
  bool _M_add_ref_lock_nothrow() noexcept {
    // Without sharing, a plain test and increment suffice, since no other thread can step in
    // between them.
    if (!__zarn_cxx::__counts_shared()) {
      if (_M_use_count == 0) return false;
      ++_M_use_count;
      return true;
    }
    // A failed exchange stores the current count in __c, so the zero test runs again on the fresh
    // value at each turn. The exchange is the weak form and may fail for no reason, which the loop
    // absorbs. For example, a count read as 2 that has dropped to 0 meanwhile fails the exchange,
    // and the next turn returns false.
    int __c = __atomic_load_n(&_M_use_count, __ATOMIC_RELAXED);
    do {
      if (__c == 0) return false;
    } while (!__atomic_compare_exchange_n(&_M_use_count, &__c, __c + 1, true, __ATOMIC_ACQ_REL,
                                          __ATOMIC_RELAXED));
    return true;
  }
  void _M_add_ref_lock() {
    if (!_M_add_ref_lock_nothrow()) __throw_bad_weak_ptr();
  }

  // Each release tests its own decrement's result in each branch: merged
  // into one test after the branches, the locked form would have to keep
  // the old value (exchange-and-add, then compare) where a decrement and a
  // branch on its flags do.
  void _M_release() noexcept {
    // The fetch returns the value before the decrement, so 1 marks the last owner; the plain
    // branch looks at the value after it, so there the mark is 0. Acquire-release order makes the
    // writes of owners that left earlier visible to the thread that disposes of the object.
    if (__zarn_cxx::__counts_shared()) {
      if (__atomic_fetch_add(&_M_use_count, -1, __ATOMIC_ACQ_REL) != 1) return;
    } else if (--_M_use_count != 0) {
      return;
    }
    // The order matters: the owners' weak reference keeps the block alive while _M_dispose runs,
    // since the deleter or the object itself sits in the block. Weak pointers destroyed during the
    // disposal then cannot free the block underneath it.
    _M_dispose();
    _M_weak_release();
  }
  void _M_weak_add_ref() noexcept { __zarn_cxx::__atomic_add_dispatch(&_M_weak_count, 1); }
  // Same pattern as _M_release, on the other count. The block may be gone on return, so callers
  // must not touch it afterwards.
  void _M_weak_release() noexcept {
    if (__zarn_cxx::__counts_shared()) {
      if (__atomic_fetch_add(&_M_weak_count, -1, __ATOMIC_ACQ_REL) != 1) return;
    } else if (--_M_weak_count != 0) {
      return;
    }
    _M_destroy();
  }
  // A relaxed snapshot: with other threads copying or dropping owners it may be out of date by the
  // time the caller looks at it.
  long _M_get_use_count() const noexcept {
    return __atomic_load_n(&_M_use_count, __ATOMIC_RELAXED);
  }

 private:
  __zarn_cxx::_Atomic_word _M_use_count;
  __zarn_cxx::_Atomic_word _M_weak_count;
};

typedef _Sp_counted_base<> __sp_base;

// The block for a plain pointer with no deleter. It keeps the pointer's type as it was given, so a
// shared_ptr to a base made from a derived pointer deletes through the derived type, even if the
// base has no virtual destructor.
template <class _Ptr>
class _Sp_counted_ptr final : public __sp_base {
 public:
  explicit _Sp_counted_ptr(_Ptr __p) noexcept : _M_ptr(__p) {}
  virtual void _M_dispose() noexcept { delete _M_ptr; }
  virtual void _M_destroy() noexcept { delete this; }
  // No deleter was supplied, so there is none to report, whatever type is asked for.
  virtual void* _M_get_deleter(const type_info&) noexcept { return nullptr; }

 private:
  _Ptr _M_ptr;
};

// The block for a pointer with its own deleter and allocator. The object is released by calling
// the deleter, the block's memory through the allocator, and these happen at different times when
// weak references outlive the owners.
template <class _Ptr, class _Dp, class _Alloc>
class _Sp_counted_deleter final : public __sp_base {
  // Deleter and allocator take no room when empty.
  struct _Impl : __up::__holder<_Dp>, __up::__holder<_Alloc> {
    _Impl(_Ptr __p, _Dp __d, const _Alloc& __a)
        : __up::__holder<_Dp>(std::move(__d)), __up::__holder<_Alloc>(__a), _M_ptr(__p) {}
    _Ptr _M_ptr;
  } _M_impl;
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Sp_counted_deleter> _Self_alloc;

 public:
  _Sp_counted_deleter(_Ptr __p, _Dp __d, const _Alloc& __a) noexcept
      : _M_impl(__p, std::move(__d), __a) {}
  // The cast picks the deleter's holder explicitly, because _Impl inherits __get from two holders
  // and an unqualified call would be ambiguous.
  _Dp& _M_deleter() noexcept { return static_cast<__up::__holder<_Dp>&>(_M_impl).__get(); }
  virtual void _M_dispose() noexcept { _M_deleter()(_M_impl._M_ptr); }
  virtual void _M_destroy() noexcept {
    // The allocator lives inside the block, so a rebound copy is taken before the destructor runs.
    // That copy is what frees the memory once the members are gone.
    _Self_alloc __a(static_cast<__up::__holder<_Alloc>&>(_M_impl).__get());
    this->~_Sp_counted_deleter();
    allocator_traits<_Self_alloc>::deallocate(__a, this, 1);
  }
  virtual void* _M_get_deleter(const type_info& __ti) noexcept {
#if __cpp_rtti
    // Compares with the exact stored type; asking for a base or a related type of the deleter
    // gives null. The address points into the block and is good only while the block lives.
    return __ti == typeid(_Dp) ? std::addressof(_M_deleter()) : nullptr;
#else
    (void)__ti;
    return nullptr;
#endif
  }
};

// The block of make_shared and allocate_shared: the object lives inside it.
template <class _Tp, class _Alloc>
class _Sp_counted_ptr_inplace final : public __sp_base {
  // Raw bytes aligned for _Tp rather than a _Tp member: the object's lifetime must end in
  // _M_dispose, while the block and its allocator go on until the last weak reference is dropped.
  struct _Impl : __up::__holder<_Alloc> {
    explicit _Impl(const _Alloc& __a) : __up::__holder<_Alloc>(__a) {}
    alignas(_Tp) unsigned char _M_storage[sizeof(_Tp)];
  } _M_impl;
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Sp_counted_ptr_inplace>
      _Self_alloc;

 public:
  // Builds the object as part of building the block. If the object's constructor throws, this
  // constructor fails too, and the __shared_count that allocated the memory gives it back.
  template <class... _Args>
  explicit _Sp_counted_ptr_inplace(const _Alloc& __a, _Args&&... __args) : _M_impl(__a) {
    // The allocator is rebound to the type without const or volatile and the pointer is cast to
    // match, so make_shared of a const type can still construct its object.
    typedef typename allocator_traits<_Alloc>::template rebind_alloc<remove_cv_t<_Tp>> _Obj_alloc;
    _Obj_alloc __oa(__a);
    allocator_traits<_Obj_alloc>::construct(__oa, const_cast<remove_cv_t<_Tp>*>(_M_ptr()),
                                            std::forward<_Args>(__args)...);
  }
  _Tp* _M_ptr() noexcept { return reinterpret_cast<_Tp*>(_M_impl._M_storage); }
  // Ends the object's life through the allocator, mirroring the constructor. The storage itself
  // stays until _M_destroy, so a lingering weak_ptr keeps the memory of a make_shared object
  // allocated.
  virtual void _M_dispose() noexcept {
    typedef typename allocator_traits<_Alloc>::template rebind_alloc<remove_cv_t<_Tp>> _Obj_alloc;
    _Obj_alloc __oa(_M_impl.__get());
    allocator_traits<_Obj_alloc>::destroy(__oa, const_cast<remove_cv_t<_Tp>*>(_M_ptr()));
  }
  virtual void _M_destroy() noexcept {
    // As in _Sp_counted_deleter, the allocator is copied out first because the next line destroys
    // the one in the block.
    _Self_alloc __a(_M_impl.__get());
    this->~_Sp_counted_ptr_inplace();
    allocator_traits<_Self_alloc>::deallocate(__a, this, 1);
  }
  virtual void* _M_get_deleter(const type_info& __ti) noexcept {
    // Reports the object, not a deleter, and only for the tag type; another type asked for through
    // get_deleter gets null.
    return _Sp_make_shared_tag::_S_eq(__ti) ? static_cast<void*>(_M_ptr()) : nullptr;
  }
};

class __weak_count;

namespace __sp {
// The total order of addresses, as std::less gives it.
inline bool __less(const volatile void* __a, const volatile void* __b) noexcept {
  // Compares integers because the built-in < on pointers into unrelated objects has no specified
  // result.
  return reinterpret_cast<__UINTPTR_TYPE__>(__a) < reinterpret_cast<__UINTPTR_TYPE__>(__b);
}
}  // namespace __sp

// One owner reference to a control block (or none).
class __shared_count {
 public:
  constexpr __shared_count() noexcept : _M_pi(nullptr) {}

  // Takes over __p at once: if the block cannot be allocated, the pointer is deleted before the
  // exception goes on, so the caller must not delete it again.
  template <class _Ptr>
  explicit __shared_count(_Ptr __p) : _M_pi(nullptr) {
    _TESSEL_TRY { _M_pi = new _Sp_counted_ptr<_Ptr>(__p); }
    _TESSEL_CATCH(...) {
      delete __p;
      _TESSEL_RETHROW;
    }
  }
  // The block comes from _Alloc rebound to the block's type, and a copy of the allocator is stored
  // in it so that _M_destroy can give the memory back the same way.
  template <class _Ptr, class _Dp, class _Alloc>
  __shared_count(_Ptr __p, _Dp __d, _Alloc __a) : _M_pi(nullptr) {
    typedef _Sp_counted_deleter<_Ptr, _Dp, _Alloc> _Block;
    typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Block> _Block_alloc;
    _Block_alloc __ba(__a);
    _TESSEL_TRY {
      _Block* __mem = allocator_traits<_Block_alloc>::allocate(__ba, 1);
      _M_pi = ::new (static_cast<void*>(__mem)) _Block(__p, std::move(__d), __a);
    }
    _TESSEL_CATCH(...) {
      __d(__p);  // the deleter still owns the pointer when no block could be made
      _TESSEL_RETHROW;
    }
  }
  // The unnamed pointer argument is always passed as null by the callers here; it only carries the
  // types _Tp and _Alloc for deduction. The address of the new object goes back through __p.
  template <class _Tp, class _Alloc, class... _Args>
  __shared_count(_Tp*& __p, _Sp_counted_ptr_inplace<_Tp, _Alloc>*, const _Alloc& __a,
                 _Args&&... __args)
      : _M_pi(nullptr) {
    typedef _Sp_counted_ptr_inplace<_Tp, _Alloc> _Block;
    typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Block> _Block_alloc;
    _Block_alloc __ba(__a);
    _Block* __mem = allocator_traits<_Block_alloc>::allocate(__ba, 1);
    // The allocation stands outside the try block: if it throws there is nothing to give back.
    // Inside, a throw from the object's constructor returns the raw memory and leaves __p
    // unchanged.
    _TESSEL_TRY {
      _Block* __b = ::new (static_cast<void*>(__mem)) _Block(__a, std::forward<_Args>(__args)...);
      _M_pi = __b;
      __p = __b->_M_ptr();
    }
    _TESSEL_CATCH(...) {
      allocator_traits<_Block_alloc>::deallocate(__ba, __mem, 1);
      _TESSEL_RETHROW;
    }
  }
  template <class _Up, class _Ep>
  explicit __shared_count(unique_ptr<_Up, _Ep>&& __r) : _M_pi(nullptr) {
    // An empty unique_ptr gives no block, so the resulting shared_ptr has a use count of 0 and the
    // deleter is never called for it.
    if (__r.get() == nullptr) return;
    typedef typename unique_ptr<_Up, _Ep>::pointer _Ptr;
    // A deleter held by reference is wrapped, so the block refers to the caller's deleter instead
    // of copying it. That deleter must then outlive the last owner.
    typedef conditional_t<is_reference<_Ep>::value, reference_wrapper<remove_reference_t<_Ep>>, _Ep>
        _Del;
    typedef _Sp_counted_deleter<_Ptr, _Del, allocator<void>> _Block;
    _M_pi = new _Block(__r.get(), _Del(__r.get_deleter()), allocator<void>());
    // Ownership is given up only once the block exists. If the allocation throws, __r still owns
    // the object and nothing is lost.
    __r.release();
  }
  explicit __shared_count(const __weak_count& __r);
  __shared_count(const __weak_count& __r, nothrow_t) noexcept;

  ~__shared_count() {
    if (_M_pi) _M_pi->_M_release();
  }
  __shared_count(const __shared_count& __r) noexcept : _M_pi(__r._M_pi) {
    if (_M_pi) _M_pi->_M_add_ref_copy();
  }
  // The new reference is taken before the old one is released, since the release may destroy the
  // object that holds __r. The block address is read into __tmp first for the same reason. Equal
  // blocks, self-assignment included, skip both count changes.
  __shared_count& operator=(const __shared_count& __r) noexcept {
    __sp_base* __tmp = __r._M_pi;
    if (__tmp != _M_pi) {
      if (__tmp) __tmp->_M_add_ref_copy();
      if (_M_pi) _M_pi->_M_release();
      _M_pi = __tmp;
    }
    return *this;
  }
  // Exchanges the pointers without touching a count, so moves are built from it: an empty count
  // swapped with a full one takes its reference.
  void _M_swap(__shared_count& __r) noexcept {
    __sp_base* __tmp = __r._M_pi;
    __r._M_pi = _M_pi;
    _M_pi = __tmp;
  }
  long _M_get_use_count() const noexcept { return _M_pi ? _M_pi->_M_get_use_count() : 0; }
  bool _M_valid() const noexcept { return _M_pi != nullptr; }
  void* _M_get_deleter(const type_info& __ti) const noexcept {
    return _M_pi ? _M_pi->_M_get_deleter(__ti) : nullptr;
  }
  // Orders by block address and not by the object pointed at. Owners sharing a block are
  // equivalent here, and so are all empty ones.
  bool _M_less(const __shared_count& __r) const noexcept { return __sp::__less(_M_pi, __r._M_pi); }
  bool _M_less(const __weak_count& __r) const noexcept;

 private:
  friend class __weak_count;
  template <class>
  friend class shared_ptr;
  __sp_base* _M_pi;
};

// One weak reference to a control block (or none). It keeps the block, and thus the counts,
// readable after the object is gone, but does not keep the object alive.
class __weak_count {
 public:
  constexpr __weak_count() noexcept : _M_pi(nullptr) {}
  __weak_count(const __shared_count& __r) noexcept : _M_pi(__r._M_pi) {
    if (_M_pi) _M_pi->_M_weak_add_ref();
  }
  __weak_count(const __weak_count& __r) noexcept : _M_pi(__r._M_pi) {
    if (_M_pi) _M_pi->_M_weak_add_ref();
  }
  __weak_count(__weak_count&& __r) noexcept : _M_pi(__r._M_pi) { __r._M_pi = nullptr; }
  ~__weak_count() {
    if (_M_pi) _M_pi->_M_weak_release();
  }
  // Adds before it releases, so assigning from the block already held cannot drop the weak count
  // to 0 on the way.
  __weak_count& operator=(const __shared_count& __r) noexcept {
    __sp_base* __tmp = __r._M_pi;
    if (__tmp) __tmp->_M_weak_add_ref();
    if (_M_pi) _M_pi->_M_weak_release();
    _M_pi = __tmp;
    return *this;
  }
  __weak_count& operator=(const __weak_count& __r) noexcept {
    __sp_base* __tmp = __r._M_pi;
    if (__tmp) __tmp->_M_weak_add_ref();
    if (_M_pi) _M_pi->_M_weak_release();
    _M_pi = __tmp;
    return *this;
  }
  // Takes over the source's reference without a count change and leaves the source empty. Moving
  // onto itself releases the reference and also ends empty.
  __weak_count& operator=(__weak_count&& __r) noexcept {
    if (_M_pi) _M_pi->_M_weak_release();
    _M_pi = __r._M_pi;
    __r._M_pi = nullptr;
    return *this;
  }
  void _M_swap(__weak_count& __r) noexcept {
    __sp_base* __tmp = __r._M_pi;
    __r._M_pi = _M_pi;
    _M_pi = __tmp;
  }
  long _M_get_use_count() const noexcept { return _M_pi ? _M_pi->_M_get_use_count() : 0; }
  bool _M_less(const __weak_count& __r) const noexcept { return __sp::__less(_M_pi, __r._M_pi); }
  bool _M_less(const __shared_count& __r) const noexcept { return __sp::__less(_M_pi, __r._M_pi); }

 private:
  friend class __shared_count;
  __sp_base* _M_pi;
};

// If the lock throws, the constructor has not finished, so the destructor does not run and no
// reference that was never taken gets released. A missing block throws the same exception as an
// expired one.
inline __shared_count::__shared_count(const __weak_count& __r) : _M_pi(__r._M_pi) {
  if (_M_pi)
    _M_pi->_M_add_ref_lock();
  else
    __throw_bad_weak_ptr();
}
// The form behind weak_ptr::lock: an expired reference resets _M_pi to null, so the destructor has
// nothing to release and _M_valid tells the result.
inline __shared_count::__shared_count(const __weak_count& __r, nothrow_t) noexcept
    : _M_pi(__r._M_pi) {
  if (_M_pi && !_M_pi->_M_add_ref_lock_nothrow()) _M_pi = nullptr;
}
inline bool __shared_count::_M_less(const __weak_count& __r) const noexcept {
  return __sp::__less(_M_pi, __r._M_pi);
}

// An owner pointer with the lock policy in its type. The filesystem
// iterators hold one: its name is part of their exported members'
// signatures. Only the atomic policy exists.
template <class _Tp, __zarn_cxx::_Lock_policy _Lp = __zarn_cxx::_S_atomic>
class __shared_ptr {
  static_assert(_Lp == __zarn_cxx::_S_atomic, "one lock policy");

 public:
  typedef _Tp element_type;

  constexpr __shared_ptr() noexcept : _M_ptr(nullptr), _M_refcount() {}
  __shared_ptr(const __shared_ptr&) noexcept = default;
  // Starts with an empty count and swaps, so ownership moves without a count change and __r ends
  // up null and empty.
  __shared_ptr(__shared_ptr&& __r) noexcept : _M_ptr(__r._M_ptr), _M_refcount() {
    _M_refcount._M_swap(__r._M_refcount);
    __r._M_ptr = nullptr;
  }
  // Takes a make-shared block's object and its count.
  __shared_ptr(_Tp* __p, __shared_count&& __c) noexcept : _M_ptr(__p), _M_refcount() {
    _M_refcount._M_swap(__c);
  }
  ~__shared_ptr() = default;

  __shared_ptr& operator=(const __shared_ptr&) noexcept = default;
  __shared_ptr& operator=(__shared_ptr&& __r) noexcept {
    // The temporary empties __r, then hands its contents to *this; the old value leaves with the
    // temporary. Because the move goes through a third object, self-move keeps the value.
    __shared_ptr(std::move(__r)).swap(*this);
    return *this;
  }

  void swap(__shared_ptr& __r) noexcept {
    _Tp* __tmp = _M_ptr;
    _M_ptr = __r._M_ptr;
    __r._M_ptr = __tmp;
    _M_refcount._M_swap(__r._M_refcount);
  }
  void reset() noexcept { __shared_ptr().swap(*this); }

  _Tp* get() const noexcept { return _M_ptr; }
  _Tp& operator*() const noexcept { return *_M_ptr; }
  _Tp* operator->() const noexcept { return _M_ptr; }
  explicit operator bool() const noexcept { return _M_ptr != nullptr; }

 private:
  _Tp* _M_ptr;
  __shared_count _M_refcount;
};

// make_shared for __shared_ptr: the object inside one block.
template <class _Tp, class... _Args>
__shared_ptr<_Tp> __make_shared(_Args&&... __args) {
  // Filled in by the constructor of __c, which takes it by reference. If that constructor throws,
  // no __shared_ptr is made.
  _Tp* __p = nullptr;
  __shared_count __c(__p, static_cast<_Sp_counted_ptr_inplace<_Tp, allocator<_Tp>>*>(nullptr),
                     allocator<_Tp>(), std::forward<_Args>(__args)...);
  return __shared_ptr<_Tp>(__p, std::move(__c));
}

template <class _Tp>
class shared_ptr;
template <class _Tp>
class weak_ptr;
template <class _Tp>
class enable_shared_from_this;

namespace __sp {

// Y* converts to T* (and, for arrays, Y(*)[N] to T(*)[] as well).
template <class _Yp, class _Tp>
struct __compatible : is_convertible<_Yp*, _Tp*> {};
// These cover an array of known bound converting to one of unknown bound, with const or volatile
// added. The pointer conversion itself is part of the language only since C++20, so the general
// test would refuse it in earlier modes.
template <class _Up, size_t _Nm>
struct __compatible<_Up[_Nm], _Up[]> : true_type {};
template <class _Up, size_t _Nm>
struct __compatible<_Up[_Nm], const _Up[]> : true_type {};
template <class _Up, size_t _Nm>
struct __compatible<_Up[_Nm], volatile _Up[]> : true_type {};
template <class _Up, size_t _Nm>
struct __compatible<_Up[_Nm], const volatile _Up[]> : true_type {};

// A raw pointer Y* that shared_ptr<T> may adopt.
template <class _Yp, class _Tp>
struct __adoptable : is_convertible<_Yp*, _Tp*> {};
// For arrays the test is on pointers to arrays, which allows added qualifiers but not derived to
// base: int fits const int[], Derived does not fit Base[]. Indexing and array delete rely on the
// true element size.
template <class _Up, class _Yp>
struct __adoptable<_Yp, _Up[]> : is_convertible<_Yp (*)[], _Up (*)[]> {};
template <class _Up, size_t _Nm, class _Yp>
struct __adoptable<_Yp, _Up[_Nm]> : is_convertible<_Yp (*)[_Nm], _Up (*)[_Nm]> {};

// False unless the specialization after enable_shared_from_this matches. That one needs the hook
// function declared there, hence the split; shared_ptr uses the trait only inside member
// templates, which are instantiated later.
template <class _Tp, class = void>
struct __has_esft : false_type {};

}  // namespace __sp

// Holds two independent things: the pointer that get returns and a reference to the block that
// owns something. They usually concern the same object, but the aliasing constructor may pair any
// pointer with any block, and a null pointer may still own a block.
template <class _Tp>
class shared_ptr {
 public:
  typedef remove_extent_t<_Tp> element_type;
#if __cplusplus >= 201703L
  typedef weak_ptr<_Tp> weak_type;
#endif

  constexpr shared_ptr() noexcept : _M_ptr(nullptr), _M_refcount() {}
  constexpr shared_ptr(nullptr_t) noexcept : shared_ptr() {}

  // The count starts empty and is set in the body, because arrays and single objects need
  // different deleters; is_array picks the _M_adopt overload. If the block cannot be allocated,
  // __p has already been destroyed when the exception arrives.
  template <class _Yp, class = enable_if_t<__sp::__adoptable<_Yp, _Tp>::value>>
  explicit shared_ptr(_Yp* __p) : _M_ptr(__p), _M_refcount() {
    _M_adopt(__p, is_array<_Tp>());
  }
  template <class _Yp, class _Dp, class = enable_if_t<__sp::__adoptable<_Yp, _Tp>::value>>
  shared_ptr(_Yp* __p, _Dp __d) : _M_ptr(__p), _M_refcount(__p, std::move(__d), allocator<void>()) {
    _M_enable_shared_from_this_with(__p);
  }
  template <class _Yp, class _Dp, class _Alloc,
            class = enable_if_t<__sp::__adoptable<_Yp, _Tp>::value>>
  shared_ptr(_Yp* __p, _Dp __d, _Alloc __a)
      : _M_ptr(__p), _M_refcount(__p, std::move(__d), std::move(__a)) {
    _M_enable_shared_from_this_with(__p);
  }
  // A null pointer with a deleter still gets a block: use_count is 1 and the deleter is called
  // with nullptr when the last owner goes.
  template <class _Dp>
  shared_ptr(nullptr_t __p, _Dp __d)
      : _M_ptr(nullptr), _M_refcount(__p, std::move(__d), allocator<void>()) {}
  template <class _Dp, class _Alloc>
  shared_ptr(nullptr_t __p, _Dp __d, _Alloc __a)
      : _M_ptr(nullptr), _M_refcount(__p, std::move(__d), std::move(__a)) {}

  // Aliasing: shares __r's ownership, points at __p.
  template <class _Yp>
  shared_ptr(const shared_ptr<_Yp>& __r, element_type* __p) noexcept
      : _M_ptr(__p), _M_refcount(__r._M_refcount) {}

  shared_ptr(const shared_ptr&) noexcept = default;
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  shared_ptr(const shared_ptr<_Yp>& __r) noexcept
      : _M_ptr(__r._M_ptr), _M_refcount(__r._M_refcount) {}
  // Written out because a defaulted move would copy the count, __shared_count having no move
  // constructor, and would leave the source's pointer set.
  shared_ptr(shared_ptr&& __r) noexcept : _M_ptr(__r._M_ptr), _M_refcount() {
    _M_refcount._M_swap(__r._M_refcount);
    __r._M_ptr = nullptr;
  }
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  shared_ptr(shared_ptr<_Yp>&& __r) noexcept : _M_ptr(__r._M_ptr), _M_refcount() {
    _M_refcount._M_swap(__r._M_refcount);
    __r._M_ptr = nullptr;
  }
  // Throws bad_weak_ptr if the reference has expired; lock is the form that reports this without
  // throwing.
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  explicit shared_ptr(const weak_ptr<_Yp>& __r) : _M_refcount(__r._M_refcount) {
    _M_ptr = __r._M_ptr;  // only once the count says the object lives
  }
  // Reads the pointer before the count takes it away from __r. If making the block throws, __r
  // keeps its object.
  template <class _Yp, class _Dp,
            class = enable_if_t<
                __sp::__compatible<_Yp, _Tp>::value &&
                is_convertible<typename unique_ptr<_Yp, _Dp>::pointer, element_type*>::value>>
  shared_ptr(unique_ptr<_Yp, _Dp>&& __r) : _M_ptr(__r.get()), _M_refcount() {
    auto __raw = __r.get();
    _M_refcount = __shared_count(std::move(__r));
    _M_enable_shared_from_this_with(__raw);
  }

  ~shared_ptr() = default;

  shared_ptr& operator=(const shared_ptr&) noexcept = default;
  // The old object is released only by the second assignment, so _M_ptr already holds the new
  // pointer if that object's destructor looks at this shared_ptr.
  template <class _Yp>
  enable_if_t<__sp::__compatible<_Yp, _Tp>::value, shared_ptr&> operator=(
      const shared_ptr<_Yp>& __r) noexcept {
    _M_ptr = __r._M_ptr;
    _M_refcount = __r._M_refcount;
    return *this;
  }
  shared_ptr& operator=(shared_ptr&& __r) noexcept {
    shared_ptr(std::move(__r)).swap(*this);
    return *this;
  }
  template <class _Yp>
  enable_if_t<__sp::__compatible<_Yp, _Tp>::value, shared_ptr&> operator=(
      shared_ptr<_Yp>&& __r) noexcept {
    shared_ptr(std::move(__r)).swap(*this);
    return *this;
  }
  // The return type names the construction from __r only as a check: the overload drops out when
  // such a unique_ptr does not convert.
  template <class _Yp, class _Dp>
  auto operator=(unique_ptr<_Yp, _Dp>&& __r)
      -> decltype(shared_ptr(std::move(__r)), declval<shared_ptr&>()) {
    shared_ptr(std::move(__r)).swap(*this);
    return *this;
  }

  void swap(shared_ptr& __r) noexcept {
    element_type* __tmp = __r._M_ptr;
    __r._M_ptr = _M_ptr;
    _M_ptr = __tmp;
    _M_refcount._M_swap(__r._M_refcount);
  }
  void reset() noexcept { shared_ptr().swap(*this); }
  // The new owner is complete before the swap. If building it throws, *this keeps its old object,
  // though __p is destroyed, as in the constructor.
  template <class _Yp>
  enable_if_t<__sp::__adoptable<_Yp, _Tp>::value> reset(_Yp* __p) {
    shared_ptr(__p).swap(*this);
  }
  template <class _Yp, class _Dp>
  enable_if_t<__sp::__adoptable<_Yp, _Tp>::value> reset(_Yp* __p, _Dp __d) {
    shared_ptr(__p, std::move(__d)).swap(*this);
  }
  template <class _Yp, class _Dp, class _Alloc>
  enable_if_t<__sp::__adoptable<_Yp, _Tp>::value> reset(_Yp* __p, _Dp __d, _Alloc __a) {
    shared_ptr(__p, std::move(__d), std::move(__a)).swap(*this);
  }

  element_type* get() const noexcept { return _M_ptr; }
  // _Up repeats _Tp so that the condition depends on a parameter of this template. For void or an
  // array the operator then drops out, instead of making the whole class ill-formed.
  template <class _Up = _Tp, class = enable_if_t<!is_void<_Up>::value && !is_array<_Up>::value>>
  _Up& operator*() const noexcept {
    return *_M_ptr;
  }
  template <class _Up = _Tp, class = enable_if_t<!is_array<_Up>::value>>
  element_type* operator->() const noexcept {
    return _M_ptr;
  }
  template <class _Up = _Tp, class = enable_if_t<is_array<_Up>::value>>
  remove_extent_t<_Up>& operator[](ptrdiff_t __i) const {
    return _M_ptr[__i];
  }
  long use_count() const noexcept { return _M_refcount._M_get_use_count(); }
#if __cplusplus <= 201703L
  bool unique() const noexcept { return use_count() == 1; }
#endif
  explicit operator bool() const noexcept { return _M_ptr != nullptr; }

  // Compares blocks, not pointers. Two aliasing pointers to different members of one object
  // compare equivalent here, although == calls them different.
  template <class _Yp>
  bool owner_before(const shared_ptr<_Yp>& __r) const noexcept {
    return _M_refcount._M_less(__r._M_refcount);
  }
  template <class _Yp>
  bool owner_before(const weak_ptr<_Yp>& __r) const noexcept {
    return _M_refcount._M_less(__r._M_refcount);
  }

 private:
  template <class>
  friend class shared_ptr;
  template <class>
  friend class weak_ptr;
  template <class _Up, class _Alloc, class... _Args>
  friend shared_ptr<_Up> allocate_shared(const _Alloc&, _Args&&...);
  template <class _Dp, class _Up>
  friend _Dp* get_deleter(const shared_ptr<_Up>&) noexcept;

  struct _Inplace_tag {};
  // Relies on _M_ptr being declared before _M_refcount. It is set to null first, then the count's
  // constructor writes the object's address into it through a reference; in the reverse order the
  // null would overwrite that address.
  template <class _Alloc, class... _Args>
  shared_ptr(_Inplace_tag, const _Alloc& __a, _Args&&... __args)
      : _M_ptr(nullptr),
        _M_refcount(_M_ptr, static_cast<_Sp_counted_ptr_inplace<_Tp, _Alloc>*>(nullptr), __a,
                    std::forward<_Args>(__args)...) {
    _M_enable_shared_from_this_with(_M_ptr);
  }
  template <class _Yp>
  void _M_adopt(_Yp* __p, false_type) {
    _M_refcount = __shared_count(__p);
    _M_enable_shared_from_this_with(__p);
  }
  // The array form: releases with delete[]. It does no enable_shared_from_this step, as the
  // pointer is to elements of an array.
  template <class _Yp>
  void _M_adopt(_Yp* __p, true_type) {
    _M_refcount = __shared_count(__p, default_delete<_Yp[]>(), allocator<void>());
  }

  // Tells the object about its first owner, so that shared_from_this can find the block. A null
  // pointer is skipped; types without a usable base pick the empty overload below.
  template <class _Yp>
  enable_if_t<__sp::__has_esft<_Yp>::value> _M_enable_shared_from_this_with(_Yp* __p) noexcept {
    if (__p)
      __enable_shared_from_this_base(_M_refcount, __p)
          ->_M_weak_assign(const_cast<remove_cv_t<_Yp>*>(__p), _M_refcount);
  }
  template <class _Yp>
  enable_if_t<!__sp::__has_esft<_Yp>::value> _M_enable_shared_from_this_with(_Yp*) noexcept {}

  element_type* _M_ptr;
  __shared_count _M_refcount;
};

#if __cplusplus >= 201703L
template <class _Tp>
shared_ptr(weak_ptr<_Tp>) -> shared_ptr<_Tp>;
template <class _Tp, class _Dp>
shared_ptr(unique_ptr<_Tp, _Dp>) -> shared_ptr<_Tp>;
#endif

// Watches an object without owning it. The stored pointer may dangle once the owners are gone, so
// it is handed out only through lock, which first secures an owner reference.
template <class _Tp>
class weak_ptr {
 public:
  typedef remove_extent_t<_Tp> element_type;

  constexpr weak_ptr() noexcept : _M_ptr(nullptr), _M_refcount() {}
  weak_ptr(const weak_ptr&) noexcept = default;
  // Converts the pointer through lock because going from a derived class to a virtual base reads
  // the object, which must still be alive then. An expired source gives a null pointer but still
  // shares the block, so owner_before keeps working.
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  weak_ptr(const weak_ptr<_Yp>& __r) noexcept
      : _M_ptr(__r.lock().get()), _M_refcount(__r._M_refcount) {}
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  weak_ptr(const shared_ptr<_Yp>& __r) noexcept
      : _M_ptr(__r._M_ptr), _M_refcount(__r._M_refcount) {}
  weak_ptr(weak_ptr&& __r) noexcept : _M_ptr(__r._M_ptr), _M_refcount(std::move(__r._M_refcount)) {
    __r._M_ptr = nullptr;
  }
  // The pointer is initialized first, as declared, so lock runs while __r still has its reference;
  // after the move it would find nothing.
  template <class _Yp, class = enable_if_t<__sp::__compatible<_Yp, _Tp>::value>>
  weak_ptr(weak_ptr<_Yp>&& __r) noexcept
      : _M_ptr(__r.lock().get()), _M_refcount(std::move(__r._M_refcount)) {
    __r._M_ptr = nullptr;
  }
  ~weak_ptr() = default;

  weak_ptr& operator=(const weak_ptr&) noexcept = default;
  template <class _Yp>
  enable_if_t<__sp::__compatible<_Yp, _Tp>::value, weak_ptr&> operator=(
      const weak_ptr<_Yp>& __r) noexcept {
    // Takes the pointer while __r still refers to its block, and under an owner reference as in
    // the converting constructor.
    _M_ptr = __r.lock().get();
    _M_refcount = __r._M_refcount;
    return *this;
  }
  template <class _Yp>
  enable_if_t<__sp::__compatible<_Yp, _Tp>::value, weak_ptr&> operator=(
      const shared_ptr<_Yp>& __r) noexcept {
    _M_ptr = __r._M_ptr;
    _M_refcount = __r._M_refcount;
    return *this;
  }
  weak_ptr& operator=(weak_ptr&& __r) noexcept {
    weak_ptr(std::move(__r)).swap(*this);
    return *this;
  }
  template <class _Yp>
  enable_if_t<__sp::__compatible<_Yp, _Tp>::value, weak_ptr&> operator=(
      weak_ptr<_Yp>&& __r) noexcept {
    weak_ptr(std::move(__r)).swap(*this);
    return *this;
  }

  void swap(weak_ptr& __r) noexcept {
    element_type* __tmp = __r._M_ptr;
    __r._M_ptr = _M_ptr;
    _M_ptr = __tmp;
    _M_refcount._M_swap(__r._M_refcount);
  }
  void reset() noexcept { weak_ptr().swap(*this); }

  long use_count() const noexcept { return _M_refcount._M_get_use_count(); }
  // A true answer is final for this reference, but false may be outdated at once in a threaded
  // program. Use lock and test its result rather than asking here first.
  bool expired() const noexcept { return use_count() == 0; }
  // Tries to take an owner reference in one step and copies the pointer only if that worked. With
  // an owner left, a use count of 1 becomes 2; with none left the count stays 0 and the result is
  // empty.
  shared_ptr<_Tp> lock() const noexcept {
    shared_ptr<_Tp> __r;
    __shared_count __c(_M_refcount, nothrow);
    if (__c._M_valid()) {
      __r._M_refcount._M_swap(__c);
      __r._M_ptr = _M_ptr;
    }
    return __r;
  }

  template <class _Yp>
  bool owner_before(const shared_ptr<_Yp>& __r) const noexcept {
    return _M_refcount._M_less(__r._M_refcount);
  }
  template <class _Yp>
  bool owner_before(const weak_ptr<_Yp>& __r) const noexcept {
    return _M_refcount._M_less(__r._M_refcount);
  }

 private:
  template <class>
  friend class shared_ptr;
  template <class>
  friend class weak_ptr;
  friend class enable_shared_from_this<_Tp>;

  // Sets the reference only when no live owner is recorded. A second shared_ptr built over the
  // same object with its own block thus does not replace the first, while an object whose earlier
  // owners are all gone can be adopted afresh.
  void _M_assign(element_type* __p, const __shared_count& __c) noexcept {
    if (use_count() == 0) {
      _M_ptr = __p;
      _M_refcount = __c;
    }
  }

  element_type* _M_ptr;
  __weak_count _M_refcount;
};

#if __cplusplus >= 201703L
template <class _Tp>
weak_ptr(shared_ptr<_Tp>) -> weak_ptr<_Tp>;
#endif

// A base that lets an object find its own control block. _M_weak_this starts empty and is filled
// by shared_ptr's constructors after the block is made, so it is not usable yet in the derived
// class's constructor.
template <class _Tp>
class enable_shared_from_this {
 protected:
  constexpr enable_shared_from_this() noexcept {}
  // Copying and assigning leave _M_weak_this alone: it belongs to the owners of this very object,
  // and a copy of the object has different owners or none.
  enable_shared_from_this(const enable_shared_from_this&) noexcept {}
  enable_shared_from_this& operator=(const enable_shared_from_this&) noexcept { return *this; }
  ~enable_shared_from_this() {}

 public:
  // Throws bad_weak_ptr if no shared_ptr owns the object, for instance one on the stack or one
  // still being constructed.
  shared_ptr<_Tp> shared_from_this() { return shared_ptr<_Tp>(_M_weak_this); }
  shared_ptr<const _Tp> shared_from_this() const { return shared_ptr<const _Tp>(_M_weak_this); }
#if __cplusplus >= 201703L
  weak_ptr<_Tp> weak_from_this() noexcept { return _M_weak_this; }
  weak_ptr<const _Tp> weak_from_this() const noexcept { return _M_weak_this; }
#endif

 private:
  template <class>
  friend class shared_ptr;
  template <class _Tp1>
  void _M_weak_assign(_Tp1* __p, const __shared_count& __c) const noexcept {
    _M_weak_this._M_assign(__p, __c);
  }
  // Found by argument-dependent lookup from shared_ptr's constructors; the
  // conversion fails (and the hook is skipped) for an ambiguous or private base.
  friend const enable_shared_from_this* __enable_shared_from_this_base(
      const __shared_count&, const enable_shared_from_this* __p) {
    return __p;
  }

  // Mutable because the hook reaches it through a pointer to const, so that objects first owned as
  // const can be registered too.
  mutable weak_ptr<_Tp> _M_weak_this;
};

namespace __sp {
// Chosen when the hook call compiles for a _Tp*. An ambiguous or inaccessible base makes the
// expression invalid, and the type counts as having no such base.
template <class _Tp>
struct __has_esft<_Tp, void_t<decltype(__enable_shared_from_this_base(
                           declval<const __shared_count&>(), declval<_Tp*>()))>> : true_type {};
}  // namespace __sp

// One allocation holds both the counts and the object. The tag selects the private constructor
// that builds the object in place.
template <class _Tp, class _Alloc, class... _Args>
shared_ptr<_Tp> allocate_shared(const _Alloc& __a, _Args&&... __args) {
  static_assert(!is_array<_Tp>::value, "allocate_shared of an array");
  return shared_ptr<_Tp>(typename shared_ptr<_Tp>::_Inplace_tag(), __a,
                         std::forward<_Args>(__args)...);
}
template <class _Tp, class... _Args>
shared_ptr<_Tp> make_shared(_Args&&... __args) {
  return std::allocate_shared<_Tp>(allocator<remove_cv_t<_Tp>>(), std::forward<_Args>(__args)...);
}

template <class _Tp>
void swap(shared_ptr<_Tp>& __a, shared_ptr<_Tp>& __b) noexcept {
  __a.swap(__b);
}
template <class _Tp>
void swap(weak_ptr<_Tp>& __a, weak_ptr<_Tp>& __b) noexcept {
  __a.swap(__b);
}

// Gives null when there is no block, when the deleter has another type, or when the program is
// built without type information. The pointer leads into the block, so it must not outlive the
// last reference.
template <class _Dp, class _Tp>
_Dp* get_deleter(const shared_ptr<_Tp>& __p) noexcept {
#if __cpp_rtti
  return static_cast<_Dp*>(__p._M_refcount._M_get_deleter(typeid(_Dp)));
#else
  (void)__p;
  return nullptr;
#endif
}

// This cast and the ones below use the aliasing constructor, so the result shares the block of
// __r. Building a shared_ptr from the cast raw pointer would make a second block and destroy the
// object twice.
template <class _Tp, class _Up>
shared_ptr<_Tp> static_pointer_cast(const shared_ptr<_Up>& __r) noexcept {
  return shared_ptr<_Tp>(__r, static_cast<typename shared_ptr<_Tp>::element_type*>(__r.get()));
}
template <class _Tp, class _Up>
shared_ptr<_Tp> const_pointer_cast(const shared_ptr<_Up>& __r) noexcept {
  return shared_ptr<_Tp>(__r, const_cast<typename shared_ptr<_Tp>::element_type*>(__r.get()));
}
template <class _Tp, class _Up>
shared_ptr<_Tp> reinterpret_pointer_cast(const shared_ptr<_Up>& __r) noexcept {
  return shared_ptr<_Tp>(__r, reinterpret_cast<typename shared_ptr<_Tp>::element_type*>(__r.get()));
}
#if __cpp_rtti
template <class _Tp, class _Up>
shared_ptr<_Tp> dynamic_pointer_cast(const shared_ptr<_Up>& __r) noexcept {
  // A failed cast returns an empty pointer with no share in the ownership, rather than a null
  // pointer that keeps the object alive.
  if (auto* __p = dynamic_cast<typename shared_ptr<_Tp>::element_type*>(__r.get()))
    return shared_ptr<_Tp>(__r, __p);
  return shared_ptr<_Tp>();
}
#endif

template <class _Tp, class _Up>
bool operator==(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  return __a.get() == __b.get();
}
template <class _Tp, class _Up>
bool operator!=(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  return __a.get() != __b.get();
}
// Both sides are brought to a common pointer type before the addresses are compared, because
// converting a derived pointer to a base may shift it. The remaining relational operators are
// derived from this one.
template <class _Tp, class _Up>
bool operator<(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  typedef common_type_t<typename shared_ptr<_Tp>::element_type*,
                        typename shared_ptr<_Up>::element_type*>
      _Cp;
  return __sp::__less(static_cast<_Cp>(__a.get()), static_cast<_Cp>(__b.get()));
}
template <class _Tp, class _Up>
bool operator>(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  return __b < __a;
}
template <class _Tp, class _Up>
bool operator<=(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  return !(__b < __a);
}
template <class _Tp, class _Up>
bool operator>=(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) noexcept {
  return !(__a < __b);
}
template <class _Tp>
bool operator==(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return !__a;
}
template <class _Tp>
bool operator==(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return !__a;
}
template <class _Tp>
bool operator!=(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return static_cast<bool>(__a);
}
template <class _Tp>
bool operator!=(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return static_cast<bool>(__a);
}
// Orders against the address of the null pointer, so these mixed operators agree with the ordering
// between two shared_ptr.
template <class _Tp>
bool operator<(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return __sp::__less(__a.get(), nullptr);
}
template <class _Tp>
bool operator<(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return __sp::__less(nullptr, __a.get());
}
template <class _Tp>
bool operator>(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return nullptr < __a;
}
template <class _Tp>
bool operator>(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return __a < nullptr;
}
template <class _Tp>
bool operator<=(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return !(nullptr < __a);
}
template <class _Tp>
bool operator<=(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return !(__a < nullptr);
}
template <class _Tp>
bool operator>=(const shared_ptr<_Tp>& __a, nullptr_t) noexcept {
  return !(__a < nullptr);
}
template <class _Tp>
bool operator>=(nullptr_t, const shared_ptr<_Tp>& __a) noexcept {
  return !(nullptr < __a);
}

template <class _Ch, class _Tr, class _Tp>
basic_ostream<_Ch, _Tr>& operator<<(basic_ostream<_Ch, _Tr>& __os, const shared_ptr<_Tp>& __p) {
  __os << __p.get();
  return __os;
}

// Orders smart pointers by the block they share, for use as a comparison in ordered containers. An
// expired weak_ptr keeps its place there, since its block address does not change while the
// reference exists.
template <class _Tp = void>
struct owner_less;
template <class _Tp>
struct owner_less<shared_ptr<_Tp>> {
  bool operator()(const shared_ptr<_Tp>& __a, const shared_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  bool operator()(const shared_ptr<_Tp>& __a, const weak_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  bool operator()(const weak_ptr<_Tp>& __a, const shared_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
};
template <class _Tp>
struct owner_less<weak_ptr<_Tp>> {
  bool operator()(const weak_ptr<_Tp>& __a, const weak_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  bool operator()(const shared_ptr<_Tp>& __a, const weak_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  bool operator()(const weak_ptr<_Tp>& __a, const shared_ptr<_Tp>& __b) const noexcept {
    return __a.owner_before(__b);
  }
};
// Takes any mix of shared_ptr and weak_ptr of any pointed-to types. The is_transparent member lets
// the ordered containers look up a key of another type without converting it.
template <>
struct owner_less<void> {
  template <class _Tp, class _Up>
  bool operator()(const shared_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  template <class _Tp, class _Up>
  bool operator()(const shared_ptr<_Tp>& __a, const weak_ptr<_Up>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  template <class _Tp, class _Up>
  bool operator()(const weak_ptr<_Tp>& __a, const shared_ptr<_Up>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  template <class _Tp, class _Up>
  bool operator()(const weak_ptr<_Tp>& __a, const weak_ptr<_Up>& __b) const noexcept {
    return __a.owner_before(__b);
  }
  typedef void is_transparent;
};

// Hashes only the pointer that == compares, so equal pointers hash alike even when their blocks
// differ.
template <class _Tp>
struct hash<shared_ptr<_Tp>> {
  size_t operator()(const shared_ptr<_Tp>& __p) const noexcept {
    return hash<typename shared_ptr<_Tp>::element_type*>()(__p.get());
  }
};

// Atomic access to a shared_ptr object, under the pool mutex of its address.
template <class _Tp>
bool atomic_is_lock_free(const shared_ptr<_Tp>*) {
  return false;
}
// The memory order is ignored, since the mutex gives the ordering. The returned copy is made while
// the lock is held, so its owner reference is counted before another thread can swap the object
// out.
template <class _Tp>
shared_ptr<_Tp> atomic_load_explicit(const shared_ptr<_Tp>* __p, memory_order) {
  _Sp_locker __lock(__p);
  return *__p;
}
template <class _Tp>
shared_ptr<_Tp> atomic_load(const shared_ptr<_Tp>* __p) {
  return std::atomic_load_explicit(__p, memory_order_seq_cst);
}
// __r is passed by value so that after the swap it carries the old value out. Destroying that
// under the lock could run a destructor that uses these functions and needs the same mutex.
template <class _Tp>
void atomic_store_explicit(shared_ptr<_Tp>* __p, shared_ptr<_Tp> __r, memory_order) {
  {
    _Sp_locker __lock(__p);
    __p->swap(__r);
  }
  // The old value is released here, outside the lock.
}
template <class _Tp>
void atomic_store(shared_ptr<_Tp>* __p, shared_ptr<_Tp> __r) {
  std::atomic_store_explicit(__p, std::move(__r), memory_order_seq_cst);
}
// The result is moved from __r before the lock is released; the old value passes to the caller, so
// nothing is destroyed under the mutex.
template <class _Tp>
shared_ptr<_Tp> atomic_exchange_explicit(shared_ptr<_Tp>* __p, shared_ptr<_Tp> __r, memory_order) {
  _Sp_locker __lock(__p);
  __p->swap(__r);
  return __r;
}
template <class _Tp>
shared_ptr<_Tp> atomic_exchange(shared_ptr<_Tp>* __p, shared_ptr<_Tp> __r) {
  return std::atomic_exchange_explicit(__p, std::move(__r), memory_order_seq_cst);
}
// Replaces *__p with __w if it matches *__v, else loads *__p into *__v. Both addresses are locked
// because both objects may be written, and they may share a pool mutex, which the two-address
// locker deals with.
template <class _Tp>
bool atomic_compare_exchange_strong_explicit(shared_ptr<_Tp>* __p, shared_ptr<_Tp>* __v,
                                             shared_ptr<_Tp> __w, memory_order, memory_order) {
  shared_ptr<_Tp> __old;  // released after the lock, like __w on failure
  _Sp_locker __lock(__p, __v);
  owner_less<shared_ptr<_Tp>> __ol;
  // A match needs the same pointer and the same block. Two aliasing pointers with equal addresses
  // but different owners do not match; neither ordering before the other is how equal blocks show.
  if (*__p == *__v && !__ol(*__p, *__v) && !__ol(*__v, *__p)) {
    // Moving the old value out leaves *__p empty, so the assignment that follows has nothing to
    // release while the mutex is held.
    __old = std::move(*__p);
    *__p = std::move(__w);
    return true;
  }
  // The expected value goes to __old for the same reason, then *__v receives a copy of what *__p
  // holds now, ready for the caller's next try.
  __old = std::move(*__v);
  *__v = *__p;
  return false;
}
template <class _Tp>
bool atomic_compare_exchange_strong(shared_ptr<_Tp>* __p, shared_ptr<_Tp>* __v,
                                    shared_ptr<_Tp> __w) {
  return std::atomic_compare_exchange_strong_explicit(__p, __v, std::move(__w),
                                                      memory_order_seq_cst, memory_order_seq_cst);
}
// Forwards to the strong form, so it does not fail without a real mismatch; callers' retry loops
// work unchanged.
template <class _Tp>
bool atomic_compare_exchange_weak_explicit(shared_ptr<_Tp>* __p, shared_ptr<_Tp>* __v,
                                           shared_ptr<_Tp> __w, memory_order __s,
                                           memory_order __f) {
  return std::atomic_compare_exchange_strong_explicit(__p, __v, std::move(__w), __s, __f);
}
template <class _Tp>
bool atomic_compare_exchange_weak(shared_ptr<_Tp>* __p, shared_ptr<_Tp>* __v, shared_ptr<_Tp> __w) {
  return std::atomic_compare_exchange_strong_explicit(__p, __v, std::move(__w),
                                                      memory_order_seq_cst, memory_order_seq_cst);
}

}  // namespace std

#endif
