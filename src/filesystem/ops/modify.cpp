// The operations that change the file system: copies of files, links and
// trees; directories, directory chains and links created; permissions;
// removal, renaming and resizing. Built once per string ABI; the file copy
// and the tree walk are shared (file_ops.cpp).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>

#include "filesystem/ops/file_ops.h"
#include "filesystem/stat_layer.h"

namespace std {
namespace filesystem {

namespace {

using __zarn_cxx::__fs::__fail;
using __zarn_cxx::__fs::__ok;
using __zarn_cxx::__fs::__or_throw;
using __zarn_cxx::__fs::__refuse_nul;
using __zarn_cxx::__fs::__stat_rec;

// Marks a directory copy of one level: the subdirectories met there are
// not copied.
constexpr copy_options __one_level = static_cast<copy_options>(4096);

// With several bits in __bit this is true when at least one of them is set, not only when all are;
// copy() relies on that to test a group of options at once.
inline bool __has(copy_options __o, copy_options __bit) {
  return (__o & __bit) != copy_options::none;
}
inline bool __has(perm_options __o, perm_options __bit) { return (__o & __bit) != perm_options(0); }

// Callers pass the system call itself as the first argument, so nothing runs between the call and
// the reading of errno. Keep it that way: a library call in between could replace the error
// number.
inline void __result_of(int __rc, error_code& __ec) {
  if (__rc != 0)
    __fail(__ec, errno);
  else
    __ok(__ec);
}

// The braces fill __existing_choice by position: skip, update, overwrite. All three are bool, so a
// changed field order would still compile and silently swap the meanings.
__zarn_cxx::__fs::__existing_choice __choice_of(copy_options __o) {
  return {__has(__o, copy_options::skip_existing), __has(__o, copy_options::update_existing),
          __has(__o, copy_options::overwrite_existing)};
}

// More levels missing than this is taken for a runaway path.
constexpr size_t __max_missing_levels = 1000;

}  // namespace

bool copy_file(const path& __from, const path& __to, copy_options __opts, error_code& __ec) {
  // c_str() is read only up to its first zero character, so a name with one inside would reach the
  // system cut short. The check therefore comes before the names are used, here and in the
  // operations below.
  if (__refuse_nul(__ec, __from, __to)) return false;
  // The two null records make __copy_file stat both names itself; copy() passes the ones it
  // already has.
  return __zarn_cxx::__fs::__copy_file(__from.c_str(), __to.c_str(), __choice_of(__opts), nullptr,
                                       nullptr, __ec);
}

// Like the other throwing forms here, this runs the error_code form through __or_throw, so a
// change in behaviour belongs in the error_code form alone.
bool copy_file(const path& __from, const path& __to, copy_options __opts) {
  return __or_throw(
      "cannot copy file", [&](error_code& __ec) { return copy_file(__from, __to, __opts, __ec); },
      __from, __to);
}

// The link's text is copied as it stands. A relative target is then resolved from the new place: a
// link /a/l holding "x", copied to /b/l, leads to /b/x. The test of __ec keeps a failed read from
// going on with an empty target and losing its error code.
void copy_symlink(const path& __existing, const path& __new_link, error_code& __ec) noexcept {
  const path __target = read_symlink(__existing, __ec);
  if (!__ec) create_symlink(__target, __new_link, __ec);
}

void copy_symlink(const path& __existing, const path& __new_link) {
  __or_throw(
      "cannot copy symlink", [&](error_code& __ec) { copy_symlink(__existing, __new_link, __ec); },
      __existing, __new_link);
}

void copy(const path& __from, const path& __to, copy_options __opts, error_code& __ec) {
  // Any of these three options makes the source link itself the subject, so it is examined with
  // lstat. Without them the link is followed, and the symlink branch further down is not reached.
  const bool __no_follow_from =
      __has(__opts, copy_options::copy_symlinks | copy_options::skip_symlinks |
                        copy_options::create_symlinks);
  const bool __no_follow_to =
      __has(__opts, copy_options::skip_symlinks | copy_options::create_symlinks);
  __stat_rec __f_st, __t_st;
  if (__refuse_nul(__ec, __from, __to)) return;
  int __err = __no_follow_from ? __zarn_cxx::__fs::__lib_lstat(__from.c_str(), &__f_st)
                               : __zarn_cxx::__fs::__lib_stat(__from.c_str(), &__f_st);
  if (__err != 0) {
    __fail(__ec, __err);
    return;
  }
  const file_type __f = __zarn_cxx::__fs::__type_of(__f_st.st_mode);
  file_type __t = file_type::not_found;
  __err = __no_follow_to ? __zarn_cxx::__fs::__lib_lstat(__to.c_str(), &__t_st)
                         : __zarn_cxx::__fs::__lib_stat(__to.c_str(), &__t_st);
  // A missing destination is an ordinary case and leaves __t as not_found; any other failure to
  // examine it ends the copy.
  if (__err == 0)
    __t = __zarn_cxx::__fs::__type_of(__t_st.st_mode);
  else if (!__zarn_cxx::__fs::__not_found(__err)) {
    __fail(__ec, __err);
    return;
  }
  const bool __t_exists = __t != file_type::not_found;
  const bool __f_other = __zarn_cxx::__fs::__is_other(__f),
             __t_other = __zarn_cxx::__fs::__is_other(__t);
  if (__t_exists && !__t_other) {
    if (__f_other) {
      __fail(__ec, EOPNOTSUPP);
      return;
    }
    // Equal device and inode mean one and the same file, even under two names such as hard links.
    // Both records are filled at this point, because the destination exists.
    if (__f_st.st_dev == __t_st.st_dev && __f_st.st_ino == __t_st.st_ino) {
      __fail(__ec, EEXIST);
      return;
    }
  } else if (__f_other || __t_other) {
    __fail(__ec, EOPNOTSUPP);
    return;
  }

  if (__f == file_type::directory) {
    if (__t == file_type::regular || __has(__opts, copy_options::create_symlinks)) {
      __fail(__ec, EISDIR);
      return;
    }
    // Without recursive, a directory is copied only when no option at all was given. __one_level
    // then replaces the empty options, so for a subdirectory the nested call finds options other
    // than none and no recursive, and returns here with success and nothing copied. Files in the
    // directory are still copied, since __one_level sets none of the options tested for them.
    if (!__has(__opts, copy_options::recursive)) {
      if (__opts != copy_options::none) {
        __ok(__ec);
        return;
      }
      __opts = __one_level;
    }
    // The source serves as the attributes argument, so the new directory takes its mode, less the
    // umask.
    if (!__t_exists && !create_directory(__to, __from, __ec)) return;
    // The first entry that fails ends the copy and is the one reported.
    __ok(__ec);
    for (directory_iterator __it(__from), __end; __it != __end; ++__it) {
      const path& __x = __it->path();
      copy(__x, __to / __x.filename(), __opts, __ec);
      if (__ec) return;
    }
    return;
  }
  // An existing destination is not replaced by a link: copy_symlinks then gives EINVAL. So does a
  // source link with create_symlinks alone.
  if (__f == file_type::symlink) {
    if (__has(__opts, copy_options::skip_symlinks))
      __ok(__ec);
    else if (!__t_exists && __has(__opts, copy_options::copy_symlinks))
      copy_symlink(__from, __to, __ec);
    else
      __fail(__ec, EINVAL);
    return;
  }
  if (__f != file_type::regular || __has(__opts, copy_options::directories_only)) {
    __ok(__ec);
    return;
  }
  // When both are set, create_symlinks wins over create_hard_links. A real copy into an existing
  // directory keeps the file's name: a.txt copied to dir becomes dir/a.txt. The record in __t_st
  // describes dir and not that file, so null is passed for it. In the last call, passing &__f_st
  // twice signals a missing destination; it is the equal pointers that count.
  if (__has(__opts, copy_options::create_symlinks))
    create_symlink(__from, __to, __ec);
  else if (__has(__opts, copy_options::create_hard_links))
    create_hard_link(__from, __to, __ec);
  else if (__t == file_type::directory)
    __zarn_cxx::__fs::__copy_file(__from.c_str(), (__to / __from.filename()).c_str(),
                                  __choice_of(__opts), &__f_st, nullptr, __ec);
  else
    __zarn_cxx::__fs::__copy_file(__from.c_str(), __to.c_str(), __choice_of(__opts), &__f_st,
                                  __t_exists ? &__t_st : &__f_st, __ec);
}

void copy(const path& __from, const path& __to, copy_options __opts) {
  __or_throw(
      "cannot copy", [&](error_code& __ec) { copy(__from, __to, __opts, __ec); }, __from, __to);
}

namespace {

// After mkdir failed with EEXIST: an existing directory (links followed) is
// not an error.
bool __mkdir_result(const path& __p, int __rc, error_code& __ec) {
  if (__rc == 0) {
    __ok(__ec);
    return true;
  }
  // Saved at once, because the status call below can change errno.
  const int __err = errno;
  if (__err == EEXIST) {
    if (is_directory(status(__p, __ec))) return false;
  }
  // Replaces whatever code status left, so a file in the way is reported as EEXIST.
  __fail(__ec, __err);
  return false;
}

}  // namespace

bool create_directory(const path& __p, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __p)) return false;
  // The umask still takes bits from 0777: with 022 the directory gets 0755.
  return __mkdir_result(__p, ::mkdir(__p.c_str(), 0777), __ec);
}

