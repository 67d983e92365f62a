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
