// Node handles: a node taken out of a node-based container, with the
// allocator that made it, ready to go into another container of the same
// kind. Shared by the ordered and the unordered containers.
#ifndef _TESSEL_NODE_HANDLE_H
#define _TESSEL_NODE_HANDLE_H

#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/move.h>
#include <__tessel/pointer_traits.h>
#include <cstddef>
#include <type_traits>

namespace std {
namespace __node {

// Allocates a node through the container's node allocator and builds its
// value from __args; a value that throws takes its node back.
template <class _Node, class _Node_alloc, class... _Args>
_Node* __create(_Node_alloc& __na, _Args&&... __args) {
  typedef allocator_traits<_Node_alloc> _Traits;
  _Node* __n = std::to_address(_Traits::allocate(__na, 1));
  ::new (static_cast<void*>(__n)) _Node;
  _TESSEL_TRY { _Traits::construct(__na, __n->_M_valptr(), std::forward<_Args>(__args)...); }
  _TESSEL_CATCH(...) {
    __n->~_Node();
    _Traits::deallocate(__na, pointer_traits<typename _Traits::pointer>::pointer_to(*__n), 1);
    _TESSEL_RETHROW;
  }
  return __n;
}

// How many nodes a container could hold: what the allocator allows, and
// no more than a difference can count.
template <class _Node, class _Node_alloc>
size_t __max_size(const _Node_alloc& __na) noexcept {
  const size_t __n = allocator_traits<_Node_alloc>::max_size(__na);
  const size_t __m = size_t(__PTRDIFF_MAX__) / sizeof(_Node);
  return __n < __m ? __n : __m;
}

// erase_if of the node containers: erases what __pred selects through
// the container's own erase; returns how many went.
template <class _Cont, class _Pred>
size_t __erase_if(_Cont& __c, _Pred& __pred) {
  const size_t __old = __c.size();
  for (auto __i = __c.begin(); __i != __c.end();) {
    if (__pred(*__i))
      __i = __c.erase(__i);
    else
      ++__i;
  }
  return __old - __c.size();
}

// Destroys and frees a node through the allocator rebound to the node type.
template <class _Node, class _Alloc>
void __drop(_Alloc& __a, _Node* __n) noexcept {
  typedef typename allocator_traits<_Alloc>::template rebind_alloc<_Node> _Node_alloc;
  typedef allocator_traits<_Node_alloc> _Traits;
  _Node_alloc __na(__a);
  _Traits::destroy(__na, __n->_M_valptr());
  __n->~_Node();
  _Traits::deallocate(__na, pointer_traits<typename _Traits::pointer>::pointer_to(*__n), 1);
}

// What both handle kinds share: the node and, while there is one, its
// allocator (held in a union so that an empty handle has none).
template <class _Node, class _Alloc>
class _Handle_base {
  typedef allocator_traits<_Alloc> _Traits;

 public:
  typedef _Alloc allocator_type;

  constexpr _Handle_base() noexcept : _M_ptr(nullptr) {}
  ~_Handle_base() { _M_reset(); }

  _Handle_base(_Handle_base&& __nh) noexcept : _M_ptr(__nh._M_ptr) {
    if (_M_ptr) {
      ::new (static_cast<void*>(std::addressof(_M_alloc))) _Alloc(std::move(__nh._M_alloc));
      __nh._M_release();
    }
  }
  _Handle_base& operator=(_Handle_base&& __nh) noexcept(
      _Traits::propagate_on_container_move_assignment::value || _Traits::is_always_equal::value) {
    if (this == std::addressof(__nh)) return *this;
    if (_M_ptr) {
      __node::__drop(_M_alloc, _M_ptr);
      _M_ptr = nullptr;
      if (__nh._M_ptr) {
        __alloc::__on_move_assign(_M_alloc, __nh._M_alloc,
                                  typename _Traits::propagate_on_container_move_assignment());
      } else {
        _M_alloc.~_Alloc();
      }
    } else if (__nh._M_ptr) {
      ::new (static_cast<void*>(std::addressof(_M_alloc))) _Alloc(std::move(__nh._M_alloc));
    }
    if (__nh._M_ptr) {
      _M_ptr = __nh._M_ptr;
      __nh._M_release();
    }
    return *this;
  }

