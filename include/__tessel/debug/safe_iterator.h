// Debug mode's safe sequences and iterators. A safe container derives from
// _Safe_sequence (or _Safe_unordered_container) and from its plain form;
// its iterators wrap the plain ones, stay attached to the container's
// bookkeeping, and check every use, reporting through the error formatter.
#ifndef _TESSEL_DEBUG_SAFE_ITERATOR_H
#define _TESSEL_DEBUG_SAFE_ITERATOR_H

#include <__tessel/config.h>
#include <__tessel/debug/formatter.h>
#include <__tessel/debug/safe_base.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <cstddef>
#include <type_traits>

// A failed check prints the diagnosis and aborts; _Report chains the
// formatter's parameter calls after the message.
#define _TESSEL_DEBUG_VERIFY(_Cond, _Func, _Report)                           \
  do {                                                                        \
    if (__builtin_expect(!(_Cond), 0))                                        \
      ::__zarn_debug::_Error_formatter(nullptr, 0, _Func)._Report._M_error(); \
  } while (false)

// A comma inside a macro argument.
#define _TESSEL_DEBUG_COMMA ,

namespace __zarn_debug {

// Holds one pool mutex, or two in address order.
class _Seq_lock {
 public:
  // Both pointers name the one mutex; the destructor takes equal pointers to mean a single unlock.
  explicit _Seq_lock(__zarn_cxx::__mutex& __m) noexcept : _M_first(&__m), _M_second(&__m) {
    __m.lock();
  }
  // Pool mutexes are chosen by address, so two different sequences may share one. The pointers
  // then come out equal, and the mutex is locked and unlocked once instead of twice by the same
  // thread.
  _Seq_lock(__zarn_cxx::__mutex& __a, __zarn_cxx::__mutex& __b) noexcept
      : _M_first(&__a < &__b ? &__a : &__b), _M_second(&__a < &__b ? &__b : &__a) {
    // Locking in address order keeps two threads from deadlocking: if one moves iterators from A
    // to B while another moves them from B to A, both ask for the same mutex first.
    _M_first->lock();
    if (_M_second != _M_first) _M_second->lock();
  }
  ~_Seq_lock() {
    if (_M_second != _M_first) _M_second->unlock();
    _M_first->unlock();
  }
  // A copy would unlock the same mutexes a second time.
  _Seq_lock(const _Seq_lock&) = delete;
  _Seq_lock& operator=(const _Seq_lock&) = delete;

 private:
  __zarn_cxx::__mutex* _M_first;
  __zarn_cxx::__mutex* _M_second;
};

// Walks one list of attached iterators of type _Iter: those the predicate
// picks are made singular.
template <class _Iter, class _Pred>
void __invalidate_list(_Safe_iterator_base* __list, _Pred& __pred) {
  // Invalidating an iterator sets its version to 0 and leaves it linked, so reading _M_next after
  // the body is fine. The caller must hold the sequence's mutex, or the list could change during
  // the walk.
  for (_Safe_iterator_base* __p = __list; __p; __p = __p->_M_next) {
    // The list holds base pointers, so this cast is right only if _Iter is the type kept in that
    // list: iterator for the mutable list, const_iterator for the constant one.
    _Iter* __it = static_cast<_Iter*>(__p);
    // Singular iterators are skipped before __pred sees them, as their plain position may refer to
    // an element that no longer exists. Version 0 works as the invalid mark because a sequence's
    // version starts at 1 and skips 0 when it wraps.
    if (!__p->_M_singular() && __pred(__it->base())) __p->_M_invalidate();
  }
}

// Moves the valid iterators of one list that the predicate picks over to
// sequence __to (their elements moved there).
template <class _Iter, class _Pred>
void __transfer_list(_Safe_iterator_base* __list, _Pred& __pred, _Safe_sequence_base* __to,
                     bool __constant) {
  // Attaching to __to takes the iterator out of this list and rewrites its links, so the next one
  // is read before that happens. Reading __p->_M_next afterwards would continue in the wrong list.
  for (_Safe_iterator_base* __p = __list; __p;) {
    _Safe_iterator_base* __next = __p->_M_next;
    // The _single form takes no lock itself. Since it changes the lists of both the old and the
    // new sequence, the caller must hold the mutexes of both.
    if (!__p->_M_singular() && __pred(static_cast<_Iter*>(__p)->base()))
      __p->_M_attach_single(__to, __constant);
    __p = __next;
  }
}

// The base of a safe container, with the container itself as _Sequence. The casts below rely on
// that, and _Sequence must supply iterator, const_iterator and _M_invalidate_end. The safe
// iterators further ask it for _Base, _M_base and _S_is_before_begin, and the range checks for
// _M_valid_range.
template <class _Sequence>
class _Safe_sequence : public _Safe_sequence_base {
 protected:
  _Safe_sequence() noexcept {}
  // A copy or a moved-to container starts with no iterators; the safe
  // container moves the source's iterators over itself when they follow.
  _Safe_sequence(const _Safe_sequence&) noexcept : _Safe_sequence_base() {}
  // Calls the base's default constructor on purpose: the base's move constructor would swap the
  // iterator lists at once, before past-the-end iterators are dealt with. _M_take_iterators does
  // that as a separate step.
  _Safe_sequence(_Safe_sequence&&) noexcept : _Safe_sequence_base() {}
  // Assignment leaves the lists and the version alone. A memberwise copy would make two sequences
  // point at the same list heads, and the iterators in them name just one sequence as theirs.
  // Invalidating the target's old iterators is therefore left to the container.
  _Safe_sequence& operator=(const _Safe_sequence&) noexcept { return *this; }
  _Safe_sequence& operator=(_Safe_sequence&&) noexcept { return *this; }
  ~_Safe_sequence() {}