bool create_directory(const path& __p) {
  return __or_throw(
      "cannot create directory", [&](error_code& __ec) { return create_directory(__p, __ec); },
      __p);
}

bool create_directory(const path& __p, const path& __attributes, error_code& __ec) noexcept {
  __stat_rec __st;
  if (__refuse_nul(__ec, __p, __attributes)) return false;
  if (const int __err = __zarn_cxx::__fs::__lib_stat(__attributes.c_str(), &__st)) {
    __fail(__ec, __err);
    return false;
  }
  return __mkdir_result(__p, ::mkdir(__p.c_str(), __st.st_mode), __ec);
}

bool create_directory(const path& __p, const path& __attributes) {
  return __or_throw(
      "cannot create directory",
      [&](error_code& __ec) { return create_directory(__p, __attributes, __ec); }, __p);
}

bool create_directories(const path& __p, error_code& __ec) {
  if (__p.empty()) {
    __fail(__ec, EINVAL);
    return false;
  }
  const file_status __st = symlink_status(__p, __ec);
  // A separate code, so that a link whose target cannot be examined does not disturb the result of
  // symlink_status.
  error_code __target_ec;
  if (is_directory(__st) || (is_symlink(__st) && is_directory(status(__p, __target_ec)))) {
    __ok(__ec);
    return false;
  }
  if (exists(__st)) {
    if (!__ec) __fail(__ec, ENOTDIR);
    return false;
  }
  if (__st.type() == file_type::none) return false;

  // The missing levels, deepest first.
  deque<path> __missing;
  path __cur = __p;
  // A trailing separator gives an empty last name, which is dropped first: "a/b/" becomes "a/b".
  if (__p.has_relative_path() && !__p.has_filename()) __cur = __p.parent_path();
  for (;;) {
    const path __name = __cur.filename();
    // "." and ".." are never created themselves but stay inside the deeper names. For "a/../b"
    // with a missing, the list is "a/../b", "a"; a is made first, and only then can "a/../b" be
    // resolved.
    if (__name.native() == "." || __name.native() == "..") {
      __cur = __cur.parent_path();
    } else {
      if (__missing.size() == __max_missing_levels) {
        __fail(__ec, ENAMETOOLONG);
        return false;
      }
      __missing.push_back(__cur);
      __cur = __missing.back().parent_path();
    }
    // A relative path has run out of names; the rest starts at the working directory.
    if (__cur.empty()) break;
    const file_status __s = status(__cur, __ec);
    if (exists(__s)) {
      if (__ec) return false;
      if (!is_directory(__s)) {
        __fail(__ec, ENOTDIR);
        return false;
      }
      break;
    }
    // A level whose status cannot be determined ends the climb. The mkdir calls below then decide,
    // and their code replaces this one.
    if (__s.type() != file_type::not_found) break;
  }
  bool __created = false;
  // The shallowest level is at the back, so each parent exists before its child. With x present,
  // "x/y/z" gives the list "x/y/z", "x/y", and x/y is made first. __created keeps only the last
  // answer, the one for the full path; a level that appeared meanwhile as a directory is no error.
  while (!__missing.empty()) {
    __created = create_directory(__missing.back(), __ec);
    if (__ec) return false;
    __missing.pop_back();
  }
  return __created;
}

