// Doubly linked list node base: the type-independent half of std::list.
// The node algorithms are out of line; the current family lives in
// std::__detail, and four older families with the same behaviour stay
// exported for programs built against earlier releases.
#ifndef _TESSEL_LIST_NODE_H
#define _TESSEL_LIST_NODE_H

namespace std {
namespace __detail {

struct _List_node_base {
  _List_node_base* _M_next;
  _List_node_base* _M_prev;

  // Exchanges the contents of the lists headed by __x and __y.
  static void swap(_List_node_base& __x, _List_node_base& __y) noexcept;

  // Moves [__first, __last) before this node; the range may come from
  // this node's own list.
  void _M_transfer(_List_node_base* const __first, _List_node_base* const __last) noexcept;

  // Reverses the list whose header this node is.
  void _M_reverse() noexcept;

  // Inserts this node before __position.
  void _M_hook(_List_node_base* const __position) noexcept;

  // Removes this node from its list; its own links are left as they were.
  void _M_unhook() noexcept;
};

// The node algorithms of every family (they differ only in namespace and
// member names).
template <class _Node>
struct _List_ops {
  static void _S_swap(_Node& __x, _Node& __y) noexcept {
    if (__x._M_next != &__x) {
      if (__y._M_next != &__y) {
        _Node* __t = __x._M_next;
        __x._M_next = __y._M_next;
        __y._M_next = __t;
        __t = __x._M_prev;
        __x._M_prev = __y._M_prev;
        __y._M_prev = __t;
        __x._M_next->_M_prev = __x._M_prev->_M_next = &__x;
        __y._M_next->_M_prev = __y._M_prev->_M_next = &__y;
      } else {
        _S_move_all(__x, __y);
      }
    } else if (__y._M_next != &__y) {
      _S_move_all(__y, __x);
    }
  }

  // __from is non-empty, __to is empty.
  static void _S_move_all(_Node& __from, _Node& __to) noexcept {
    __to._M_next = __from._M_next;
    __to._M_prev = __from._M_prev;
    __to._M_next->_M_prev = __to._M_prev->_M_next = &__to;
    __from._M_next = __from._M_prev = &__from;
  }

  // An empty range, a range ending here or starting here leaves the
  // lists as they are; relinking such a range would cut a loop out of
  // the list.
  static void _S_transfer(_Node* __self, _Node* __first, _Node* __last) noexcept {
    if (__self == __last || __first == __last || __first == __self) return;
    _Node* const __before_last = __last->_M_prev;
    _Node* const __before_first = __first->_M_prev;
    _Node* const __before_self = __self->_M_prev;
    __before_last->_M_next = __self;
    __before_first->_M_next = __last;
    __before_self->_M_next = __first;
    __self->_M_prev = __before_last;
    __last->_M_prev = __before_first;
    __first->_M_prev = __before_self;
  }

  static void _S_reverse(_Node* __self) noexcept {
    _Node* __n = __self;
    do {
      _Node* const __next = __n->_M_next;
      __n->_M_next = __n->_M_prev;
      __n->_M_prev = __next;
      __n = __next;
    } while (__n != __self);
  }

  // __position's predecessor is loaded once: the stores through __self
  // could otherwise alias it, and it would be loaded again.
  static void _S_hook(_Node* __self, _Node* __position) noexcept {
    _Node* const __prev = __position->_M_prev;
    __self->_M_next = __position;
    __self->_M_prev = __prev;
    __prev->_M_next = __self;
    __position->_M_prev = __self;
  }

  static void _S_unhook(_Node* __self) noexcept {
    _Node* const __next = __self->_M_next;
    _Node* const __prev = __self->_M_prev;
    __prev->_M_next = __next;
    __next->_M_prev = __prev;
  }
};

}  // namespace __detail

// Older families, same layout and behaviour, kept for old programs.
#define _TESSEL_OLD_LIST_NODE_BASE(_WITH_M_NAMES)                                          \
  struct _List_node_base {                                                                 \
    _List_node_base* _M_next;                                                              \
    _List_node_base* _M_prev;                                                              \
    static void swap(_List_node_base& __x, _List_node_base& __y) noexcept;                 \
    _WITH_M_NAMES                                                                          \
    void transfer(_List_node_base* const __first, _List_node_base* const __last) noexcept; \
    void reverse() noexcept;                                                               \
    void hook(_List_node_base* const __position) noexcept;                                 \
    void unhook() noexcept;                                                                \
  };

#define _TESSEL_OLD_LIST_NODE_M_NAMES                                                       \
  void _M_transfer(_List_node_base* const __first, _List_node_base* const __last) noexcept; \
  void _M_reverse() noexcept;                                                               \
  void _M_hook(_List_node_base* const __position) noexcept;                                 \
  void _M_unhook() noexcept;

_TESSEL_OLD_LIST_NODE_BASE(_TESSEL_OLD_LIST_NODE_M_NAMES)

namespace __norm {
_TESSEL_OLD_LIST_NODE_BASE(_TESSEL_OLD_LIST_NODE_M_NAMES)
}

namespace __cxx1998 {
_TESSEL_OLD_LIST_NODE_BASE(_TESSEL_OLD_LIST_NODE_M_NAMES)
}

}  // namespace std

namespace __zarn_norm {
_TESSEL_OLD_LIST_NODE_BASE()
}

#undef _TESSEL_OLD_LIST_NODE_M_NAMES
#undef _TESSEL_OLD_LIST_NODE_BASE

#endif