  // Const because checks and invalidation also run on const containers; _M_get_mutex is not const,
  // hence the cast.
  __zarn_cxx::__mutex& _M_mutex() const noexcept {
    return const_cast<_Safe_sequence*>(this)->_M_get_mutex();
  }

 public:
  // Makes singular every valid iterator for which __pred(iterator) holds.
  template <class _Pred>
  void _M_invalidate_if(_Pred __pred) const {
    // The lock covers both walks, and __pred runs while it is held. It is given plain iterators of
    // both kinds, so it must accept the plain iterator as well as the plain const_iterator.
    _Seq_lock __l(_M_mutex());
    __invalidate_list<typename _Sequence::iterator>(_M_iterators, __pred);
    __invalidate_list<typename _Sequence::const_iterator>(_M_const_iterators, __pred);
  }

  // Moves the valid iterators of __from that __pred picks over to this
  // sequence (their elements moved here).
  template <class _Pred>
  void _M_transfer_from_if(const _Safe_sequence& __from, _Pred __pred) {
    // Elements moved within one container keep their sequence, so their iterators are already
    // attached to the right one.
    if (&__from == this) return;
    // Both sequences' lists change below, so both mutexes are held for the whole transfer.
    _Seq_lock __l(_M_mutex(), __from._M_mutex());
    // The flag must agree with the list being walked: false puts an iterator among the mutable
    // ones of this sequence, true among the constant ones. A mismatch would break the casts that
    // later walks make.
    __transfer_list<typename _Sequence::iterator>(__from._M_iterators, __pred, this, false);
    __transfer_list<typename _Sequence::const_iterator>(__from._M_const_iterators, __pred, this,
                                                        true);
  }

  // Moves the iterators of __from's elements in [__first, __last) here.
  template <class _BaseIt>
  void _M_transfer_range_from(const _Safe_sequence& __from, _BaseIt __first, _BaseIt __last) {
    // The lambda is called with plain iterators from both lists, so _BaseIt has to be a type both
    // convert to, such as the plain const_iterator.
    _M_transfer_from_if(__from, [__first, __last](_BaseIt __j) -> bool {
      // The whole range is searched for each valid iterator of __from, so the cost is the number
      // of such iterators times the length of the range. With 10 iterators and 100 elements that
      // is up to 1000 comparisons, all under the lock. __last itself is not matched, so an
      // iterator to it stays with __from.
      for (_BaseIt __k = __first; __k != __last; ++__k)
        if (__k == __j) return true;
      return false;
    });
  }

  // After a merge from __src: the moved elements' iterators follow them
  // here, or become singular when __src is of another type.
  template <class _Pred>
  void _M_take_moved(_Sequence& __src, _Pred __moved) {
    // This overload is the more specialized one, so it is chosen when the source has the same
    // container type. The iterators can then change sequence, as their type stays right.
    _M_transfer_from_if(__src, __moved);
  }
  template <class _Src, class _Pred>
  void _M_take_moved(_Src& __src, _Pred __moved) {
    // An iterator's type names its container type, so one from another type cannot join this
    // sequence's lists. Only the source is changed here.
    __src._M_invalidate_if(__moved);
  }

  // Swapping containers: iterators follow their elements, past-the-end
  // ones become singular.
  void _M_swap_safe(_Safe_sequence& __x) noexcept {
    // Past-the-end iterators refer to a container and not to an element, so they have nothing to
    // follow. Both sides are handled before the swap, while each iterator is still attached to the
    // container whose end it marks.
    static_cast<_Sequence*>(this)->_M_invalidate_end();
    static_cast<_Sequence&>(__x)._M_invalidate_end();
    this->_M_swap(__x);
  }

