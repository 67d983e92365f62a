// Debug mode's iterator bookkeeping: attaching, detaching and invalidating
// the iterators of a safe sequence, and swapping two sequences' lists.
#include <stdint.h>

#include <exception>

#include <__tessel/debug/safe_base.h>

#include "support/concurrency/mutex_pool.h"

namespace {

using __zarn_cxx::__concurrence_mutex;
using __zarn_debug::_Safe_iterator_base;
using __zarn_debug::_Safe_sequence_base;

// A sequence's mutex: pool entry (address >> 3) & 15.
unsigned char mutex_index(const void* seq) {
  // The mask acts as a remainder as long as the pool size is a power of two. Address 0x1048 shifts
  // to 0x209 and gives entry 9. Sequences 128 bytes apart share an entry.
  return static_cast<unsigned char>((reinterpret_cast<uintptr_t>(seq) >> 3) &
                                    (__zarn_cxx::mutex_pool_size - 1));
}

__concurrence_mutex& mutex_of(const void* seq) {
  return __zarn_cxx::get_pool_mutex(mutex_index(seq));
}

// Safe containers lock the same mutexes from header code.
static_assert(sizeof(__zarn_cxx::__mutex) == sizeof(__concurrence_mutex) &&
                  alignof(__zarn_cxx::__mutex) == alignof(__concurrence_mutex),
              "the public view of a pool mutex has its layout");

__zarn_cxx::__mutex& as_public(__concurrence_mutex& m) {
  return reinterpret_cast<__zarn_cxx::__mutex&>(m);
}

class scoped_lock {
 public:
  explicit scoped_lock(__concurrence_mutex& m) : m_(m) { m_.lock(); }
  ~scoped_lock() { m_.unlock(); }
  scoped_lock(const scoped_lock&) = delete;
  scoped_lock& operator=(const scoped_lock&) = delete;

 private:
  __concurrence_mutex& m_;
};

// Clears every iterator of a list and empties it.
void detach_list(_Safe_iterator_base*& list) {
  for (_Safe_iterator_base* it = list; it;) {
    _Safe_iterator_base* next = it->_M_next;
    it->_M_reset();
    it = next;
  }
  list = nullptr;
}

// Detaches the singular iterators of a list, reading each next link first.
void detach_singular_list(_Safe_iterator_base* list) {
  for (_Safe_iterator_base* it = list; it;) {
    _Safe_iterator_base* next = it->_M_next;
    // The caller holds the sequence's mutex, hence the _single form: _M_detach would lock that
    // mutex again. The call also moves the sequence's own list head, so this function can take the
    // head by value.
    if (it->_M_singular()) it->_M_detach_single();
    it = next;
  }
}

// Giving each iterator the sequence's version undoes singularity, which _M_singular reads from a
// version mismatch.
void revalidate_list(_Safe_iterator_base* list, unsigned int version) {
  for (_Safe_iterator_base* it = list; it; it = it->_M_next) it->_M_version = version;
}

// Both sequences' locks, the lower address first, one lock when the two
// share a mutex; a failure to lock ends the program.
class pair_lock {
 public:
  pair_lock(const void* a, const void* b) noexcept {
    first_ = &mutex_of(a);
    second_ = &mutex_of(b);
    // Ordering by mutex address gives two threads that swap the same pair in opposite directions
    // the same locking order, so they cannot each hold the lock the other needs.
    if (second_ < first_) {
      __concurrence_mutex* t = first_;
      first_ = second_;
      second_ = t;
    }
    try {
      first_->lock();
      // Both pointers are equal when a sequence is swapped with itself or when two addresses map
      // to one pool entry; the destructor repeats the test to unlock once.
      if (second_ != first_) second_->lock();
    } catch (...) {
      std::terminate();
    }
  }
  ~pair_lock() {
    if (second_ != first_) second_->unlock();
    first_->unlock();
  }
  pair_lock(const pair_lock&) = delete;
  pair_lock& operator=(const pair_lock&) = delete;

 private:
  __concurrence_mutex* first_;
  __concurrence_mutex* second_;
};

// Exchanges two list heads and points each moved iterator at its new owner.
void swap_lists(_Safe_iterator_base*& a, _Safe_iterator_base*& b, _Safe_sequence_base* a_owner,
                _Safe_sequence_base* b_owner) {
  _Safe_iterator_base* t = a;
  a = b;
  b = t;
  // Exchanging the heads leaves the links between iterators untouched, but each owner pointer must
  // be rewritten, so the cost grows with the lists' lengths.
  for (_Safe_iterator_base* it = a; it; it = it->_M_next) it->_M_sequence = a_owner;
  for (_Safe_iterator_base* it = b; it; it = it->_M_next) it->_M_sequence = b_owner;
}

// Pushes an iterator at the front of a list.
void push_front(_Safe_iterator_base*& list, _Safe_iterator_base* it) {
  // Both links are overwritten, so the iterator must not be in a list at this point; the attach
  // methods detach it first.
  it->_M_next = list;
  it->_M_prior = nullptr;
  if (list) list->_M_prior = it;
  list = it;
}

}  // namespace

