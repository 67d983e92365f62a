// std::unique_ptr, std::default_delete and std::make_unique.
#ifndef _TESSEL_UNIQUE_PTR_H
#define _TESSEL_UNIQUE_PTR_H

#include <__tessel/config.h>
#include <__tessel/functional_hash.h>
#include <__tessel/move.h>
#include <cstddef>
#include <type_traits>

namespace std {

// The stateless default deleter for single objects. It pairs with plain new, while the array
// specialization pairs with new[].
template <class _Tp>
struct default_delete {
  constexpr default_delete() noexcept = default;
  // Lets the deleter of a derived class convert to that of its base when the pointers convert.
  // Deleting through the base pointer then needs a virtual destructor in the base.
  template <class _Up, class = enable_if_t<is_convertible<_Up*, _Tp*>::value>>
  default_delete(const default_delete<_Up>&) noexcept {}
  void operator()(_Tp* __p) const {
    static_assert(!is_void<_Tp>::value, "cannot delete a pointer to void");
    // sizeof on an incomplete type does not compile, which stops a delete that could not see the
    // destructor. The type therefore has to be complete where the deleter is instantiated, not
    // where the unique_ptr is declared.
    static_assert(sizeof(_Tp) > 0, "cannot delete a pointer to an incomplete type");
    delete __p;
  }
};

// Uses delete[], and compares pointers to arrays so that only qualifiers may be added. int* is
// accepted for const int[], but Derived* is refused for Base[], since indexing and delete[]
// through a base pointer would use the wrong element size.
template <class _Tp>
struct default_delete<_Tp[]> {
  constexpr default_delete() noexcept = default;
  template <class _Up, class = enable_if_t<is_convertible<_Up (*)[], _Tp (*)[]>::value>>
  default_delete(const default_delete<_Up[]>&) noexcept {}
  // A template, so that the argument keeps its own type and the constraint can reject it before
  // any implicit derived-to-base conversion happens.
  template <class _Up>
  enable_if_t<is_convertible<_Up (*)[], _Tp (*)[]>::value> operator()(_Up* __p) const {
    static_assert(sizeof(_Tp) > 0, "cannot delete a pointer to an incomplete type");
    delete[] __p;
  }
};

namespace __up {

// The deleter beside the pointer, taking no room when it is empty.
template <class _Dp, bool = is_empty<_Dp>::value && !is_final<_Dp>::value>
struct __holder : private _Dp {
  __holder() = default;
  template <class _Ep>
  explicit __holder(_Ep&& __d) : _Dp(std::forward<_Ep>(__d)) {}
  // The base is private, but the conversion is legal inside the class, so this is the way for
  // outer code to reach the deleter.
  _Dp& __get() noexcept { return *this; }
  const _Dp& __get() const noexcept { return *this; }
};
// Chosen for deleters that hold state, for final classes, which cannot be base classes, and for
// function pointers and references, which are not classes at all. The deleter is then an ordinary
// member.
template <class _Dp>
struct __holder<_Dp, false> {
  _Dp __d_;
  // Value-initializes the member. A reference deleter cannot be built this way, but the body is
  // compiled only if used, and unique_ptr's constraints keep such deleters away from it.
  __holder() : __d_() {}
  template <class _Ep>
  explicit __holder(_Ep&& __d) : __d_(std::forward<_Ep>(__d)) {}
  _Dp& __get() noexcept { return __d_; }
  const _Dp& __get() const noexcept { return __d_; }
};

// Picks the stored pointer type: plain _Tp* unless the specialization below matches.
template <class _Tp, class _Dp, class = void>
struct __pointer {
  typedef _Tp* type;
};
// Matches when the deleter names a nested type pointer, which lets it manage handles that are not
// raw pointers. The reference is stripped first because a reference type has no members.
template <class _Tp, class _Dp>
struct __pointer<_Tp, _Dp, void_t<typename remove_reference_t<_Dp>::pointer>> {
  typedef typename remove_reference_t<_Dp>::pointer type;
};

// Joins deleter and pointer in one object. With 8-byte pointers, an empty deleter such as
// default_delete normally leaves the whole at 8 bytes, while a function pointer deleter makes it
// 16.
template <class _Tp, class _Dp>
struct __impl : __holder<_Dp> {
  typedef typename __pointer<_Tp, _Dp>::type pointer;
  pointer __p_;
  // Value-initializing the pointer makes it null, the state that means nothing is owned.
  __impl() : __holder<_Dp>(), __p_() {}
  explicit __impl(pointer __p) : __holder<_Dp>(), __p_(__p) {}
  template <class _Ep>
  __impl(pointer __p, _Ep&& __d) : __holder<_Dp>(std::forward<_Ep>(__d)), __p_(__p) {}
};

}  // namespace __up

// Sole owner of one object. A non-null stored pointer is one this object must pass to its deleter,
// and every transfer goes through release so that two owners never hold it at once.
template <class _Tp, class _Dp = default_delete<_Tp>>
class unique_ptr {
  __up::__impl<_Tp, _Dp> __m_;