  // A move: the source's iterators follow its elements here.
  void _M_take_iterators(_Safe_sequence& __x) noexcept {
    // The steps depend on their order. The source's past-the-end iterators become singular first,
    // so they do not come along; the swap then brings the rest here and gives the source this
    // sequence's old iterators; last, those are invalidated, as the elements they named have been
    // replaced. Invalidating __x before the swap would hit the iterators that should survive.
    static_cast<_Sequence&>(__x)._M_invalidate_end();
    this->_M_swap(__x);
    static_cast<_Sequence&>(__x)._M_invalidate_all();
  }
};

// The counterpart of _Safe_sequence for hash containers, which also have bucket iterators in two
// lists of their own. The constructors and assignments keep to the same rule: the bookkeeping is
// left alone until _M_take_iterators or _M_swap_safe is called.
template <class _Sequence>
class _Safe_unordered_container : public _Safe_unordered_container_base {
 protected:
  _Safe_unordered_container() noexcept {}
  _Safe_unordered_container(const _Safe_unordered_container&) noexcept
      : _Safe_unordered_container_base() {}
  // As in _Safe_sequence, this avoids the base's move constructor, which would swap all the lists
  // immediately.
  _Safe_unordered_container(_Safe_unordered_container&&) noexcept
      : _Safe_unordered_container_base() {}
  _Safe_unordered_container& operator=(const _Safe_unordered_container&) noexcept { return *this; }
  _Safe_unordered_container& operator=(_Safe_unordered_container&&) noexcept { return *this; }
  ~_Safe_unordered_container() {}

  __zarn_cxx::__mutex& _M_mutex() const noexcept {
    return const_cast<_Safe_unordered_container*>(this)->_M_get_mutex();
  }

 public:
  // __pred sees the container's iterators, __lpred its local iterators.
  template <class _Pred, class _LPred>
  void _M_invalidate_if(_Pred __pred, _LPred __lpred) const {
    // Local iterators are attached to the same sequence as the others, so one mutex guards all
    // four lists.
    _Seq_lock __l(_M_mutex());
    __invalidate_list<typename _Sequence::iterator>(_M_iterators, __pred);
    __invalidate_list<typename _Sequence::const_iterator>(_M_const_iterators, __pred);
    // Two predicates are needed because local iterators wrap a different plain type. To invalidate
    // an element fully, both must pick it, or its iterators of the other kind would stay valid.
    __invalidate_list<typename _Sequence::local_iterator>(_M_local_iterators, __lpred);
    __invalidate_list<typename _Sequence::const_local_iterator>(_M_const_local_iterators, __lpred);
  }

  // Unlike the _Safe_sequence version, this does not invalidate past-the-end iterators first; they
  // change sides with the rest.
  void _M_swap_safe(_Safe_unordered_container& __x) noexcept { this->_M_swap(__x); }

