// The filesystem queries: each error-code form reads one record through
// the stat layer; each throwing form calls it and throws on a set code.
// Built once per string ABI.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "filesystem/stat_layer.h"

namespace std {
namespace filesystem {
// Answers questions about a path from its stat record, with statvfs for space, utimensat for
// setting times and a directory iterator for emptiness. Status, size, link count and the reading
// of times go through one query that sets or clears the code itself, so its callers test the code
// before they touch the record. Failures come back as all ones, the minimum file time, false or a
// status type.
_TESSEL_BEGIN_NAMESPACE_CXX11

namespace {
namespace __L = __zarn_cxx::__fs;

const uintmax_t __all_ones = static_cast<uintmax_t>(-1);

// stat or lstat of p into *st: the file status, with ec set on failure.
file_status __query(const path& __p, __L::__stat_rec* __st, bool __follow,
                    error_code& __ec) noexcept {
  const char* __s = __p.c_str();
  // A path holding a NUL becomes EINVAL without a call, and then takes the same route as a failed
  // stat.
  int __err = __L::__has_nul(__p) ? EINVAL
              : __follow          ? __L::__lib_stat(__s, __st)
                                  : __L::__lib_lstat(__s, __st);
  if (__err) {
    __L::__fail(__ec, __err);
    // The record is unfilled here, yet the type may still be not_found or unknown, so a type other
    // than none does not prove success.
    return __L::__status_of_error(__err, __follow);
  }
  __L::__ok(__ec);
  return __L::__status_of(*__st);
}
}  // namespace

file_status status(const path& __p, error_code& __ec) noexcept {
  __L::__stat_rec __st;
  return __query(__p, &__st, true, __ec);
}

file_status status(const path& __p) {
  error_code __ec;
  file_status __s = status(__p, __ec);
  // The test is on the type, not the code: a missing file sets ENOENT but is an ordinary answer,
  // not_found. With links followed, EOVERFLOW likewise returns unknown instead of throwing.
  if (__s.type() == file_type::none) __L::__throw_fs("status", __p, __ec);
  return __s;
}

file_status symlink_status(const path& __p, error_code& __ec) noexcept {
  __L::__stat_rec __st;
  return __query(__p, &__st, false, __ec);
}

file_status symlink_status(const path& __p) {
  error_code __ec;
  file_status __s = symlink_status(__p, __ec);
  // Here EOVERFLOW does throw, because the query maps it to none when links are not followed.
  if (__s.type() == file_type::none) __L::__throw_fs("symlink_status", __p, __ec);
  return __s;
}

uintmax_t file_size(const path& __p, error_code& __ec) noexcept {
  __L::__stat_rec __st;
  file_type __t = __query(__p, &__st, true, __ec).type();
  // Must come before the type is used: after EOVERFLOW the type is unknown and st_size was never
  // written.
  if (__ec) return __all_ones;
  if (__t == file_type::regular) return static_cast<uintmax_t>(__st.st_size);
  // The query cleared the code, so a file without a size has to set it again: EISDIR for a
  // directory, EOPNOTSUPP for a fifo, say.
  __L::__fail(__ec, __t == file_type::directory ? EISDIR : EOPNOTSUPP);
  return __all_ones;
}

uintmax_t file_size(const path& __p) {
  return __L::__or_throw(
      "cannot get file size", [&](error_code& __ec) { return file_size(__p, __ec); }, __p);
}

uintmax_t hard_link_count(const path& __p, error_code& __ec) noexcept {
  __L::__stat_rec __st;
  __query(__p, &__st, true, __ec);
  return __ec ? __all_ones : static_cast<uintmax_t>(__st.st_nlink);
}

uintmax_t hard_link_count(const path& __p) {
  return __L::__or_throw(
      "cannot get link count", [&](error_code& __ec) { return hard_link_count(__p, __ec); }, __p);
}

bool equivalent(const path& __p1, const path& __p2, error_code& __ec) noexcept {
  __L::__stat_rec __st[2];
  file_type __t[2];
  int __recorded = 0;
  const path* __ps[2] = {&__p1, &__p2};
  for (int __i = 0; __i < 2; ++__i) {
    int __err =
        __L::__has_nul(*__ps[__i]) ? EINVAL : __L::__lib_stat(__ps[__i]->c_str(), &__st[__i]);
    // Passing false turns EOVERFLOW into none although links were followed, so a type that exists
    // implies a filled record for the comparison below.
    __t[__i] =
        __err ? __L::__status_of_error(__err, false).type() : __L::__type_of(__st[__i].st_mode);
    if (__err && !__L::__not_found(__err)) __recorded = __err;
  }
  const bool __e1 = __L::__exists(__t[0]), __e2 = __L::__exists(__t[1]);
  if (__e1 && __e2) {
    const bool __o1 = __L::__is_other(__t[0]), __o2 = __L::__is_other(__t[1]);
    if (__o1 && __o2) {
      __L::__fail(__ec, EOPNOTSUPP);
      return false;
    }
    __L::__ok(__ec);
    // One file of another kind and one regular file, directory or symlink cannot be the same file.
    // The inode is compared along with the device because inode numbers repeat across file
    // systems.
    if (__o1 || __o2) return false;
    return __st[0].st_dev == __st[1].st_dev && __st[0].st_ino == __st[1].st_ino;
  }
  // Two absent files are an error. One absent and one present is plain false with the code clear,
  // unless the absent one failed with something else, such as EACCES, which is then reported.
  if (!__e1 && !__e2)
    __L::__fail(__ec, ENOENT);
  else if (__recorded)
    __L::__fail(__ec, __recorded);
  else
    __L::__ok(__ec);
  return false;
}

bool equivalent(const path& __p1, const path& __p2) {
  return __L::__or_throw(
      "cannot check file equivalence",
      [&](error_code& __ec) { return equivalent(__p1, __p2, __ec); }, __p1, __p2);
}

file_time_type last_write_time(const path& __p, error_code& __ec) noexcept {
  __L::__stat_rec __st;
  __query(__p, &__st, true, __ec);
  file_time_type __t = file_time_type::min();
  if (__ec) return __t;
  if (int __err = __L::__mtime_of(__st, __t)) {
    __L::__fail(__ec, __err);
    return file_time_type::min();
  }
  return __t;
}

file_time_type last_write_time(const path& __p) {
  return __L::__or_throw(
      "cannot get file time", [&](error_code& __ec) { return last_write_time(__p, __ec); }, __p);
}

void last_write_time(const path& __p, file_time_type __new_time, error_code& __ec) noexcept {
  struct timespec __times[2];
  __times[0].tv_sec = 0;
  // Entry 0 is the access time, which UTIME_OMIT leaves as it is; entry 1 is the modification
  // time.
  __times[0].tv_nsec = UTIME_OMIT;
  if (int __err = __L::__to_timespec(__new_time, __times[1])) {
    __L::__fail(__ec, __err);
    return;
  }
  if (__L::__refuse_nul(__ec, __p)) return;
  if (::utimensat(AT_FDCWD, __p.c_str(), __times, 0) != 0)
    __L::__fail(__ec, errno);
  else
    __L::__ok(__ec);
}

void last_write_time(const path& __p, file_time_type __new_time) {
  return __L::__or_throw(
      "cannot set file time",
      [&](error_code& __ec) { return last_write_time(__p, __new_time, __ec); }, __p);
}

space_info space(const path& __p, error_code& __ec) noexcept {
  // All ones marks a figure as unknown, and each one stays so unless it is replaced below, even
  // when the call succeeds.
  space_info __info = {__all_ones, __all_ones, __all_ones};
  struct statvfs __fs;
  if (__L::__refuse_nul(__ec, __p)) return __info;
  if (::statvfs(__p.c_str(), &__fs) != 0) {
    __L::__fail(__ec, errno);
    return __info;
  }
  typedef decltype(__fs.f_blocks) __count;
  const uintmax_t __unit = __fs.f_frsize;
  if (__fs.f_frsize != static_cast<decltype(__fs.f_frsize)>(-1)) {
    const __count __blocks[3] = {__fs.f_blocks, __fs.f_bfree, __fs.f_bavail};
    uintmax_t* __out[3] = {&__info.capacity, &__info.free, &__info.available};
    // Compared in the count's own type, before widening, so an all-ones count is recognised and
    // not multiplied. With a unit of 4096, 1000 blocks give 4096000 bytes.
    for (int __i = 0; __i < 3; ++__i)
      if (__blocks[__i] != static_cast<__count>(-1)) *__out[__i] = __unit * __blocks[__i];
  }
  __L::__ok(__ec);
  return __info;
}

space_info space(const path& __p) {
  return __L::__or_throw(
      "cannot get free space", [&](error_code& __ec) { return space(__p, __ec); }, __p);
}

bool is_empty(const path& __p, error_code& __ec) {
  file_status __s = status(__p, __ec);
  if (__ec) return false;
  bool __empty;
  if (__s.type() == file_type::directory)
    __empty = directory_iterator(__p, directory_options::none, __ec) == directory_iterator();
  else
    __empty = file_size(__p, __ec) == 0;
  // A directory that cannot be opened yields the end iterator and so looks empty; the code
  // overrides that with false.
  return __ec ? false : __empty;
}

bool is_empty(const path& __p) {
  return __L::__or_throw(
      "cannot check if file is empty", [&](error_code& __ec) { return is_empty(__p, __ec); }, __p);
}

// Programs built before exists became inline call the library's copy.
__attribute__((__used__)) static bool (*const __exists_copy)(const path&,
                                                             error_code&) noexcept = &exists;

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std