  // What a converting move requires; assignment (_Assign) asks nothing of
  // the deleter's type but that it assigns, which it checks itself.
  template <class _Up, class _Ep, bool _Assign = false>
  using __convertible =
      integral_constant<bool, is_convertible<typename unique_ptr<_Up, _Ep>::pointer,
                                             typename __up::__pointer<_Tp, _Dp>::type>::value &&
                                  !is_array<_Up>::value &&
                                  (_Assign ||
                                   (is_reference<_Dp>::value ? is_same<_Ep, _Dp>::value
                                                             : is_convertible<_Ep, _Dp>::value))>;

 public:
  typedef typename __up::__pointer<_Tp, _Dp>::type pointer;
  typedef _Tp element_type;
  typedef _Dp deleter_type;

  // Pointer deleters are excluded because a default one would be a null function pointer, called
  // later on destruction. The dummy parameter _Ep delays the check until the constructor is
  // considered, so the class itself still compiles with such a deleter.
  template <class _Ep = _Dp,
            class = enable_if_t<is_default_constructible<_Ep>::value && !is_pointer<_Ep>::value>>
  constexpr unique_ptr() noexcept : __m_() {}
  template <class _Ep = _Dp,
            class = enable_if_t<is_default_constructible<_Ep>::value && !is_pointer<_Ep>::value>>
  constexpr unique_ptr(nullptr_t) noexcept : __m_() {}
  // Explicit, so a raw pointer is not silently taken over by a function call or a return
  // statement.
  template <class _Ep = _Dp,
            class = enable_if_t<is_default_constructible<_Ep>::value && !is_pointer<_Ep>::value>>
  explicit unique_ptr(pointer __p) noexcept : __m_(__p) {}

  // For a reference deleter the parameter is that reference, so the unique_ptr binds to the
  // caller's object, which must outlive it. Otherwise the deleter is copied.
  template <class _Ep = _Dp, class = enable_if_t<is_constructible<_Ep, const _Ep&>::value>>
  unique_ptr(pointer __p, conditional_t<is_reference<_Dp>::value, _Dp, const _Dp&> __d) noexcept
      : __m_(__p, __d) {}
  // Moves the deleter in, which allows move-only deleters; reference deleters are left to the
  // deleted overload below.
  template <class _Ep = _Dp,
            class = enable_if_t<is_constructible<_Ep, _Ep&&>::value && !is_reference<_Ep>::value>>
  unique_ptr(pointer __p, remove_reference_t<_Dp>&& __d) noexcept : __m_(__p, std::move(__d)) {}
  // A reference deleter would dangle bound to a temporary.
  template <class _Ep = _Dp, class = enable_if_t<is_reference<_Ep>::value>, class = void>
  unique_ptr(pointer, remove_reference_t<_Dp>&&) = delete;

  // release empties the source before this object is complete. Forwarding as _Dp moves a value
  // deleter but passes a reference deleter on as the same lvalue.
  unique_ptr(unique_ptr&& __u) noexcept
      : __m_(__u.release(), std::forward<_Dp>(__u.get_deleter())) {}
  // Takes unique_ptr<Derived> into unique_ptr<Base>, say. Array sources are refused, since a
  // single-object deleter would then receive memory from new[]. With a reference deleter the two
  // deleter types must be identical.
  template <class _Up, class _Ep, class = enable_if_t<__convertible<_Up, _Ep>::value>>
  unique_ptr(unique_ptr<_Up, _Ep>&& __u) noexcept
      : __m_(__u.release(), std::forward<_Ep>(__u.get_deleter())) {}

  unique_ptr(const unique_ptr&) = delete;
  unique_ptr& operator=(const unique_ptr&) = delete;

  ~unique_ptr() {
    // The deleter is not called for null, so custom deleters need not handle it. Comparing with
    // pointer() also works for pointer types that are classes.
    if (__m_.__p_ != pointer()) get_deleter()(__m_.__p_);
  }