namespace __zarn_debug {

// ------------------------------------------------------------ sequences

void _Safe_sequence_base::_M_detach_all() {
  scoped_lock lock(mutex_of(this));
  detach_list(_M_iterators);
  detach_list(_M_const_iterators);
}

void _Safe_sequence_base::_M_detach_singular() {
  scoped_lock lock(mutex_of(this));
  detach_singular_list(_M_iterators);
  detach_singular_list(_M_const_iterators);
}

void _Safe_sequence_base::_M_revalidate_singular() {
  scoped_lock lock(mutex_of(this));
  revalidate_list(_M_iterators, _M_version);
  revalidate_list(_M_const_iterators, _M_version);
}

void _Safe_sequence_base::_M_swap(_Safe_sequence_base& x) noexcept {
  pair_lock lock(this, &x);
  swap_lists(_M_iterators, x._M_iterators, this, &x);
  swap_lists(_M_const_iterators, x._M_const_iterators, this, &x);
  // Versions move with the lists, so valid iterators stay valid and singular ones stay singular.
  // With versions 3 and 7, an iterator at 3 moves to x, whose version becomes 3.
  unsigned int v = _M_version;
  _M_version = x._M_version;
  x._M_version = v;
}

__zarn_cxx::__mutex& _Safe_sequence_base::_M_get_mutex() noexcept {
  return as_public(mutex_of(this));
}

// ------------------------------------------------------------ iterators

void _Safe_iterator_base::_M_attach(_Safe_sequence_base* seq, bool constant) {
  // The old sequence's lock is released before the new one's is taken, so this method does not
  // hold two pool mutexes at once and needs no order between them.
  _M_detach();
  if (seq) {
    scoped_lock lock(mutex_of(seq));
    _M_attach_single(seq, constant);
  }
}

// For callers that already hold the mutex of seq. Copying the current version makes the iterator
// non-singular; a null seq leaves it detached.
void _Safe_iterator_base::_M_attach_single(_Safe_sequence_base* seq, bool constant) noexcept {
  _M_detach_single();
  if (seq) {
    _M_sequence = seq;
    _M_version = seq->_M_version;
    push_front(constant ? seq->_M_const_iterators : seq->_M_iterators, this);
  }
}

void _Safe_iterator_base::_M_detach() {
  if (_M_sequence) {
    // The lock keeps its own reference to the mutex, so the unlock does not need _M_sequence,
    // which the detaching resets.
    scoped_lock lock(mutex_of(_M_sequence));
    _M_detach_single();
  }
}

void _Safe_iterator_base::_M_detach_single() noexcept {
  if (_M_sequence) {
    // The iterator does not record which list holds it, so both heads are compared. They move on
    // before _M_unlink, while _M_next still names the successor.
    if (_M_sequence->_M_iterators == this) _M_sequence->_M_iterators = _M_next;
    if (_M_sequence->_M_const_iterators == this) _M_sequence->_M_const_iterators = _M_next;
    _M_unlink();
  }
  _M_reset();
}

bool _Safe_iterator_base::_M_singular() const noexcept {
  // A sequence can invalidate its iterators in one step by changing its version: 4 in the iterator
  // against 5 in the sequence is singular.
  return !_M_sequence || _M_version != _M_sequence->_M_version;
}

bool _Safe_iterator_base::_M_can_compare(const _Safe_iterator_base& x) const noexcept {
  return !_M_singular() && !x._M_singular() && _M_sequence == x._M_sequence;
}

__zarn_cxx::__mutex& _Safe_iterator_base::_M_get_mutex() noexcept {
  return as_public(mutex_of(_M_sequence));
}

// ------------------------------------------------- unordered containers

void _Safe_unordered_container_base::_M_detach_all() {
  scoped_lock lock(mutex_of(this));
  detach_list(_M_iterators);
  detach_list(_M_const_iterators);
  detach_list(_M_local_iterators);
  detach_list(_M_const_local_iterators);
}

void _Safe_unordered_container_base::_M_swap(_Safe_unordered_container_base& x) noexcept {
  // Does the whole job instead of calling the base _M_swap, which would lock the same mutexes
  // again and exchange the versions a second time.
  pair_lock lock(this, &x);
  swap_lists(_M_iterators, x._M_iterators, this, &x);
  swap_lists(_M_const_iterators, x._M_const_iterators, this, &x);
  swap_lists(_M_local_iterators, x._M_local_iterators, this, &x);
  swap_lists(_M_const_local_iterators, x._M_const_local_iterators, this, &x);
  unsigned int v = _M_version;
  _M_version = x._M_version;
  x._M_version = v;
}

// Local iterators live in their container's local lists.
void _Safe_local_iterator_base::_M_attach(_Safe_sequence_base* seq, bool constant) {
  _M_detach();
  if (seq) {
    scoped_lock lock(mutex_of(seq));
    _M_attach_single(seq, constant);
  }
}

void _Safe_local_iterator_base::_M_attach_single(_Safe_sequence_base* seq, bool constant) noexcept {
  _M_detach_single();
  if (seq) {
    // Nothing checks this cast at run time: seq must belong to an unordered container.
    _Safe_unordered_container_base* c = static_cast<_Safe_unordered_container_base*>(seq);
    _M_sequence = seq;
    _M_version = seq->_M_version;
    push_front(constant ? c->_M_const_local_iterators : c->_M_local_iterators, this);
  }
}

void _Safe_local_iterator_base::_M_detach() {
  if (_M_sequence) {
    scoped_lock lock(mutex_of(_M_sequence));
    // Runs this class's _M_detach_single, which compares the local list heads; the base one looks
    // at the ordinary lists.
    _M_detach_single();
  }
}

void _Safe_local_iterator_base::_M_detach_single() noexcept {
  if (_M_sequence) {
    _Safe_unordered_container_base* c = static_cast<_Safe_unordered_container_base*>(_M_sequence);
    if (c->_M_local_iterators == this) c->_M_local_iterators = _M_next;
    if (c->_M_const_local_iterators == this) c->_M_const_local_iterators = _M_next;
    _M_unlink();
  }
  _M_reset();
}

}  // namespace __zarn_debug
