// Paths resolved against the file system: the working directory, absolute,
// canonical and weakly canonical forms, relative and proximate forms, link
// targets and the temporary directory. Built once per string ABI.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "filesystem/stat_layer.h"

namespace std {
namespace filesystem {

namespace {

using __zarn_cxx::__fs::__fail;
using __zarn_cxx::__fs::__ok;
using __zarn_cxx::__fs::__or_throw;
using __zarn_cxx::__fs::__refuse_nul;
using __zarn_cxx::__fs::__throw_fs;

// A string the C library allocated with malloc, freed on every exit.
struct __c_string {
  char* _M_p;
  explicit __c_string(char* __p) : _M_p(__p) {}
  ~__c_string() { ::free(_M_p); }
  __c_string(const __c_string&) = delete;
  __c_string& operator=(const __c_string&) = delete;
};

// A link expansion beyond this many gives ELOOP, as the C library's own
// resolution does.
constexpr int __max_links = 40;

// Resolves pa (absolute) one element at a time, for paths too long for
// realpath.
path __canonical_stepwise(const path& __pa, error_code& __ec) {
  if (!exists(__pa, __ec)) {
    if (!__ec) __fail(__ec, ENOENT);
    return path();
  }
  path __result = __pa.root_path();
  deque<path> __todo;
  const path __rel = __pa.relative_path();
  for (const path& __e : __rel) __todo.push_back(__e);
  int __links = 0;
  while (!__todo.empty() && !__ec) {
    path __f = std::move(__todo.front());
    __todo.pop_front();
    if (__f.empty()) continue;
    const string& __s = __f.native();
    if (__s == ".") {
      if (!is_directory(status(__result, __ec)) && !__ec) __fail(__ec, ENOTDIR);
    } else if (__s == "..") {
      path __parent = __result.parent_path();
      __result = __parent.empty() ? __pa.root_path() : std::move(__parent);
    } else {
      __result /= __f;
      if (is_symlink(symlink_status(__result, __ec))) {
        path __link = read_symlink(__result, __ec);
        if (!__ec) {
          if (++__links == __max_links) {
            __fail(__ec, ELOOP);
            break;
          }
          if (__link.has_root_directory()) {
            __result = __link.root_path();
            __link = __link.relative_path();
          } else {
            __result = __result.parent_path();
          }
          __todo.insert(__todo.begin(), __link.begin(), __link.end());
        }
      }
    }
  }
  if (__todo.empty() && !__ec && exists(__result, __ec)) return __result;
  return path();
}

// One body for both forms of weakly_canonical: a null code means throwing.
path __weakly_canonical(const path& __p, error_code* __ec) {
  auto __status = [__ec](const path& __x) { return __ec ? status(__x, *__ec) : status(__x); };
  auto __canonical = [__ec](const path& __x) {
    return __ec ? canonical(__x, *__ec) : canonical(__x);
  };
  const file_status __st = __status(__p);
  if (exists(__st)) return __canonical(__p);
  if (__st.type() == file_type::none) return path();
  if (__ec) __ec->clear();
  path __result;
  auto __it = __p.begin();
  const auto __end = __p.end();
  for (; __it != __end; ++__it) {
    path __tmp = __result / *__it;
    const file_status __s = __status(__tmp);
    if (!exists(__s)) {
      if (__ec && __s.type() == file_type::not_found) __ec->clear();
      break;
    }
    __result = std::move(__tmp);
  }
  if (__ec && *__ec) return path();
  if (!__result.empty()) {
    __result = __canonical(__result);
    if (__ec && *__ec) return path();
  }
  for (; __it != __end; ++__it) __result /= *__it;
  return __result.lexically_normal();
}

}  // namespace

path current_path(error_code& __ec) {
  path __r;
  if (char* __cwd = ::getcwd(nullptr, 0)) {
    __c_string __owned(__cwd);
    __r = path(__cwd);
    __ok(__ec);
  } else {
    __fail(__ec, errno);
  }
  return __r;
}

path current_path() {
  return __or_throw("cannot get current path", [](error_code& __ec) { return current_path(__ec); });
}

void current_path(const path& __p, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __p)) return;
  if (::chdir(__p.c_str()) != 0)
    __fail(__ec, errno);
  else
    __ok(__ec);
}

void current_path(const path& __p) {
  __or_throw("cannot set current path", [&](error_code& __ec) { current_path(__p, __ec); });
}

