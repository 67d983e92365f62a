// The filesystem operations that resolve paths against the file system
// (working directory, absolute and canonical forms, links, the temporary
// directory) and those that change it (copying, creating, linking,
// permissions, removing, renaming, resizing).
//
// Each comes as a form taking std::error_code&, which reports failures
// there, and a form that throws filesystem_error; both are the library's.
// The overloads that only supply a default argument are inline here.
#ifndef _TESSEL_FS_MODIFY_H
#define _TESSEL_FS_MODIFY_H

#include <__tessel/config.h>
#include <__tessel/fs_path.h>
#include <__tessel/fs_types.h>
#include <cstdint>
#include <system_error>

namespace std {
namespace filesystem {

// Resolution.
path current_path();
// Not noexcept despite the error code, because building the returned path may allocate. The setter
// below returns nothing and is noexcept.
path current_path(error_code& __ec);
// The working directory belongs to the whole process, so a change affects relative paths in every
// thread, including the default base of relative and proximate.
void current_path(const path& __p);
void current_path(const path& __p, error_code& __ec) noexcept;

path absolute(const path& __p);
path absolute(const path& __p, error_code& __ec);

// Needs the path to exist, while weakly_canonical accepts a path whose trailing part does not.
path canonical(const path& __p);
path canonical(const path& __p, error_code& __ec);

path weakly_canonical(const path& __p);
path weakly_canonical(const path& __p, error_code& __ec);

// Links are resolved before the paths are compared. Without links, /a/d relative to /a/b/c is
// ../../d.
path relative(const path& __p, const path& __base, error_code& __ec);
path relative(const path& __p, const path& __base);
inline path relative(const path& __p, error_code& __ec) {
  path __cwd = current_path(__ec);
  // Stops here so that an empty __cwd is not used as the base and the next call cannot overwrite
  // the reason in __ec.
  if (__ec) return path();
  return relative(__p, __cwd, __ec);
}
inline path relative(const path& __p) { return relative(__p, current_path()); }

// Differs from relative when no relative path can be formed: it then gives back the path itself
// instead of an empty one.
path proximate(const path& __p, const path& __base, error_code& __ec);
path proximate(const path& __p, const path& __base);
inline path proximate(const path& __p, error_code& __ec) {
  path __cwd = current_path(__ec);
  // The same early return as in relative: an empty result with __ec set means that the working
  // directory was not available.
  if (__ec) return path();
  return proximate(__p, __cwd, __ec);
}
inline path proximate(const path& __p) { return proximate(__p, current_path()); }

// Gives the target as stored in the link; a relative target is meant from the link's directory,
// not the working directory.
path read_symlink(const path& __p);
path read_symlink(const path& __p, error_code& __ec);

path temp_directory_path();
path temp_directory_path(error_code& __ec);

// Modification.
void copy(const path& __from, const path& __to, copy_options __opts);
void copy(const path& __from, const path& __to, copy_options __opts, error_code& __ec);
// With copy_options::none an existing target file is an error, not overwritten.
inline void copy(const path& __from, const path& __to) { copy(__from, __to, copy_options::none); }
inline void copy(const path& __from, const path& __to, error_code& __ec) {
  copy(__from, __to, copy_options::none, __ec);
}

bool copy_file(const path& __from, const path& __to, copy_options __opts);
// False can mean that an existing file was skipped as the options asked, or that the copy failed;
// __ec tells the two apart.
bool copy_file(const path& __from, const path& __to, copy_options __opts, error_code& __ec);
inline bool copy_file(const path& __from, const path& __to) {
  return copy_file(__from, __to, copy_options::none);
}
inline bool copy_file(const path& __from, const path& __to, error_code& __ec) {
  return copy_file(__from, __to, copy_options::none, __ec);
}

void copy_symlink(const path& __existing, const path& __new_link);
void copy_symlink(const path& __existing, const path& __new_link, error_code& __ec) noexcept;

// False without an error means that the directory was already there.
bool create_directory(const path& __p);
bool create_directory(const path& __p, error_code& __ec) noexcept;
// __attributes names an existing directory whose attributes the new one takes.
bool create_directory(const path& __p, const path& __attributes);
bool create_directory(const path& __p, const path& __attributes, error_code& __ec) noexcept;

bool create_directories(const path& __p);
bool create_directories(const path& __p, error_code& __ec);

// The existing file comes first and the name to be created second, in all the link-making
// functions.
void create_hard_link(const path& __to, const path& __new_link);
void create_hard_link(const path& __to, const path& __new_link, error_code& __ec) noexcept;
// __to is stored as given and need not exist.
void create_symlink(const path& __to, const path& __new_link);
void create_symlink(const path& __to, const path& __new_link, error_code& __ec) noexcept;
void create_directory_symlink(const path& __to, const path& __new_link);
void create_directory_symlink(const path& __to, const path& __new_link, error_code& __ec) noexcept;

void permissions(const path& __p, perms __prms, perm_options __opts = perm_options::replace);
void permissions(const path& __p, perms __prms, perm_options __opts, error_code& __ec);
// Needed because __opts stands before __ec and so cannot be defaulted there. An exception leaving
// the called overload, which is not noexcept, would end the program here.
inline void permissions(const path& __p, perms __prms, error_code& __ec) noexcept {
  permissions(__p, __prms, perm_options::replace, __ec);
}

// False without an error means that there was nothing to remove. A link is removed itself, not its
// target.
bool remove(const path& __p);
bool remove(const path& __p, error_code& __ec) noexcept;

// Counts everything removed, the top path included; a missing path gives 0.
uintmax_t remove_all(const path& __p);
uintmax_t remove_all(const path& __p, error_code& __ec);

void rename(const path& __from, const path& __to);
void rename(const path& __from, const path& __to, error_code& __ec) noexcept;

// Shrinking discards the tail; growing adds bytes that read as zero.
void resize_file(const path& __p, uintmax_t __size);
void resize_file(const path& __p, uintmax_t __size, error_code& __ec) noexcept;

}  // namespace filesystem
}  // namespace std

#endif