  void _M_take_iterators(_Safe_unordered_container& __x) noexcept {
    // After the swap __x holds this container's former iterators, so the invalidation that follows
    // hits those and not the ones just taken over.
    this->_M_swap(__x);
    __x._M_invalidate_all();
  }
};

// What the two safe iterators share: _Class is the class, _Base_class its
// bookkeeping base, _Kind the word that names it in reports.
#define _TESSEL_DEBUG_SAFE_ITERATOR_COMMON(_Class, _Base_class, _Kind)                           \
 public:                                                                                         \
  typedef _Sequence _Sequence_type;                                                              \
  static constexpr bool _S_constant = std::is_same<_Iterator, _Base_const>::value;               \
                                                                                                 \
 private:                                                                                        \
  /* The mutable iterator a constant one converts from (a type no one                            \
     names when the two are the same). */                                                        \
  struct _Unnamed {};                                                                            \
  typedef                                                                                        \
      typename std::conditional<_S_constant && !std::is_same<_Base_const, _Base_mutable>::value, \
                                _Class<_Base_mutable, _Sequence>, _Unnamed>::type _Mutable;      \
                                                                                                 \
 public:                                                                                         \
  typedef _Iterator iterator_type;                                                               \
  typedef typename _Traits::iterator_category iterator_category;                                 \
  typedef typename _Traits::value_type value_type;                                               \
  typedef typename _Traits::difference_type difference_type;                                     \
  typedef typename _Traits::reference reference;                                                 \
  typedef typename _Traits::pointer pointer;                                                     \
                                                                                                 \
  _Class() noexcept : _M_current() {}                                                            \
  _Class(const _Iterator& __i, const _Safe_sequence_base* __seq)                                 \
      : _Base_class(__seq, _S_constant), _M_current(__i) {}                                      \
  _Class(const _Class& __x) : _Base_class(), _M_current(__x._M_current) {                        \
    _TESSEL_DEBUG_VERIFY(!__x._M_invalidated(), #_Kind " copy",                                  \
                         _M_message(__msg_init_copy_singular)                                    \
                             ._M_iterator_of(*this, "this")                                      \
                             ._M_iterator_of(__x, "other"));                                     \
    _M_attach(__x._M_sequence, _S_constant);                                                     \
  }                                                                                              \
  /* A constant iterator from a mutable one. */                                                  \
  _Class(const _Mutable& __x) : _Base_class(), _M_current(__x.base()) {                          \
    _TESSEL_DEBUG_VERIFY(!__x._M_invalidated(), #_Kind " conversion",                            \
                         _M_message(__msg_init_const_singular)                                   \
                             ._M_iterator_of(*this, "this")                                      \
                             ._M_iterator_of(__x, "other"));                                     \
    _M_attach(__x._M_sequence, _S_constant);                                                     \
  }                                                                                              \
  _Class& operator=(const _Class& __x) {                                                         \
    _TESSEL_DEBUG_VERIFY(!__x._M_invalidated(), #_Kind " assignment",                            \
                         _M_message(__msg_copy_singular)                                         \
                             ._M_iterator_of(*this, "this")                                      \
                             ._M_iterator_of(__x, "other"));                                     \
    if (this != &__x) {                                                                          \
      _M_current = __x._M_current;                                                               \
      _M_attach(__x._M_sequence, _S_constant);                                                   \
    }                                                                                            \
    return *this;                                                                                \
  }                                                                                              \
  ~_Class() {}                                                                                   \
                                                                                                 \
  reference operator*() const {                                                                  \
    _TESSEL_DEBUG_VERIFY(_M_dereferenceable(), #_Kind "::operator*",                             \
                         _M_message(__msg_bad_deref)._M_iterator_of(*this, "this"));             \
    return *_M_current;                                                                          \
  }                                                                                              \
  pointer operator->() const {                                                                   \
    _TESSEL_DEBUG_VERIFY(_M_dereferenceable(), #_Kind "::operator->",                            \
                         _M_message(__msg_bad_deref)._M_iterator_of(*this, "this"));             \
    return _M_current.operator->();                                                              \
  }                                                                                              \
  _Class& operator++() {                                                                         \
    _TESSEL_DEBUG_VERIFY(_M_incrementable(), #_Kind "::operator++",                              \
                         _M_message(__msg_bad_inc)._M_iterator_of(*this, "this"));               \
    ++_M_current;                                                                                \
    return *this;                                                                                \
  }                                                                                              \
  _Class operator++(int) {                                                                       \
    _Class __t = *this;                                                                          \
    ++*this;                                                                                     \
    return __t;                                                                                  \
  }                                                                                              \
                                                                                                 \
  const _Iterator& base() const noexcept { return _M_current; }                                  \
  const _Sequence* _M_get_sequence() const noexcept {                                            \
    return static_cast<const _Sequence*>(_M_sequence);                                           \
  }                                                                                              \
  /* Attached once and invalidated since (a never-attached iterator and one                      \
     whose container is gone are merely singular). */                                            \
  bool _M_invalidated() const noexcept { return _M_sequence && _M_singular(); }                  \
  /* Value-initialized iterators compare equal to each other. */                                 \
  bool _M_value_initialized() const { return !_M_sequence && _M_current == _Iterator(); }

// Positions the checks tell apart.
template <class _Iterator, class _Sequence,
          class _Category = typename std::iterator_traits<_Iterator>::iterator_category>
class _Safe_iterator;

// A plain iterator plus its link to a safe container. The inherited _M_sequence and _M_version
// decide whether it is singular; _M_current is consulted only after that, since for a singular
// iterator it may be stale. _Category picks the _M_can_advance overload that the movement checks
// use.
template <class _Iterator, class _Sequence, class _Category>
class _Safe_iterator : public _Safe_iterator_base {
  // The macro below relies on these four names. _Base_const and _Base_mutable tell it whether this
  // is the constant kind, which decides the list to attach to and whether a conversion from the
  // mutable kind exists.
  typedef typename _Sequence::_Base _Base_seq;
  typedef typename _Base_seq::const_iterator _Base_const;
  typedef typename _Base_seq::iterator _Base_mutable;
  typedef std::iterator_traits<_Iterator> _Traits;

  // The copy operations here copy only the plain position and then attach to the source's
  // sequence, because each iterator needs its own place in the list. The check before that stops
  // on a source that was invalidated, but lets through one that has no sequence.
  _TESSEL_DEBUG_SAFE_ITERATOR_COMMON(_Safe_iterator, _Safe_iterator_base, iterator)

  template <class, class, class>
  friend class _Safe_iterator;

