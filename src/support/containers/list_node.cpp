// List node relinking, exported for all five families: each runs the
// header's inline algorithms.
#include <__tessel/list_node.h>

// Compiled code reads these links inline.
static_assert(sizeof(std::__detail::_List_node_base) == 16, "list node layout");
// This node type is distinct from the std::__detail one, so the check above does not cover it.
static_assert(sizeof(__zarn_norm::_List_node_base) == 16, "list node layout");

// Each family's own node type.
#define TESSEL_LIST_OPS std::__detail::_List_ops<_List_node_base>

// After the qualified member name, a bare _List_node_base means the class in NS, in the parameters
// and the body alike, so NS alone picks which _List_ops instance runs.
#define TESSEL_LIST_SWAP(NS)                                                        \
  void NS::_List_node_base::swap(_List_node_base& x, _List_node_base& y) noexcept { \
    TESSEL_LIST_OPS::_S_swap(x, y);                                                 \
  }

// The four member names are parameters because families spell them differently, while the bodies
// stay the same. Each body passes this first and then its own arguments in unchanged order, as in
// _S_hook(this, position).
#define TESSEL_LIST_NAMED(NS, TRANSFER, REVERSE, HOOK, UNHOOK)                        \
  void NS::_List_node_base::TRANSFER(_List_node_base* const first,                    \
                                     _List_node_base* const last) noexcept {          \
    TESSEL_LIST_OPS::_S_transfer(this, first, last);                                  \
  }                                                                                   \
  void NS::_List_node_base::REVERSE() noexcept { TESSEL_LIST_OPS::_S_reverse(this); } \
  void NS::_List_node_base::HOOK(_List_node_base* const position) noexcept {          \
    TESSEL_LIST_OPS::_S_hook(this, position);                                         \
  }                                                                                   \
  void NS::_List_node_base::UNHOOK() noexcept { TESSEL_LIST_OPS::_S_unhook(this); }

#define TESSEL_LIST_M_NAMES(NS) TESSEL_LIST_NAMED(NS, _M_transfer, _M_reverse, _M_hook, _M_unhook)
#define TESSEL_LIST_PLAIN_NAMES(NS) TESSEL_LIST_NAMED(NS, transfer, reverse, hook, unhook)

namespace std {
namespace __detail {
TESSEL_LIST_SWAP(std::__detail)
TESSEL_LIST_M_NAMES(std::__detail)
}  // namespace __detail

// Both spellings are defined here, giving nine functions: one swap and two sets of four.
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
// Plain names only, so five functions. This namespace lies outside std, so the macros must name
// _List_ops by its full qualification.
TESSEL_LIST_SWAP(__zarn_norm)
TESSEL_LIST_PLAIN_NAMES(__zarn_norm)
}  // namespace __zarn_norm