bool create_directories(const path& __p) {
  return __or_throw(
      "cannot create directories", [&](error_code& __ec) { return create_directories(__p, __ec); },
      __p);
}

void create_hard_link(const path& __to, const path& __new_link, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __to, __new_link)) return;
  __result_of(::link(__to.c_str(), __new_link.c_str()), __ec);
}

void create_hard_link(const path& __to, const path& __new_link) {
  __or_throw(
      "cannot create hard link",
      [&](error_code& __ec) { create_hard_link(__to, __new_link, __ec); }, __to, __new_link);
}

// __to is stored as text and need not exist.
void create_symlink(const path& __to, const path& __new_link, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __to, __new_link)) return;
  __result_of(::symlink(__to.c_str(), __new_link.c_str()), __ec);
}

void create_symlink(const path& __to, const path& __new_link) {
  __or_throw(
      "cannot create symlink", [&](error_code& __ec) { create_symlink(__to, __new_link, __ec); },
      __to, __new_link);
}

// POSIX links do not record whether their target is a directory, so the plain form serves.
void create_directory_symlink(const path& __to, const path& __new_link, error_code& __ec) noexcept {
  create_symlink(__to, __new_link, __ec);
}

void create_directory_symlink(const path& __to, const path& __new_link) {
  __or_throw(
      "cannot create directory symlink",
      [&](error_code& __ec) { create_directory_symlink(__to, __new_link, __ec); }, __to,
      __new_link);
}