  allocator_type get_allocator() const { return _M_alloc; }
  explicit operator bool() const noexcept { return _M_ptr != nullptr; }
  _TESSEL_NODISCARD bool empty() const noexcept { return _M_ptr == nullptr; }

  _Node* _M_node() const noexcept { return _M_ptr; }
  // Gives the node back to a container: the handle is empty after.
  _Node* _M_take() noexcept {
    _Node* __n = _M_ptr;
    _M_release();
    return __n;
  }

 protected:
  _Handle_base(_Node* __n, const _Alloc& __a) : _M_ptr(__n) {
    ::new (static_cast<void*>(std::addressof(_M_alloc))) _Alloc(__a);
  }

  void _M_swap(_Handle_base& __nh) noexcept(_Traits::propagate_on_container_swap::value ||
                                            _Traits::is_always_equal::value) {
    if (_M_ptr && __nh._M_ptr) {
      __alloc::__on_swap(_M_alloc, __nh._M_alloc, typename _Traits::propagate_on_container_swap());
    } else if (_M_ptr) {
      ::new (static_cast<void*>(std::addressof(__nh._M_alloc))) _Alloc(std::move(_M_alloc));
      _M_alloc.~_Alloc();
    } else if (__nh._M_ptr) {
      ::new (static_cast<void*>(std::addressof(_M_alloc))) _Alloc(std::move(__nh._M_alloc));
      __nh._M_alloc.~_Alloc();
    }
    _Node* __t = _M_ptr;
    _M_ptr = __nh._M_ptr;
    __nh._M_ptr = __t;
  }

  _Node* _M_ptr;
  union {
    _Alloc _M_alloc;
  };

 private:
  void _M_release() noexcept {
    _M_alloc.~_Alloc();
    _M_ptr = nullptr;
  }
  void _M_reset() noexcept {
    if (_M_ptr) {
      __node::__drop(_M_alloc, _M_ptr);
      _M_release();
    }
  }
};

// The handle of a map: key and mapped value apart, the key writable.
template <class _Key, class _Mapped, class _Node, class _Alloc>
class _Map_handle : public _Handle_base<_Node, _Alloc> {
  typedef _Handle_base<_Node, _Alloc> _Base;

 public:
  typedef _Key key_type;
  typedef _Mapped mapped_type;

  constexpr _Map_handle() noexcept = default;
  _Map_handle(_Map_handle&&) noexcept = default;
  _Map_handle& operator=(_Map_handle&&) = default;
  _Map_handle(_Node* __n, const _Alloc& __a) : _Base(__n, __a) {}

  key_type& key() const noexcept { return const_cast<key_type&>(this->_M_ptr->_M_valptr()->first); }
  mapped_type& mapped() const noexcept { return this->_M_ptr->_M_valptr()->second; }

  void swap(_Map_handle& __nh) noexcept(
      allocator_traits<_Alloc>::propagate_on_container_swap::value ||
      allocator_traits<_Alloc>::is_always_equal::value) {
    this->_M_swap(__nh);
  }
  friend void swap(_Map_handle& __x, _Map_handle& __y) noexcept(noexcept(__x.swap(__y))) {
    __x.swap(__y);
  }
};

// The handle of a set: the value itself.
template <class _Value, class _Node, class _Alloc>
class _Set_handle : public _Handle_base<_Node, _Alloc> {
  typedef _Handle_base<_Node, _Alloc> _Base;

 public:
  typedef _Value value_type;

  constexpr _Set_handle() noexcept = default;
  _Set_handle(_Set_handle&&) noexcept = default;
  _Set_handle& operator=(_Set_handle&&) = default;
  _Set_handle(_Node* __n, const _Alloc& __a) : _Base(__n, __a) {}

  value_type& value() const noexcept { return *this->_M_ptr->_M_valptr(); }

  void swap(_Set_handle& __nh) noexcept(
      allocator_traits<_Alloc>::propagate_on_container_swap::value ||
      allocator_traits<_Alloc>::is_always_equal::value) {
    this->_M_swap(__nh);
  }
  friend void swap(_Set_handle& __x, _Set_handle& __y) noexcept(noexcept(__x.swap(__y))) {
    __x.swap(__y);
  }
};

// What insert(node_type&&) of a unique-key container returns.
template <class _Iter, class _Handle>
struct _Insert_return {
  _Iter position;
  bool inserted;
  _Handle node;
};

}  // namespace __node
}  // namespace std

#endif
