// List node relinking. One set of algorithms serves all five exported
// families: they differ only in namespace and member names.
#include <__tessel/list_node.h>

// Compiled code reads these links inline.
static_assert(sizeof(std::__detail::_List_node_base) == 16, "list node layout");
static_assert(sizeof(__zarn_norm::_List_node_base) == 16, "list node layout");

namespace {

template <class _Node>
struct list_ops {
  static void swap(_Node& x, _Node& y) noexcept {
    if (x._M_next != &x) {
      if (y._M_next != &y) {
        _Node* t = x._M_next;
        x._M_next = y._M_next;
        y._M_next = t;
        t = x._M_prev;
        x._M_prev = y._M_prev;
        y._M_prev = t;
        x._M_next->_M_prev = x._M_prev->_M_next = &x;
        y._M_next->_M_prev = y._M_prev->_M_next = &y;
      } else {
        move_all(x, y);
      }
    } else if (y._M_next != &y) {
      move_all(y, x);
    }
  }

  // from is non-empty, to is empty.
  static void move_all(_Node& from, _Node& to) noexcept {
    to._M_next = from._M_next;
    to._M_prev = from._M_prev;
    to._M_next->_M_prev = to._M_prev->_M_next = &to;
    from._M_next = from._M_prev = &from;
  }

  // An empty range, a range ending here or starting here leaves the
  // lists as they are; relinking such a range would cut a loop out of
  // the list.
  static void transfer(_Node* self, _Node* first, _Node* last) noexcept {
    if (self == last || first == last || first == self) return;
    _Node* const before_last = last->_M_prev;
    _Node* const before_first = first->_M_prev;
    _Node* const before_self = self->_M_prev;
    before_last->_M_next = self;
    before_first->_M_next = last;
    before_self->_M_next = first;
    self->_M_prev = before_last;
    last->_M_prev = before_first;
    first->_M_prev = before_self;
  }

  static void reverse(_Node* self) noexcept {
    _Node* n = self;
    do {
      _Node* const next = n->_M_next;
      n->_M_next = n->_M_prev;
      n->_M_prev = next;
      n = next;
    } while (n != self);
  }

  static void hook(_Node* self, _Node* position) noexcept {
    self->_M_next = position;
    self->_M_prev = position->_M_prev;
    position->_M_prev->_M_next = self;
    position->_M_prev = self;
  }

  static void unhook(_Node* self) noexcept {
    _Node* const next = self->_M_next;
    _Node* const prev = self->_M_prev;
    prev->_M_next = next;
    next->_M_prev = prev;
  }
};

}  // namespace

#define TESSEL_LIST_SWAP(NS)                                                        \
  void NS::_List_node_base::swap(_List_node_base& x, _List_node_base& y) noexcept { \
    list_ops<_List_node_base>::swap(x, y);                                          \
  }

#define TESSEL_LIST_NAMED(NS, TRANSFER, REVERSE, HOOK, UNHOOK)                               \
  void NS::_List_node_base::TRANSFER(_List_node_base* const first,                           \
                                     _List_node_base* const last) noexcept {                 \
    list_ops<_List_node_base>::transfer(this, first, last);                                  \
  }                                                                                          \
  void NS::_List_node_base::REVERSE() noexcept { list_ops<_List_node_base>::reverse(this); } \
  void NS::_List_node_base::HOOK(_List_node_base* const position) noexcept {                 \
    list_ops<_List_node_base>::hook(this, position);                                         \
  }                                                                                          \
  void NS::_List_node_base::UNHOOK() noexcept { list_ops<_List_node_base>::unhook(this); }

#define TESSEL_LIST_M_NAMES(NS) TESSEL_LIST_NAMED(NS, _M_transfer, _M_reverse, _M_hook, _M_unhook)
#define TESSEL_LIST_PLAIN_NAMES(NS) TESSEL_LIST_NAMED(NS, transfer, reverse, hook, unhook)

namespace std {
namespace __detail {
TESSEL_LIST_SWAP(std::__detail)
TESSEL_LIST_M_NAMES(std::__detail)
}  // namespace __detail

TESSEL_LIST_SWAP(std)
TESSEL_LIST_M_NAMES(std)
TESSEL_LIST_PLAIN_NAMES(std)

namespace __norm {
TESSEL_LIST_SWAP(std::__norm)
TESSEL_LIST_M_NAMES(std::__norm)
TESSEL_LIST_PLAIN_NAMES(std::__norm)
}  // namespace __norm

namespace __cxx1998 {
TESSEL_LIST_SWAP(std::__cxx1998)
TESSEL_LIST_M_NAMES(std::__cxx1998)
TESSEL_LIST_PLAIN_NAMES(std::__cxx1998)
}  // namespace __cxx1998
}  // namespace std

namespace __zarn_norm {
TESSEL_LIST_SWAP(__zarn_norm)
TESSEL_LIST_PLAIN_NAMES(__zarn_norm)
}  // namespace __zarn_norm
