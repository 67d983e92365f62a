// An allocator whose pointer is a class: a random-access pointer wrapper
// that the string must carry as its allocator's pointer type and hand back
// to deallocate, never mixing it up with a plain character pointer. Blocks
// are counted so a test can check that every one is freed.
#ifndef TESSEL_TEST_FANCY_ALLOC_H
#define TESSEL_TEST_FANCY_ALLOC_H

#include <stddef.h>

#include <iterator>
#include <new>
#include <type_traits>

namespace fancy {

// The count sits in a local static of an inline function, so each file including this header, and
// each Alloc<T> whatever its T, shares one counter. It is a plain int, so counted allocations
// belong on one thread.
inline int& live() {
  static int n = 0;
  return n;
}

// Wraps one raw pointer. Null and convertible Ptr values come in implicitly, but the T*
// constructor is private, so code passing a plain pointer where a Ptr is due does not compile.
template <class T>
class Ptr {
 public:
  typedef T element_type;
  typedef ptrdiff_t difference_type;
  typedef std::remove_cv_t<T> value_type;
  typedef T* pointer;
  // For void this yields void instead of an ill-formed reference, which keeps Ptr<void>
  // instantiable.
  typedef std::add_lvalue_reference_t<T> reference;
  typedef std::random_access_iterator_tag iterator_category;
  template <class U>
  using rebind = Ptr<U>;

  Ptr() noexcept : p_(nullptr) {}
  Ptr(decltype(nullptr)) noexcept : p_(nullptr) {}
  // Admits Ptr<char> to Ptr<const char>, not the reverse. It reads through operator->() because p_
  // is private to the other instantiation.
  template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  Ptr(const Ptr<U>& other) noexcept : p_(other.operator->()) {}

  // Only pointer_to (and the allocator) make one from a plain pointer.
  template <class U = T>
  static Ptr pointer_to(std::enable_if_t<!std::is_void<U>::value, U>& r) noexcept {
    return Ptr(&r);
  }
  static Ptr wrap(T* p) noexcept { return Ptr(p); }

  T* operator->() const noexcept { return p_; }
  // U repeats T so that the void check is made at the call; with T itself, merely instantiating
  // Ptr<void> would be an error.
  template <class U = T>
  std::enable_if_t<!std::is_void<U>::value, U&> operator*() const noexcept {
    return *p_;
  }
  template <class U = T>
  std::enable_if_t<!std::is_void<U>::value, U&> operator[](difference_type n) const noexcept {
    return p_[n];
  }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  Ptr& operator++() noexcept {
    ++p_;
    return *this;
  }
  Ptr operator++(int) noexcept { return Ptr(p_++); }
  Ptr& operator--() noexcept {
    --p_;
    return *this;
  }
  Ptr operator--(int) noexcept { return Ptr(p_--); }
  Ptr& operator+=(difference_type n) noexcept {
    p_ += n;
    return *this;
  }
  Ptr& operator-=(difference_type n) noexcept {
    p_ -= n;
    return *this;
  }
  // p is a by-value copy, so += leaves the caller's pointer alone.
  friend Ptr operator+(Ptr p, difference_type n) noexcept { return p += n; }
  friend Ptr operator+(difference_type n, Ptr p) noexcept { return p += n; }
  friend Ptr operator-(Ptr p, difference_type n) noexcept { return p -= n; }
  friend difference_type operator-(Ptr a, Ptr b) noexcept { return a.p_ - b.p_; }
  // By-value friends let either operand convert, so a comparison with nullptr works.
  friend bool operator==(Ptr a, Ptr b) noexcept { return a.p_ == b.p_; }
  friend bool operator!=(Ptr a, Ptr b) noexcept { return a.p_ != b.p_; }
  friend bool operator<(Ptr a, Ptr b) noexcept { return a.p_ < b.p_; }
  friend bool operator>(Ptr a, Ptr b) noexcept { return a.p_ > b.p_; }
  friend bool operator<=(Ptr a, Ptr b) noexcept { return a.p_ <= b.p_; }
  friend bool operator>=(Ptr a, Ptr b) noexcept { return a.p_ >= b.p_; }

 private:
  explicit Ptr(T* p) noexcept : p_(p) {}
  T* p_;
};

template <class T>
struct Alloc {
  typedef T value_type;
  typedef Ptr<T> pointer;

  Alloc() noexcept {}
  template <class U>
  Alloc(const Alloc<U>&) noexcept {}

  Ptr<T> allocate(size_t n) {
    ++live();
    return Ptr<T>::wrap(static_cast<T*>(::operator new(n * sizeof(T))));
  }
  // Takes one block off the count whatever its size; a test that frees everything ends at the
  // value it started from.
  void deallocate(Ptr<T> p, size_t) noexcept {
    --live();
    ::operator delete(p.operator->());
  }
};

// Allocators hold no state, so a block from one may be freed through another.
template <class T, class U>
bool operator==(const Alloc<T>&, const Alloc<U>&) noexcept {
  return true;
}
template <class T, class U>
bool operator!=(const Alloc<T>&, const Alloc<U>&) noexcept {
  return false;
}

}  // namespace fancy

#endif