 public:
  _Safe_iterator& operator--() {
    _M_check_dec(1);
    --_M_current;
    return *this;
  }
  _Safe_iterator operator--(int) {
    // The copy runs its own check first, so an invalidated iterator is reported as a bad copy and
    // does not reach the decrement check. The binary + and - below behave the same way.
    _Safe_iterator __t = *this;
    --*this;
    return __t;
  }
  // The arithmetic members exist for every category, but members of a class template are
  // instantiated only when used. A list iterator therefore compiles as long as no one calls them
  // on it.
  _Safe_iterator& operator+=(difference_type __n) {
    // The check comes before the move, so _M_current does not leave the container. Landing on the
    // end is allowed: at position 3 of 5 elements, += 2 gives 5 and passes, += 3 gives 6 and
    // fails.
    _TESSEL_DEBUG_VERIFY(
        _M_can_advance(__n), "iterator::operator+=",
        _M_message(__msg_advance_oob)._M_iterator_of(*this, "this")._M_integer(__n, "__n"));
    _M_current += __n;
    return *this;
  }
  _Safe_iterator& operator-=(difference_type __n) {
    // Retreating by __n is checked as advancing by -__n: from position 3, -= 3 reaches 0 and
    // passes, -= 4 would reach -1 and fails. The report shows __n as the caller gave it.
    _TESSEL_DEBUG_VERIFY(
        _M_can_advance(-__n), "iterator::operator-=",
        _M_message(__msg_retreat_oob)._M_iterator_of(*this, "this")._M_integer(__n, "__n"));
    _M_current -= __n;
    return *this;
  }
  _Safe_iterator operator+(difference_type __n) const {
    _Safe_iterator __t = *this;
    return __t += __n;
  }
  friend _Safe_iterator operator+(difference_type __n, const _Safe_iterator& __x) {
    return __x + __n;
  }
  _Safe_iterator operator-(difference_type __n) const {
    _Safe_iterator __t = *this;
    return __t -= __n;
  }
  reference operator[](difference_type __n) const {
    // The element must exist, so the end is not enough. At position 3 of 5, __n = 1 passes with 4
    // and 5, while __n = 2 passes with 5 but fails with 6. The first test is needed for the low
    // side: __n = -4 gives -1 and fails, though __n + 1 gives 0.
    _TESSEL_DEBUG_VERIFY(
        _M_can_advance(__n) && _M_can_advance(__n + 1), "iterator::operator[]",
        _M_message(__msg_iter_subscript_oob)._M_iterator_of(*this, "this")._M_integer(__n, "__n"));
    return _M_current[__n];
  }

  // ---- what the checks ask
  bool _M_is_end() const {
    // The singular test comes first because the rest goes through the sequence pointer, which may
    // be null. _M_current is converted to the constant kind since the container is reached as
    // const and its end() returns that. A singular iterator answers false here, so a caller that
    // negates the result must test _M_singular too.
    return !_M_singular() && _Base_const(_M_current) == _M_get_sequence()->_M_base().end();
  }
  bool _M_is_begin() const {
    return !_M_singular() && _Base_const(_M_current) == _M_get_sequence()->_M_base().begin();
  }
  bool _M_is_before_begin() const {
    // Asks the container, as only it knows whether it has such a position. The tree and hash
    // containers answer false.
    return !_M_singular() && _Sequence::_S_is_before_begin(*_M_get_sequence(), _M_current);
  }
  bool _M_dereferenceable() const {
    // Three positions are ruled out: singular, past the end, and before the beginning.
    return !_M_singular() && !_M_is_end() && !_M_is_before_begin();
  }
  // A before-begin position is allowed here, unlike in _M_dereferenceable: stepping from it leads
  // to the first element.
  bool _M_incrementable() const { return !_M_singular() && !_M_is_end(); }
  // The category object selects an overload at compile time; a tag without its own overload falls
  // back to the nearest one it derives from.
  bool _M_can_advance(difference_type __n) const { return _M_can_advance(__n, _Category()); }
  _Error_formatter::_Iterator_state _M_state() const {
    // The order decides what a report says. A singular iterator must be caught before the
    // container is consulted. In an empty container begin and end coincide, and testing the end
    // first describes the position as past the end.
    if (_M_singular()) return _Error_formatter::__singular;
    if (_M_is_before_begin()) return _Error_formatter::__before_begin;
    if (_M_is_end()) return _Error_formatter::__end;
    if (_M_is_begin()) return _Error_formatter::__begin;
    return _Error_formatter::__middle;
  }

  // Comparison checks: both valid iterators of one sequence, or both
  // value-initialized.
  template <class _Other>
  void _M_check_compare(const _Other& __y, const char* __func, _Debug_msg_id __bad,
                        _Debug_msg_id __different) const {
    // Two value-initialized iterators are both singular, so they have to be let through before the
    // next check would reject them. If just one of the pair is value-initialized, that check
    // fails.
    if (_M_value_initialized() && __y._M_value_initialized()) return;
    _TESSEL_DEBUG_VERIFY(!_M_singular() && !__y._M_singular(), __func,
                         _M_message(__bad)._M_iterator_of(*this, "lhs")._M_iterator_of(__y, "rhs"));
    // Kept apart from the check above so that two valid iterators of different containers get
    // their own message.
    _TESSEL_DEBUG_VERIFY(
        _M_sequence == __y._M_sequence, __func,
        _M_message(__different)._M_iterator_of(*this, "lhs")._M_iterator_of(__y, "rhs"));
  }