path absolute(const path& __p, error_code& __ec) {
  if (__p.empty()) {
    __fail(__ec, EINVAL);
    return path();
  }
  __ok(__ec);
  if (__p.has_root_directory()) return __p;
  path __r = current_path(__ec);
  __r /= __p;
  return __r;
}

// A rooted path needs no working directory, so it is returned as it is even
// where the working directory is gone.
path absolute(const path& __p) {
  if (__p.empty())
    __throw_fs("cannot make absolute path", __p, make_error_code(errc::invalid_argument));
  if (__p.has_root_directory()) return __p;
  path __r = current_path();
  __r /= __p;
  return __r;
}

path canonical(const path& __p, error_code& __ec) {
  if (__refuse_nul(__ec, __p)) return path();
  const path __pa = absolute(__p, __ec);
  if (__ec) return path();
  if (char* __resolved = ::realpath(__pa.c_str(), nullptr)) {
    __c_string __owned(__resolved);
    path __r(__resolved);
    __ok(__ec);
    return __r;
  }
  if (errno != ENAMETOOLONG) {
    __fail(__ec, errno);
    return path();
  }
  return __canonical_stepwise(__pa, __ec);
}

path canonical(const path& __p) {
  return __or_throw(
      "cannot make canonical path", [&](error_code& __ec) { return canonical(__p, __ec); }, __p);
}

path weakly_canonical(const path& __p, error_code& __ec) { return __weakly_canonical(__p, &__ec); }
path weakly_canonical(const path& __p) { return __weakly_canonical(__p, nullptr); }

namespace {

// relative and proximate: both sides weakly canonical, then the lexical
// form; a null code means throwing.
path __from_base(const path& __p, const path& __base, error_code* __ec,
                 path (path::*__lexical)(const path&) const) {
  if (!__ec) return (weakly_canonical(__p).*__lexical)(weakly_canonical(__base));
  const path __wp = weakly_canonical(__p, *__ec);
  if (!*__ec) {
    const path __wb = weakly_canonical(__base, *__ec);
    if (!*__ec) return (__wp.*__lexical)(__wb);
  }
  return path();
}

}  // namespace

path proximate(const path& __p, const path& __base, error_code& __ec) {
  return __from_base(__p, __base, &__ec, &path::lexically_proximate);
}
path proximate(const path& __p, const path& __base) {
  return __from_base(__p, __base, nullptr, &path::lexically_proximate);
}
path relative(const path& __p, const path& __base, error_code& __ec) {
  return __from_base(__p, __base, &__ec, &path::lexically_relative);
}
path relative(const path& __p, const path& __base) {
  return __from_base(__p, __base, nullptr, &path::lexically_relative);
}

path read_symlink(const path& __p, error_code& __ec) {
  __zarn_cxx::__fs::__stat_rec __st;
  if (__refuse_nul(__ec, __p)) return path();
  if (const int __err = __zarn_cxx::__fs::__lib_lstat(__p.c_str(), &__st)) {
    __fail(__ec, __err);
    return path();
  }
  // The link's own size is its target's length; a file system that reports
  // none (0) gets a first guess, and a cut-off read a doubled buffer.
  size_t __size = __st.st_size > 0 ? size_t(__st.st_size) + 1 : 128;
  string __buf;
  for (;;) {
    __buf.resize(__size);
    const ssize_t __n = ::readlink(__p.c_str(), &__buf[0], __size);
    if (__n < 0) {
      __fail(__ec, errno);
      return path();
    }
    if (size_t(__n) < __size) {
      __buf.resize(size_t(__n));
      __ok(__ec);
      return path(std::move(__buf));
    }
    if (__size > 4096) {
      __fail(__ec, ENAMETOOLONG);
      return path();
    }
    __size *= 2;
  }
}

path read_symlink(const path& __p) {
  return __or_throw(
      "read_symlink", [&](error_code& __ec) { return read_symlink(__p, __ec); }, __p);
}

path temp_directory_path(error_code& __ec) {
  static const char* const __vars[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR", nullptr};
  const char* __dir = nullptr;
  for (const char* const* __v = __vars; *__v && !__dir; ++__v) __dir = ::getenv(*__v);
  path __p(__dir ? __dir : "/tmp");
  const file_status __st = status(__p, __ec);
  if (__ec) return path();
  if (!is_directory(__st)) {
    __fail(__ec, ENOTDIR);
    return path();
  }
  return __p;
}

path temp_directory_path() {
  return __or_throw("temp_directory_path",
                    [](error_code& __ec) { return temp_directory_path(__ec); });
}

}  // namespace filesystem
}  // namespace std
