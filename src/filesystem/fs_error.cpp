// filesystem_error: a system_error that carries up to two paths and the
// composed message. Copies share one immutable implementation object.
// Built once per string ABI.
#include <filesystem>
#include <memory>

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

struct filesystem_error::_Impl {
  // A null pointer means the path was not given and is stored as an empty one, so path1() and
  // path2() have an object to refer to in every case.
  _Impl(const char* __base, const path* __p1, const path* __p2)
      : _M_path1(__p1 ? *__p1 : path()),
        _M_path2(__p2 ? *__p2 : path()),
        _M_what(_S_compose(__base, __p1, __p2)) {}

  // Null and empty differ here: a null path adds nothing, an empty one adds " []". With base
  // "cannot open" and the single path "/a", the length is 18 + 11 + 2 + 3 = 34, the 3 being the
  // space and two brackets.
  static std::string _S_compose(const char* __base, const path* __p1, const path* __p2) {
    static const char __prefix[] = "filesystem error: ";
    const size_t __blen = __builtin_strlen(__base);
    size_t __len = sizeof(__prefix) - 1 + __blen;
    if (__p1) __len += __p1->native().size() + 3;
    if (__p2) __len += __p2->native().size() + 3;
    std::string __s;
    __s.reserve(__len);
    __s.append(__prefix, sizeof(__prefix) - 1);
    __s.append(__base, __blen);
    const path* __given[2] = {__p1, __p2};
    // Stops at the first null, so a second path shows only after a first; the constructors below
    // pass them in that order.
    for (int __i = 0; __i < 2 && __given[__i]; ++__i) {
      __s.append(" [", 2);
      __s.append(__given[__i]->native());
      __s.push_back(']');
    }
    return __s;
  }

  path _M_path1;
  path _M_path2;
  std::string _M_what;
};

// The base is built first, and its what() already joins the caller's text with the error code's
// message. The call is qualified because this class's own what() reads _M_impl, which is not yet
// set.
filesystem_error::filesystem_error(const std::string& __what, error_code __ec)
    : system_error(__ec, __what),
      _M_impl(std::make_shared<_Impl>(system_error::what(), nullptr, nullptr)) {}

filesystem_error::filesystem_error(const std::string& __what, const path& __p1, error_code __ec)
    : system_error(__ec, __what),
      _M_impl(std::make_shared<_Impl>(system_error::what(), &__p1, nullptr)) {}

filesystem_error::filesystem_error(const std::string& __what, const path& __p1, const path& __p2,
                                   error_code __ec)
    : system_error(__ec, __what),
      _M_impl(std::make_shared<_Impl>(system_error::what(), &__p1, &__p2)) {}

filesystem_error::~filesystem_error() {
#if _TESSEL_USE_CXX11_ABI
  // Two paths of 40 bytes and a string of 32; the shared block adds 16.
  static_assert(sizeof(_Impl) == 112, "two paths and a string");
  static_assert(sizeof(_Sp_counted_ptr_inplace<_Impl, allocator<_Impl>>) == 128,
                "make-shared block");
#else
  static_assert(sizeof(_Impl) == 40, "two paths and a string");
  static_assert(sizeof(_Sp_counted_ptr_inplace<_Impl, allocator<_Impl>>) == 56,
                "make-shared block");
#endif
  static_assert(sizeof(filesystem_error) == 48, "system_error and a shared pointer");
}

const path& filesystem_error::path1() const noexcept { return _M_impl->_M_path1; }
const path& filesystem_error::path2() const noexcept { return _M_impl->_M_path2; }
// Composed at construction, so nothing here allocates or throws; the pointer holds while some copy
// of the exception keeps the shared object.
const char* filesystem_error::what() const noexcept { return _M_impl->_M_what.c_str(); }

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std
