// The filesystem operations' one way to stat a file and read the record.
//
//   __stat_rec                      the C library's stat record
//   __lib_stat / __lib_lstat        stat(2) / lstat(2) of a path,
//   __lib_fstat                     fstat(2) of a descriptor: 0 on success,
//                                   else the errno value (errno untouched)
//   __type_of(mode) / __perms_of(mode) / __status_of(rec)
//                                   st_mode as file_type, as perms (low 12
//                                   bits), and both as a file_status
//   __status_of_error(err, follow)  what status (follow) or symlink_status
//                                   (!follow) return when the call failed
//   __not_found(err)                ENOENT or ENOTDIR: nothing is there
//   __exists(t) / __is_other(t)     a type that exists / exists and is none
//                                   of regular, directory, symlink
//   __ok(ec) / __fail(ec, err)      success (0, system category) / errno
//                                   value in the generic category
//   __refuse_nul(ec, p...)          true, with EINVAL in ec, when a path's
//                                   native string holds a NUL
//   __mtime_of(rec, out)            the modification time as a file time;
//                                   0, or EOVERFLOW when it does not fit
//   __to_timespec(t, out)           a file time as a Unix timespec with the
//                                   nanoseconds in [0, 1e9); 0 or EOVERFLOW
//   __throw_fs(what, [p1, [p2,]] ec)
//                                   the throwing forms' filesystem_error
//   __or_throw(what, f, [p1, [p2]]) a throwing form: f(code)'s result, or
//                                   that exception for a set code
//
// The arithmetic on times is checked: a record or a time the other clock
// cannot hold is an error, never a wrapped value.
//
// Older C libraries export stat only through the versioned __xstat family;
// TESSEL_STAT_VIA_XSTAT selects that route.
#ifndef TESSEL_SRC_FILESYSTEM_STAT_LAYER_H
#define TESSEL_SRC_FILESYSTEM_STAT_LAYER_H

#include <errno.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#ifdef TESSEL_STAT_VIA_XSTAT
extern "C" int __xstat(int, const char*, struct stat*);
extern "C" int __lxstat(int, const char*, struct stat*);
extern "C" int __fxstat(int, int, struct stat*);
#endif

