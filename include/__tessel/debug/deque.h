// Debug mode's std::deque: the plain deque with checked positions,
// subscripts and ends. Inserting anywhere makes every iterator singular;
// erasing at either end only those of the erased elements (and the
// past-the-end ones at the back), elsewhere all of them.
#ifndef _TESSEL_DEBUG_DEQUE_H
#define _TESSEL_DEBUG_DEQUE_H

#include <__tessel/debug/container.h>

namespace std {
// Layers checks over the plain deque by inheriting both from it and from a base that keeps track
// of the iterators handed out. A member checks its arguments, lets _Base do the work and makes the
// affected iterators singular. Insertions do that after the plain call; erasures and resize do it
// before, because they pick the iterators by positions or a size that the call is about to change.
// An iterator to be returned is wrapped last, or it would become singular together with the
// others.
inline namespace __debug {

// Both bases are public and nothing here is virtual, so a change made through a reference to _Base
// goes around the checks and leaves the tracked iterators as they were.
template <class _Tp, class _Alloc = allocator<_Tp>>
class deque : public __zarn_debug::_Safe_sequence<deque<_Tp, _Alloc>>,
              public __cxx1998::deque<_Tp, _Alloc> {
 public:
  // The plain deque is named through this typedef, and the _Base:: prefix on calls is what selects
  // the unchecked version of a member that this class redefines.
  typedef __cxx1998::deque<_Tp, _Alloc> _Base;

  // This macro and the next have to come before the first member that uses size_type, iterator or
  // const_iterator: both bases depend on the template parameters, so unqualified lookup would not
  // find those names in them.
  _TESSEL_DEBUG_SEQUENCE_COMMON(deque)
  _TESSEL_DEBUG_REVERSE_ITERATORS

  using _Base::empty;
  using _Base::max_size;
  using _Base::size;
  // _M_resized needs the old size, so it runs before the plain resize. With 5 elements, resize(3)
  // makes the iterators at offsets 3, 4 and 5 (the end) singular, resize(8) makes all of them so,
  // and resize(5) none.
  void resize(size_type __n) {
    _M_resized(__n);
    _Base::resize(__n);
  }
  void resize(size_type __n, const _Tp& __v) {
    _M_resized(__n);
    _Base::resize(__n, __v);
  }
  // Every iterator goes, even if the plain call gave no storage back, so a program cannot come to
  // rely on a request that happened to do nothing.
  void shrink_to_fit() noexcept {
    _Base::shrink_to_fit();
    this->_M_invalidate_all();
  }

  _TESSEL_DEBUG_RANDOM_ACCESS(deque)

  void push_front(const _Tp& __x) { emplace_front(__x); }
  // A named rvalue reference is an lvalue, so without std::move the element would be copied. The
  // four push members leave the invalidation to the emplace ones.
  void push_front(_Tp&& __x) { emplace_front(std::move(__x)); }
  void push_back(const _Tp& __x) { emplace_back(__x); }
  void push_back(_Tp&& __x) { emplace_back(std::move(__x)); }
  template <class... _Args>
  _TESSEL_DEBUG_EMPLACED emplace_front(_Args&&... __args) {
    // If constructing the element throws, the invalidation below is not reached and the iterators
    // stay usable, which fits the standard's promise that a failed insertion of one element at
    // either end has no effect.
    _Base::emplace_front(std::forward<_Args>(__args)...);
    this->_M_invalidate_all();
    _TESSEL_DEBUG_RETURN_EMPLACED(_Base::front());
  }
  template <class... _Args>
  _TESSEL_DEBUG_EMPLACED emplace_back(_Args&&... __args) {
    _Base::emplace_back(std::forward<_Args>(__args)...);
    // Adding at the back keeps references to elements valid in a deque but not iterators, hence
    // all of them and not just the past-the-end ones.
    this->_M_invalidate_all();
    _TESSEL_DEBUG_RETURN_EMPLACED(_Base::back());
  }
  void pop_front() noexcept {
    // Has to come first, since the next line steps past begin() and needs an element there. With
    // exactly one element, that step reaches the end, so _M_erasing takes its back branch and the
    // past-the-end iterators go too.
    __zarn_debug::__check_nonempty(*this, "std::deque::pop_front");
    _M_erasing(_Base::begin(), std::next(_Base::begin()));
    _Base::pop_front();
  }
  void pop_back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::pop_back");
    // Relies on the check above: at size 0 the subtraction would wrap to the largest size_type.
    // With 4 elements it gives 3, which covers the last element and the past-the-end position 4.
    _M_invalidate_from(size() - 1);
    _Base::pop_back();
  }

  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::emplace");
    // The result is kept as a plain iterator, which the tracking does not know, so the
    // invalidation on the next line cannot touch it; only then is it wrapped for the caller.
    _Base_iterator __r = _Base::emplace(__pos.base(), std::forward<_Args>(__args)...);
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, const _Tp& __x) { return emplace(__pos, __x); }
  iterator insert(const_iterator __pos, _Tp&& __x) { return emplace(__pos, std::move(__x)); }
  iterator insert(const_iterator __pos, size_type __n, const _Tp& __x) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::insert");
    _Base_iterator __r = _Base::insert(__pos.base(), __n, __x);
    // Also runs when __n is 0, so an insertion of no elements still makes every iterator singular.
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  // The category condition keeps this template away from calls such as insert(pos, 3, 7) on a
  // deque of int: both arguments would deduce as int and match better than size_type and const
  // _Tp&, so the count overload would never be chosen.
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __pos, _InIter __first, _InIter __last) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::insert");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::deque::insert");
    // The plain call reads the source range, so the invalidation has to wait until it is finished.
    _Base_iterator __r = _Base::insert(__pos.base(), __zarn_debug::__unsafe(__first),
                                       __zarn_debug::__unsafe(__last));
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  // The list's ends are plain pointers, so this lands in the range overload above and shares its
  // checks and invalidation.
  iterator insert(const_iterator __pos, initializer_list<_Tp> __l) {
    return insert(__pos, __l.begin(), __l.end());
  }

  iterator erase(const_iterator __pos) {
    __zarn_debug::__check_erase(__pos, *this, "std::deque::erase");
    // Done while the element is still in place, because _M_erasing compares positions against the
    // current begin and end. It can make __pos itself singular, so the next line relies on base()
    // still giving the plain iterator afterwards.
    _M_erasing(__pos.base(), std::next(__pos.base()));
    return iterator(_Base::erase(__pos.base()), this);
  }
  // An empty range passes through _M_erasing without effect, so erasing nothing leaves all
  // iterators usable.
  iterator erase(const_iterator __first, const_iterator __last) {
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::deque::erase");
    _M_erasing(__first.base(), __last.base());
    return iterator(_Base::erase(__first.base(), __last.base()), this);
  }

 private:
  // Makes singular the iterators at offset __n or beyond. The past-the-end position has offset
  // size(), so any __n up to the size includes it: with 5 elements and __n of 3, offsets 3, 4 and
  // 5 go.
  void _M_invalidate_from(size_type __n) const {
    const _Base_const_iterator __start = _Base::begin();
    this->_M_invalidate_if(
        [__start, __n](_Base_const_iterator __i) { return size_type(__i - __start) >= __n; });
  }
  // Erasing [__first, __last): at the back those elements' iterators and
  // the past-the-end ones go (also when the range is everything), at the
  // front only the erased elements', elsewhere all.
  void _M_erasing(_Base_const_iterator __first, _Base_const_iterator __last) const {
    // Without this return, an empty range in the middle would reach the last branch and make every
    // iterator singular, and one at the end would take the past-the-end iterators.
    if (__first == __last) return;
    const _Base_const_iterator __start = _Base::begin();
    // Tested before the front case because a range covering everything meets both conditions, and
    // then the past-the-end iterators must go as well.
    if (__last == _Base_const_iterator(_Base::end())) {
      _M_invalidate_from(size_type(__first - __start));
    } else if (__first == __start) {
      // Erasing offsets 0 and 1 of 5 elements makes just those two singular; iterators from offset
      // 2 to the end keep working, since __last itself is not less than __last.
      this->_M_invalidate_if([__last](_Base_const_iterator __i) { return __i < __last; });
    } else {
      this->_M_invalidate_all();
    }
  }
  // Must be called before the plain resize, while size() is still the old one. Equal sizes match
  // neither branch and leave every iterator alone.
  void _M_resized(size_type __n) const {
    if (__n < size())
      _M_invalidate_from(__n);
    else if (__n > size())
      this->_M_invalidate_all();
  }
};

// The parentheses keep the template parameter list together as one macro argument despite its
// comma.
_TESSEL_DEBUG_SWAP((class _Tp, class _Alloc), deque<_Tp, _Alloc>)

_TESSEL_DEBUG_SEQUENCE_GUIDE(deque)

}  // namespace __debug

_TESSEL_DEBUG_PMR_ALIAS(deque)

}  // namespace std

#endif