  unique_ptr& operator=(unique_ptr&& __u) noexcept {
    // The order matters: reset destroys the old object with the old deleter, and only then is the
    // deleter replaced. Self-move is harmless, because release empties the pointer first and reset
    // puts the same value back with nothing to delete.
    reset(__u.release());
    get_deleter() = std::forward<_Dp>(__u.get_deleter());
    return *this;
  }
  // The deleter only has to be assignable here, not convertible, because an existing deleter is
  // being overwritten and none is constructed.
  template <class _Up, class _Ep>
  enable_if_t<__convertible<_Up, _Ep, true>::value && is_assignable<_Dp&, _Ep&&>::value,
              unique_ptr&>
  operator=(unique_ptr<_Up, _Ep>&& __u) noexcept {
    reset(__u.release());
    get_deleter() = std::forward<_Ep>(__u.get_deleter());
    return *this;
  }
  unique_ptr& operator=(nullptr_t) noexcept {
    reset();
    return *this;
  }

  // add_lvalue_reference_t leaves void as void, so unique_ptr<void, D> can still be declared.
  // Dereferencing requires a non-null pointer.
  add_lvalue_reference_t<_Tp> operator*() const { return *__m_.__p_; }
  pointer operator->() const noexcept { return __m_.__p_; }
  pointer get() const noexcept { return __m_.__p_; }
  deleter_type& get_deleter() noexcept { return __m_.__get(); }
  const deleter_type& get_deleter() const noexcept { return __m_.__get(); }
  explicit operator bool() const noexcept { return __m_.__p_ != pointer(); }

  // Gives up ownership without calling the deleter; the caller becomes responsible for the
  // returned pointer.
  pointer release() noexcept {
    pointer __p = __m_.__p_;
    __m_.__p_ = pointer();
    return __p;
  }
  // Must not be given the pointer already held, which would be deleted and yet remain stored.
  void reset(pointer __p = pointer()) noexcept {
    pointer __old = __m_.__p_;
    // The new pointer is stored before the old object is deleted, so if that object's destructor
    // reaches back to this unique_ptr, it finds the new value and cannot trigger a second delete
    // of the old one.
    __m_.__p_ = __p;
    if (__old != pointer()) get_deleter()(__old);
  }
  void swap(unique_ptr& __u) noexcept {
    using std::swap;
    swap(__m_.__p_, __u.__m_.__p_);
    // Deleters travel with their pointers, so each object is still destroyed by the deleter it
    // came with.
    swap(get_deleter(), __u.get_deleter());
  }
};

// The array form offers indexing in place of * and ->, and filters incoming pointers by type. It
// does not record the length, so bounds are the caller's concern.
template <class _Tp, class _Dp>
class unique_ptr<_Tp[], _Dp> {
  __up::__impl<_Tp, _Dp> __m_;

  // Pointers that may be taken: the pointer type itself, null, or (for
  // plain pointers) a pointer to an element type that only adds qualifiers.
  template <class _Up>
  using __ok_ptr =
      integral_constant<bool, is_same<_Up, typename __up::__pointer<_Tp, _Dp>::type>::value ||
                                  is_same<_Up, nullptr_t>::value ||
                                  (is_same<typename __up::__pointer<_Tp, _Dp>::type, _Tp*>::value &&
                                   is_pointer<_Up>::value &&
                                   is_convertible<remove_pointer_t<_Up> (*)[], _Tp (*)[]>::value)>;
  // Array to array only, with plain pointers on both sides and element types differing at most in
  // qualifiers. _Up2 is a defaulted parameter so that its member types are looked up during
  // substitution, where a failure just drops the overload.
  template <class _Up, class _Ep, bool _Assign = false, class _Up2 = unique_ptr<_Up, _Ep>>
  using __convertible = integral_constant<
      bool, is_array<_Up>::value &&
                is_same<typename __up::__pointer<_Tp, _Dp>::type, _Tp*>::value &&
                is_same<typename _Up2::pointer, typename _Up2::element_type*>::value &&
                is_convertible<typename _Up2::element_type (*)[], _Tp (*)[]>::value &&
                (_Assign || (is_reference<_Dp>::value ? is_same<_Ep, _Dp>::value
                                                      : is_convertible<_Ep, _Dp>::value))>;

 public:
  typedef typename __up::__pointer<_Tp, _Dp>::type pointer;
  typedef _Tp element_type;
  typedef _Dp deleter_type;