 private:
  void _M_check_dec(difference_type __n) const {
    // For a random access iterator -1 is tested against the position; for a bidirectional one it
    // selects the test for the beginning. Both refuse a step back from begin.
    _TESSEL_DEBUG_VERIFY(!_M_singular() && _M_can_advance(-__n, _Category()),
                         "iterator::operator--",
                         _M_message(__msg_bad_dec)._M_iterator_of(*this, "this"));
  }
  bool _M_can_advance(difference_type __n, std::random_access_iterator_tag) const {
    if (_M_singular()) return false;
    const _Base_seq& __s = _M_get_sequence()->_M_base();
    // The positions come from subtraction, so the test takes constant time. Both bounds are
    // inclusive, as the end is a legal place to stand; in an empty container only a step of 0
    // passes.
    difference_type __pos = _Base_const(_M_current) - __s.begin();
    difference_type __size = __s.end() - __s.begin();
    return __pos + __n >= 0 && __pos + __n <= __size;
  }
  // Other categories move one step at a time.
  bool _M_can_advance(difference_type __n, std::bidirectional_iterator_tag) const {
    if (_M_singular()) return false;
    // Only the sign of __n matters: a step back needs to be off the beginning, a step forward off
    // the end. _M_check_dec calls this with -1.
    return __n < 0 ? !_M_is_begin() : !_M_is_end();
  }
  bool _M_can_advance(difference_type, std::forward_iterator_tag) const {
    // The distance is ignored, as a forward iterator can only take a single step ahead.
    return _M_incrementable();
  }