namespace __zarn_cxx {
namespace __fs {

typedef struct ::stat __stat_rec;

inline int __stat_result(int __rc) noexcept { return __rc == 0 ? 0 : errno; }

inline int __lib_stat(const char* __p, __stat_rec* __st) noexcept {
#ifdef TESSEL_STAT_VIA_XSTAT
  return __stat_result(::__xstat(_STAT_VER, __p, __st));
#else
  return __stat_result(::stat(__p, __st));
#endif
}

inline int __lib_lstat(const char* __p, __stat_rec* __st) noexcept {
#ifdef TESSEL_STAT_VIA_XSTAT
  return __stat_result(::__lxstat(_STAT_VER, __p, __st));
#else
  return __stat_result(::lstat(__p, __st));
#endif
}

inline int __lib_fstat(int __fd, __stat_rec* __st) noexcept {
#ifdef TESSEL_STAT_VIA_XSTAT
  return __stat_result(::__fxstat(_STAT_VER, __fd, __st));
#else
  return __stat_result(::fstat(__fd, __st));
#endif
}

inline std::filesystem::file_type __type_of(mode_t __m) noexcept {
  using std::filesystem::file_type;
  switch (__m & S_IFMT) {
    case S_IFIFO:
      return file_type::fifo;
    case S_IFCHR:
      return file_type::character;
    case S_IFDIR:
      return file_type::directory;
    case S_IFBLK:
      return file_type::block;
    case S_IFREG:
      return file_type::regular;
    case S_IFLNK:
      return file_type::symlink;
    case S_IFSOCK:
      return file_type::socket;
    default:
      return file_type::unknown;
  }
}

inline std::filesystem::perms __perms_of(mode_t __m) noexcept {
  return static_cast<std::filesystem::perms>(__m & 07777);
}

inline std::filesystem::file_status __status_of(const __stat_rec& __st) noexcept {
  return std::filesystem::file_status(__type_of(__st.st_mode), __perms_of(__st.st_mode));
}

inline bool __not_found(int __err) noexcept { return __err == ENOENT || __err == ENOTDIR; }

// A record too large for the caller's types (EOVERFLOW) still says that
// something is there when links were followed.
inline std::filesystem::file_status __status_of_error(int __err, bool __follow) noexcept {
  using std::filesystem::file_type;
  file_type __t = file_type::none;
  if (__not_found(__err))
    __t = file_type::not_found;
  else if (__follow && __err == EOVERFLOW)
    __t = file_type::unknown;
  return std::filesystem::file_status(__t);
}

inline bool __exists(std::filesystem::file_type __t) noexcept {
  return __t != std::filesystem::file_type::none && __t != std::filesystem::file_type::not_found;
}

inline bool __is_other(std::filesystem::file_type __t) noexcept {
  using std::filesystem::file_type;
  return __exists(__t) && __t != file_type::regular && __t != file_type::directory &&
         __t != file_type::symlink;
}

inline void __ok(std::error_code& __ec) noexcept { __ec.assign(0, std::system_category()); }
inline void __fail(std::error_code& __ec, int __err) noexcept {
  __ec.assign(__err, std::generic_category());
}

// The system would see a native string only up to its first NUL, which
// names another file: such a path is refused before any call.
inline bool __has_nul(const std::filesystem::path& __p) noexcept {
  const auto& __s = __p.native();
  return __builtin_memchr(__s.data(), 0, __s.size()) != nullptr;
}
template <class... _Paths>
inline bool __refuse_nul(std::error_code& __ec, const _Paths&... __paths) noexcept {
  if (!(__has_nul(__paths) || ...)) return false;
  __fail(__ec, EINVAL);
  return true;
}

constexpr long __ns_per_s = 1000000000L;
constexpr long __epoch_offset_ns = 6437664000L * __ns_per_s;
static_assert(std::filesystem::__file_clock::_S_epoch_offset().count() * __ns_per_s ==
                  __epoch_offset_ns,
              "one offset between the file clock and the Unix clock");
static_assert(sizeof(std::filesystem::file_time_type::rep) == 8,
              "file times are 64-bit nanoseconds");

inline int __mtime_of(const __stat_rec& __st, std::filesystem::file_time_type& __out) noexcept {
  long __t;
  if (__builtin_mul_overflow(static_cast<long>(__st.st_mtim.tv_sec), __ns_per_s, &__t) ||
      __builtin_add_overflow(__t, static_cast<long>(__st.st_mtim.tv_nsec), &__t) ||
      __builtin_sub_overflow(__t, __epoch_offset_ns, &__t))
    return EOVERFLOW;
  __out = std::filesystem::file_time_type(std::filesystem::file_time_type::duration(__t));
  return 0;
}

inline int __to_timespec(std::filesystem::file_time_type __ft, struct timespec& __out) noexcept {
  long __t;
  if (__builtin_add_overflow(__ft.time_since_epoch().count(), __epoch_offset_ns, &__t))
    return EOVERFLOW;
  long __s = __t / __ns_per_s, __ns = __t % __ns_per_s;
  if (__ns < 0) {
    __ns += __ns_per_s;
    --__s;
  }
  __out.tv_sec = static_cast<time_t>(__s);
  __out.tv_nsec = __ns;
  return 0;
}

// Out of line so that each throwing form stays small; the message becomes
// a string of the unit's own ABI here. They throw each ABI's own class, so
// each ABI has its own copies even of the form that names no path.
_TESSEL_BEGIN_NAMESPACE_CXX11
[[noreturn]] __attribute__((__noinline__)) inline void __throw_fs(const char* __what,
                                                                  std::error_code __ec) {
  throw std::filesystem::filesystem_error(std::string(__what), __ec);
}
[[noreturn]] __attribute__((__noinline__)) inline void __throw_fs(const char* __what,
                                                                  const std::filesystem::path& __p1,
                                                                  std::error_code __ec) {
  throw std::filesystem::filesystem_error(std::string(__what), __p1, __ec);
}
[[noreturn]] __attribute__((__noinline__)) inline void __throw_fs(const char* __what,
                                                                  const std::filesystem::path& __p1,
                                                                  const std::filesystem::path& __p2,
                                                                  std::error_code __ec) {
  throw std::filesystem::filesystem_error(std::string(__what), __p1, __p2, __ec);
}

// A throwing form: calls the error-code form __f(code) and throws for a
// set code with the paths given.
template <class _Fn, class... _Paths>
auto __or_throw(const char* __what, _Fn __f, const _Paths&... __paths) {
  std::error_code __ec;
  if constexpr (std::is_void_v<decltype(__f(__ec))>) {
    __f(__ec);
    if (__ec) __throw_fs(__what, __paths..., __ec);
  } else {
    auto __r = __f(__ec);
    if (__ec) __throw_fs(__what, __paths..., __ec);
    return __r;
  }
}
_TESSEL_END_NAMESPACE_CXX11

}  // namespace __fs
}  // namespace __zarn_cxx

#endif