  template <class _Ep = _Dp,
            class = enable_if_t<is_default_constructible<_Ep>::value && !is_pointer<_Ep>::value>>
  constexpr unique_ptr() noexcept : __m_() {}
  template <class _Ep = _Dp,
            class = enable_if_t<is_default_constructible<_Ep>::value && !is_pointer<_Ep>::value>>
  constexpr unique_ptr(nullptr_t) noexcept : __m_() {}
  // The pointer is deduced as _Up so that __ok_ptr can inspect its real type; a parameter of type
  // pointer would let Derived* convert to Base* unnoticed.
  template <class _Up, class _Ep = _Dp,
            class = enable_if_t<__ok_ptr<_Up>::value && is_default_constructible<_Ep>::value &&
                                !is_pointer<_Ep>::value>>
  explicit unique_ptr(_Up __p) noexcept : __m_(__p) {}
  template <class _Up, class _Ep = _Dp,
            class = enable_if_t<__ok_ptr<_Up>::value && is_constructible<_Ep, const _Ep&>::value>>
  unique_ptr(_Up __p, conditional_t<is_reference<_Dp>::value, _Dp, const _Dp&> __d) noexcept
      : __m_(__p, __d) {}
  template <class _Up, class _Ep = _Dp,
            class = enable_if_t<__ok_ptr<_Up>::value && is_constructible<_Ep, _Ep&&>::value &&
                                !is_reference<_Ep>::value>>
  unique_ptr(_Up __p, remove_reference_t<_Dp>&& __d) noexcept : __m_(__p, std::move(__d)) {}
  // A reference deleter would dangle bound to a temporary.
  template <class _Up, class _Ep = _Dp,
            class = enable_if_t<__ok_ptr<_Up>::value && is_reference<_Ep>::value>, class = void>
  unique_ptr(_Up, remove_reference_t<_Dp>&&) = delete;

  unique_ptr(unique_ptr&& __u) noexcept
      : __m_(__u.release(), std::forward<_Dp>(__u.get_deleter())) {}
  template <class _Up, class _Ep, class = enable_if_t<__convertible<_Up, _Ep>::value>>
  unique_ptr(unique_ptr<_Up, _Ep>&& __u) noexcept
      : __m_(__u.release(), std::forward<_Ep>(__u.get_deleter())) {}

  unique_ptr(const unique_ptr&) = delete;
  unique_ptr& operator=(const unique_ptr&) = delete;

  ~unique_ptr() {
    if (__m_.__p_ != pointer()) get_deleter()(__m_.__p_);
  }

  unique_ptr& operator=(unique_ptr&& __u) noexcept {
    // As in the single-object form, the old array goes through the old deleter before that deleter
    // is overwritten.
    reset(__u.release());
    get_deleter() = std::forward<_Dp>(__u.get_deleter());
    return *this;
  }
  template <class _Up, class _Ep>
  enable_if_t<__convertible<_Up, _Ep, true>::value && is_assignable<_Dp&, _Ep&&>::value,
              unique_ptr&>
  operator=(unique_ptr<_Up, _Ep>&& __u) noexcept {
    reset(__u.release());
    get_deleter() = std::forward<_Ep>(__u.get_deleter());
    return *this;
  }
  unique_ptr& operator=(nullptr_t) noexcept {
    reset();
    return *this;
  }

  // No bounds or null check; __i must be below the element count used at allocation.
  _Tp& operator[](size_t __i) const { return __m_.__p_[__i]; }
  pointer get() const noexcept { return __m_.__p_; }
  deleter_type& get_deleter() noexcept { return __m_.__get(); }
  const deleter_type& get_deleter() const noexcept { return __m_.__get(); }
  explicit operator bool() const noexcept { return __m_.__p_ != pointer(); }