  _Iterator _M_current;
};

// The first overload lets iterator and const_iterator be compared with each other. For two
// operands of one type both overloads match, and the second is chosen as the more specialized.
// Their bodies must stay the same, or a comparison would depend on which kinds are mixed. The
// check runs before the plain comparison, which may have no meaning across containers.
#define _TESSEL_DEBUG_ITER_COMPARE(_Op, _Msg1, _Msg2)                    \
  template <class _IL, class _IR, class _Seq, class _Cat>                \
  inline bool operator _Op(const _Safe_iterator<_IL, _Seq, _Cat>& __x,   \
                           const _Safe_iterator<_IR, _Seq, _Cat>& __y) { \
    __x._M_check_compare(__y, "iterator::operator" #_Op, _Msg1, _Msg2);  \
    return __x.base() _Op __y.base();                                    \
  }                                                                      \
  template <class _It, class _Seq, class _Cat>                           \
  inline bool operator _Op(const _Safe_iterator<_It, _Seq, _Cat>& __x,   \
                           const _Safe_iterator<_It, _Seq, _Cat>& __y) { \
    __x._M_check_compare(__y, "iterator::operator" #_Op, _Msg1, _Msg2);  \
    return __x.base() _Op __y.base();                                    \
  }
// Equality and ordering pass different messages, so the report names the kind of comparison that
// failed. The ordering forms compile for any category and need a plain operator only when used.
_TESSEL_DEBUG_ITER_COMPARE(==, __msg_iter_compare_bad, __msg_compare_different)
_TESSEL_DEBUG_ITER_COMPARE(!=, __msg_iter_compare_bad, __msg_compare_different)
_TESSEL_DEBUG_ITER_COMPARE(<, __msg_iter_order_bad, __msg_order_different)
_TESSEL_DEBUG_ITER_COMPARE(>, __msg_iter_order_bad, __msg_order_different)
_TESSEL_DEBUG_ITER_COMPARE(<=, __msg_iter_order_bad, __msg_order_different)
_TESSEL_DEBUG_ITER_COMPARE(>=, __msg_iter_order_bad, __msg_order_different)
#undef _TESSEL_DEBUG_ITER_COMPARE

template <class _IL, class _IR, class _Seq>
inline auto operator-(const _Safe_iterator<_IL, _Seq, std::random_access_iterator_tag>& __x,
                      const _Safe_iterator<_IR, _Seq, std::random_access_iterator_tag>& __y)
    -> decltype(__x.base() - __y.base()) {
  // A distance needs both ends in one container, so the comparison check is reused with the
  // messages for distances. Two value-initialized iterators pass it too, and their plain iterators
  // are then subtracted.
  __x._M_check_compare(__y, "iterator::operator-", __msg_distance_bad, __msg_distance_different);
  return __x.base() - __y.base();
}
// Chosen over the mixed form above when both operands have the same type, just as with the
// comparison operators.
template <class _It, class _Seq>
inline typename _Safe_iterator<_It, _Seq, std::random_access_iterator_tag>::difference_type
operator-(const _Safe_iterator<_It, _Seq, std::random_access_iterator_tag>& __x,
          const _Safe_iterator<_It, _Seq, std::random_access_iterator_tag>& __y) {
  __x._M_check_compare(__y, "iterator::operator-", __msg_distance_bad, __msg_distance_different);
  return __x.base() - __y.base();
}

// An unordered container's bucket iterator.
template <class _Iterator, class _Sequence>
class _Safe_local_iterator : public _Safe_local_iterator_base {
  // The same names as in _Safe_iterator, but bound to the bucket iterator types, so the shared
  // macro tells constant from mutable by those.
  typedef typename _Sequence::_Base _Base_seq;
  typedef typename _Base_seq::const_local_iterator _Base_const;
  typedef typename _Base_seq::local_iterator _Base_mutable;
  typedef std::iterator_traits<_Iterator> _Traits;

  // The _M_attach that the macro calls resolves here to the one in _Safe_local_iterator_base,
  // which hides the general version. Local iterators are thereby attached through their own
  // bookkeeping.
  _TESSEL_DEBUG_SAFE_ITERATOR_COMMON(_Safe_local_iterator, _Safe_local_iterator_base,
                                     local_iterator)

  template <class, class>
  friend class _Safe_local_iterator;

 public:
  bool _M_is_end() const {
    // Each bucket has its own end, so the bucket number stored in the plain iterator picks the one
    // to compare with. As before, the singular test guards the use of the sequence.
    return !_M_singular() &&
           _Base_const(_M_current) == _M_get_sequence()->_M_base().end(_M_current._M_bkt);
  }
  bool _M_dereferenceable() const { return !_M_singular() && !_M_is_end(); }
  // With no before-begin position in a bucket, what can be dereferenced is exactly what can be
  // stepped from.
  bool _M_incrementable() const { return _M_dereferenceable(); }
  // There is no separate answer for the first element of a bucket; it is reported as a middle
  // position.
  _Error_formatter::_Iterator_state _M_state() const {
    if (_M_singular()) return _Error_formatter::__singular;
    if (_M_is_end()) return _Error_formatter::__end;
    return _Error_formatter::__middle;
  }

  template <class _Other>
  void _M_check_compare(const _Other& __y, const char* __func) const {
    // Needed first for the same reason as in _Safe_iterator: such a pair is singular on both sides
    // but may be compared.
    if (_M_value_initialized() && __y._M_value_initialized()) return;
    _TESSEL_DEBUG_VERIFY(
        !_M_singular() && !__y._M_singular(), __func,
        _M_message(__msg_iter_compare_bad)._M_iterator_of(*this, "lhs")._M_iterator_of(__y, "rhs"));
    _TESSEL_DEBUG_VERIFY(_M_sequence == __y._M_sequence, __func,
                         _M_message(__msg_compare_different)
                             ._M_iterator_of(*this, "lhs")
                             ._M_iterator_of(__y, "rhs"));
    // Iterators of different buckets are not comparable even within one container. This comes
    // after the sequence check because bucket numbers mean something only inside one container:
    // bucket 2 of A and bucket 2 of B would pass here.
    _TESSEL_DEBUG_VERIFY(_M_current._M_bkt == __y.base()._M_bkt, __func,
                         _M_message(__msg_local_iter_compare_bad)
                             ._M_iterator_of(*this, "lhs")
                             ._M_iterator_of(__y, "rhs"));
  }

 private:
  _Iterator _M_current;
};

// One template covers both equal and mixed constness, since _IL and _IR may be the same type.
template <class _IL, class _IR, class _Seq>
inline bool operator==(const _Safe_local_iterator<_IL, _Seq>& __x,
                       const _Safe_local_iterator<_IR, _Seq>& __y) {
  __x._M_check_compare(__y, "local_iterator::operator==");
  return __x.base() == __y.base();
}
template <class _IL, class _IR, class _Seq>
inline bool operator!=(const _Safe_local_iterator<_IL, _Seq>& __x,
                       const _Safe_local_iterator<_IR, _Seq>& __y) {
  __x._M_check_compare(__y, "local_iterator::operator!=");
  return __x.base() != __y.base();
}

// ---- the checks the containers share

// An iterator argument that must be a valid position of __seq (end allowed).
template <class _It, class _Seq>
inline void __check_position(const _It& __it, const _Seq& __seq, const char* __func,
                             _Debug_msg_id __singular, _Debug_msg_id __foreign) {
  // Tested before the attachment, so an invalidated iterator of this very container is reported as
  // singular. A null sequence would otherwise show up as a foreign one.
  _TESSEL_DEBUG_VERIFY(
      !__it._M_singular(), __func,
      _M_message(__singular)._M_sequence_of(__seq, "this")._M_iterator_of(__it, "__position"));
  // Passing means a valid iterator of __seq at any position, past the end included, which suits
  // insertion but is too weak for erasing.
  _TESSEL_DEBUG_VERIFY(
      __it._M_attached_to(&__seq), __func,
      _M_message(__foreign)._M_sequence_of(__seq, "this")._M_iterator_of(__it, "__position"));
}

// An insertion position.
template <class _It, class _Seq>
inline void __check_insert(const _It& __it, const _Seq& __seq, const char* __func) {
  __check_position(__it, __seq, __func, __msg_insert_singular, __msg_insert_different);
}

// An element to erase: a dereferenceable iterator of __seq.
template <class _It, class _Seq>
inline void __check_erase(const _It& __it, const _Seq& __seq, const char* __func) {
  // Lets singular iterators through on purpose, so that this message is kept for valid iterators
  // of another container. A singular one then fails the next check.
  _TESSEL_DEBUG_VERIFY(__it._M_attached_to(&__seq) || __it._M_singular(), __func,
                       _M_message(__msg_erase_different)
                           ._M_sequence_of(__seq, "this")
                           ._M_iterator_of(__it, "__position"));
  // This also rejects the end and a before-begin position, since neither names an element that
  // could be removed.
  _TESSEL_DEBUG_VERIFY(
      __it._M_dereferenceable(), __func,
      _M_message(__msg_erase_bad)._M_sequence_of(__seq, "this")._M_iterator_of(__it, "__position"));
}

// A range [__first, __last) of __seq.
template <class _It, class _Seq>
inline void __check_erase_range(const _It& __first, const _It& __last, const _Seq& __seq,
                                const char* __func) {
  // As in __check_erase, a singular bound is passed on and reported by the range check below, with
  // both iterators shown.
  _TESSEL_DEBUG_VERIFY(__first._M_attached_to(&__seq) || __first._M_singular(), __func,
                       _M_message(__msg_erase_different)
                           ._M_sequence_of(__seq, "this")
                           ._M_iterator_of(__first, "__first"));
  _TESSEL_DEBUG_VERIFY(__last._M_attached_to(&__seq) || __last._M_singular(), __func,
                       _M_message(__msg_erase_different)
                           ._M_sequence_of(__seq, "this")
                           ._M_iterator_of(__last, "__last"));
  // Once neither bound is singular, the two checks above guarantee that both belong to __seq, so
  // its _M_valid_range may be asked about the plain positions. The && order keeps it from seeing
  // stale ones.
  _TESSEL_DEBUG_VERIFY(!__first._M_singular() && !__last._M_singular() &&
                           __seq._M_valid_range(__first.base(), __last.base()),
                       __func,
                       _M_message(__msg_valid_range)
                           ._M_iterator_of(__first, "__first")
                           ._M_iterator_of(__last, "__last"));
}

// A non-empty container for front, back and the pops.
template <class _Seq>
inline void __check_nonempty(const _Seq& __seq, const char* __func) {
  _TESSEL_DEBUG_VERIFY(!__seq._M_base().empty(), __func,
                       _M_message(__msg_empty)._M_sequence_of(__seq, "this"));
}

template <class _Seq>
inline void __check_subscript(const _Seq& __seq, std::size_t __n, const char* __func) {
  // __n is unsigned, so a single comparison is enough: with 5 elements, 5 fails, and so does -1,
  // which has become the largest std::size_t. The casts only fit the values to the report.
  _TESSEL_DEBUG_VERIFY(__n < __seq._M_base().size(), __func,
                       _M_message(__msg_subscript_oob)
                           ._M_sequence_of(__seq, "this")
                           ._M_integer(static_cast<long>(__n), "__n")
                           ._M_integer(static_cast<long>(__seq._M_base().size()), "size"));
}

// A range given by iterators of the same safe container type must be
// valid; other iterator types are not checked.
template <class _Seq, class _It>
inline void __check_input_range(const _Seq&, const _It&, const _It&, const char*) {}
// Preferred over the unchecked overload when both bounds are safe iterators of the container's own
// type. Safe iterators of another container type do not match _Seq and take the unchecked one.
template <class _Seq, class _Iter, class _Cat>
inline void __check_input_range(const _Seq&, const _Safe_iterator<_Iter, _Seq, _Cat>& __first,
                                const _Safe_iterator<_Iter, _Seq, _Cat>& __last,
                                const char* __func) {
  // The range may come from another container object of the same type, so the first iterator's own
  // sequence is asked, not the one being filled. The earlier tests make sure that sequence is
  // present and shared by both bounds.
  _TESSEL_DEBUG_VERIFY(!__first._M_singular() && !__last._M_singular() &&
                           __first._M_sequence == __last._M_sequence &&
                           __first._M_get_sequence()->_M_valid_range(__first.base(), __last.base()),
                       __func,
                       _M_message(__msg_valid_range)
                           ._M_iterator_of(__first, "__first")
                           ._M_iterator_of(__last, "__last"));
}

// Safe iterators handed to the plain container's members as plain ones.
template <class _It>
inline const _It& __unsafe(const _It& __it) noexcept {
  // Any iterator that is not a _Safe_iterator passes through unchanged, so callers can apply this
  // to every range without knowing its kind.
  return __it;
}
template <class _Iter, class _Seq, class _Cat>
inline const _Iter& __unsafe(const _Safe_iterator<_Iter, _Seq, _Cat>& __it) noexcept {
  // No check is made here, so the range has to be verified beforehand. The result refers to the
  // position inside __it and must not outlive it.
  return __it.base();
}

}  // namespace __zarn_debug

#endif