void permissions(const path& __p, perms __prms, perm_options __opts, error_code& __ec) {
  const bool __add = __has(__opts, perm_options::add),
             __remove = __has(__opts, perm_options::remove);
  const bool __nofollow = __has(__opts, perm_options::nofollow);
  // Exactly one of replace, add and remove must be given; nofollow may accompany it and is not
  // counted.
  if (int(__has(__opts, perm_options::replace)) + int(__add) + int(__remove) != 1) {
    __fail(__ec, EINVAL);
    return;
  }
  if (__refuse_nul(__ec, __p)) return;
  perms __mode = __prms & perms::mask;
  int __flag = 0;
  // replace alone needs no look at the file. add and remove start from the current bits: 0755 with
  // 0020 added gives 0775, and 0775 with 0022 removed gives 0755.
  if (__add || __remove || __nofollow) {
    const file_status __st = __nofollow ? symlink_status(__p, __ec) : status(__p, __ec);
    if (__ec) return;
    const perms __cur = __st.permissions();
    if (__add) __mode |= __cur;
    if (__remove) __mode = __cur & ~__mode;
    // The flag is set only for an actual link, as some systems refuse it; other files take the
    // ordinary route even with nofollow.
    if (__nofollow && is_symlink(__st)) __flag = AT_SYMLINK_NOFOLLOW;
  }
  if (::fchmodat(AT_FDCWD, __p.c_str(), static_cast<mode_t>(__mode), __flag) != 0 && errno != 0)
    __fail(__ec, errno);
  else
    __ok(__ec);
}

void permissions(const path& __p, perms __prms, perm_options __opts) {
  __or_throw(
      "cannot set permissions", [&](error_code& __ec) { permissions(__p, __prms, __opts, __ec); },
      __p);
}

bool remove(const path& __p, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __p)) return false;
  if (::remove(__p.c_str()) == 0) {
    __ok(__ec);
    return true;
  }
  // Nothing to remove counts as success: false with a clear code. remove_all depends on telling
  // this from a failure.
  if (errno == ENOENT)
    __ok(__ec);
  else
    __fail(__ec, errno);
  return false;
}

bool remove(const path& __p) {
  return __or_throw(
      "cannot remove", [&](error_code& __ec) { return remove(__p, __ec); }, __p);
}

uintmax_t remove_all(const path& __p, error_code& __ec) {
  const uintmax_t __failed = uintmax_t(-1);
  // The link itself is examined, so for a link to a directory only the link is removed and the
  // target's contents stay.
  const file_status __st = symlink_status(__p, __ec);
  if (__st.type() == file_type::none) return __failed;
  __ok(__ec);
  if (__st.type() == file_type::not_found) return 0;
  uintmax_t __count = 0;
  if (__st.type() == file_type::directory) {
    __count = __zarn_cxx::__fs::__remove_tree(__p.c_str(), __ec);
    if (__ec) return __failed;
  }
  // One is added only if this call removed something. A plain file gives 0 + 1 = 1; if the tree
  // removal counted 3 and the name is already gone, the result stays 3.
  if (remove(__p, __ec)) return __count + 1;
  return __ec ? __failed : __count;
}

uintmax_t remove_all(const path& __p) {
  return __or_throw(
      "cannot remove all", [&](error_code& __ec) { return remove_all(__p, __ec); }, __p);
}

// POSIX rename replaces an existing destination file, and fails with EXDEV between file systems
// instead of copying.
void rename(const path& __from, const path& __to, error_code& __ec) noexcept {
  if (__refuse_nul(__ec, __from, __to)) return;
  __result_of(::rename(__from.c_str(), __to.c_str()), __ec);
}

void rename(const path& __from, const path& __to) {
  __or_throw(
      "cannot rename", [&](error_code& __ec) { rename(__from, __to, __ec); }, __from, __to);
}

void resize_file(const path& __p, uintmax_t __size, error_code& __ec) noexcept {
  // off_t is signed, so a larger size would not survive the conversion below and could turn
  // negative; it must be refused before the cast.
  if (__size > uintmax_t(numeric_limits<off_t>::max())) {
    __fail(__ec, EINVAL);
    return;
  }
  if (__refuse_nul(__ec, __p)) return;
  __result_of(::truncate(__p.c_str(), off_t(__size)), __ec);
}

void resize_file(const path& __p, uintmax_t __size) {
  __or_throw(
      "cannot resize file", [&](error_code& __ec) { resize_file(__p, __size, __ec); }, __p);
}

}  // namespace filesystem
}  // namespace std