  pointer release() noexcept {
    pointer __p = __m_.__p_;
    __m_.__p_ = pointer();
    return __p;
  }
  // Filters _Up as the constructors do, then stores the new pointer before deleting the old array.
  template <class _Up, class = enable_if_t<__ok_ptr<_Up>::value>>
  void reset(_Up __p) noexcept {
    pointer __old = __m_.__p_;
    __m_.__p_ = __p;
    if (__old != pointer()) get_deleter()(__old);
  }
  // Serves both reset() and reset(nullptr), and hands a null of the exact pointer type to the
  // template above.
  void reset(nullptr_t = nullptr) noexcept { reset(pointer()); }
  void swap(unique_ptr& __u) noexcept {
    using std::swap;
    swap(__m_.__p_, __u.__m_.__p_);
    swap(get_deleter(), __u.get_deleter());
  }
};

// Drops out of overload resolution when the deleter cannot be swapped.
template <class _Tp, class _Dp>
enable_if_t<is_swappable<_Dp>::value> swap(unique_ptr<_Tp, _Dp>& __a,
                                           unique_ptr<_Tp, _Dp>& __b) noexcept {
  __a.swap(__b);
}

template <class _T1, class _D1, class _T2, class _D2>
bool operator==(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  return __a.get() == __b.get();
}
template <class _T1, class _D1, class _T2, class _D2>
bool operator!=(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  return __a.get() != __b.get();
}
// Null is handled first: a null left side is less only when the right side is non-null, so two
// nulls are not less than each other. Otherwise both pointers are brought to their common type.
// The >, <= and >= for two unique_ptrs are built on this one.
template <class _T1, class _D1, class _T2, class _D2>
bool operator<(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  typedef common_type_t<typename unique_ptr<_T1, _D1>::pointer,
                        typename unique_ptr<_T2, _D2>::pointer>
      _Cp;
  return __a.get() == nullptr ? __b.get() != nullptr
                              : static_cast<_Cp>(__a.get()) < static_cast<_Cp>(__b.get());
}
template <class _T1, class _D1, class _T2, class _D2>
bool operator>(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  return __b < __a;
}
template <class _T1, class _D1, class _T2, class _D2>
bool operator<=(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  return !(__b < __a);
}
template <class _T1, class _D1, class _T2, class _D2>
bool operator>=(const unique_ptr<_T1, _D1>& __a, const unique_ptr<_T2, _D2>& __b) {
  return !(__a < __b);
}
template <class _Tp, class _Dp>
bool operator==(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) noexcept {
  return !__a;
}
template <class _Tp, class _Dp>
bool operator==(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) noexcept {
  return !__a;
}
template <class _Tp, class _Dp>
bool operator!=(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) noexcept {
  return static_cast<bool>(__a);
}
template <class _Tp, class _Dp>
bool operator!=(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) noexcept {
  return static_cast<bool>(__a);
}
// A null pointer is never less than null, so that case is settled without using the pointer type's
// own <.
template <class _Tp, class _Dp>
bool operator<(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) {
  return __a.get() != nullptr && __a.get() < typename unique_ptr<_Tp, _Dp>::pointer(nullptr);
}
template <class _Tp, class _Dp>
bool operator<(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) {
  return __a.get() != nullptr && typename unique_ptr<_Tp, _Dp>::pointer(nullptr) < __a.get();
}
template <class _Tp, class _Dp>
bool operator>(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) {
  return nullptr < __a;
}
template <class _Tp, class _Dp>
bool operator>(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) {
  return __a < nullptr;
}
template <class _Tp, class _Dp>
bool operator<=(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) {
  return !(nullptr < __a);
}
template <class _Tp, class _Dp>
bool operator<=(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) {
  return !(__a < nullptr);
}
template <class _Tp, class _Dp>
bool operator>=(const unique_ptr<_Tp, _Dp>& __a, nullptr_t) {
  return !(__a < nullptr);
}
template <class _Tp, class _Dp>
bool operator>=(nullptr_t, const unique_ptr<_Tp, _Dp>& __a) {
  return !(nullptr < __a);
}

#if __cplusplus >= 201402L
namespace __up {
// Selects the make_unique overload through its return type. Each form defines just one of
// __single, __array and __invalid, so for a given type the other overloads fail substitution and
// vanish.
template <class _Tp>
struct __make {
  typedef unique_ptr<_Tp> __single;
};
template <class _Tp>
struct __make<_Tp[]> {
  typedef unique_ptr<_Tp[]> __array;
};
// Arrays of known bound such as int[3] land here and reach the deleted overload; the type only
// needs to be named, so it is never defined.
template <class _Tp, size_t _Nm>
struct __make<_Tp[_Nm]> {
  struct __invalid;
};
}  // namespace __up

template <class _Tp, class... _Args>
typename __up::__make<_Tp>::__single make_unique(_Args&&... __args) {
  // Parentheses, not braces: make_unique<vector<int>>(3, 7) makes three elements of value 7, and
  // with no arguments an int is zeroed.
  return unique_ptr<_Tp>(new _Tp(std::forward<_Args>(__args)...));
}
template <class _Tp>
typename __up::__make<_Tp>::__array make_unique(size_t __n) {
  // The trailing parentheses value-initialize the elements, so make_unique<int[]>(4) holds four
  // zeros. The argument is a length, not an initial value.
  return unique_ptr<_Tp>(new remove_extent_t<_Tp>[__n]());
}
template <class _Tp, class... _Args>
typename __up::__make<_Tp>::__invalid make_unique(_Args&&...) = delete;
#endif

// Hashes the stored pointer, not the object it points to, which agrees with operator==. The
// deleter plays no part.
template <class _Tp, class _Dp>
struct hash<unique_ptr<_Tp, _Dp>> {
  size_t operator()(const unique_ptr<_Tp, _Dp>& __p) const noexcept {
    return hash<typename unique_ptr<_Tp, _Dp>::pointer>()(__p.get());
  }
};

}  // namespace std

#endif
