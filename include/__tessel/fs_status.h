// The filesystem queries that change nothing: status, the type tests, sizes,
// link counts, equivalence, modification times and free space. Each comes as
// an error-code form that never throws and a form that throws
// filesystem_error; the type tests on a path are inline over status.
#ifndef _TESSEL_FS_STATUS_H
#define _TESSEL_FS_STATUS_H

#include <__tessel/config.h>
#include <__tessel/fs_path.h>
#include <__tessel/fs_types.h>
#include <cstdint>
#include <system_error>

namespace std {
namespace filesystem {

inline bool status_known(file_status __s) noexcept { return __s.type() != file_type::none; }
inline bool exists(file_status __s) noexcept {
  return status_known(__s) && __s.type() != file_type::not_found;
}
inline bool is_block_file(file_status __s) noexcept { return __s.type() == file_type::block; }
inline bool is_character_file(file_status __s) noexcept {
  return __s.type() == file_type::character;
}
inline bool is_directory(file_status __s) noexcept { return __s.type() == file_type::directory; }
inline bool is_fifo(file_status __s) noexcept { return __s.type() == file_type::fifo; }
inline bool is_regular_file(file_status __s) noexcept { return __s.type() == file_type::regular; }
inline bool is_socket(file_status __s) noexcept { return __s.type() == file_type::socket; }
inline bool is_symlink(file_status __s) noexcept { return __s.type() == file_type::symlink; }
inline bool is_other(file_status __s) noexcept {
  return exists(__s) && !is_regular_file(__s) && !is_directory(__s) && !is_symlink(__s);
}

_TESSEL_BEGIN_NAMESPACE_CXX11

file_status status(const path& __p);
file_status status(const path& __p, error_code& __ec) noexcept;
file_status symlink_status(const path& __p);
file_status symlink_status(const path& __p, error_code& __ec) noexcept;

uintmax_t file_size(const path& __p);
uintmax_t file_size(const path& __p, error_code& __ec) noexcept;
uintmax_t hard_link_count(const path& __p);
uintmax_t hard_link_count(const path& __p, error_code& __ec) noexcept;
bool equivalent(const path& __p1, const path& __p2);
bool equivalent(const path& __p1, const path& __p2, error_code& __ec) noexcept;
file_time_type last_write_time(const path& __p);
file_time_type last_write_time(const path& __p, error_code& __ec) noexcept;
void last_write_time(const path& __p, file_time_type __new_time);
void last_write_time(const path& __p, file_time_type __new_time, error_code& __ec) noexcept;
space_info space(const path& __p);
space_info space(const path& __p, error_code& __ec) noexcept;
bool is_empty(const path& __p);
bool is_empty(const path& __p, error_code& __ec);

inline bool exists(const path& __p) { return exists(status(__p)); }
// A type that could not be determined (none) is an error; anything else,
// not_found included, is an answer.
inline bool exists(const path& __p, error_code& __ec) noexcept {
  file_status __s = status(__p, __ec);
  if (!status_known(__s)) return false;
  __ec.clear();
  return __s.type() != file_type::not_found;
}

#define _TESSEL_FS_TYPE_TEST(_Name, _Status)                         \
  inline bool _Name(const path& __p) { return _Name(_Status(__p)); } \
  inline bool _Name(const path& __p, error_code& __ec) noexcept {    \
    return _Name(_Status(__p, __ec));                                \
  }
_TESSEL_FS_TYPE_TEST(is_block_file, status)
_TESSEL_FS_TYPE_TEST(is_character_file, status)
_TESSEL_FS_TYPE_TEST(is_directory, status)
_TESSEL_FS_TYPE_TEST(is_fifo, status)
_TESSEL_FS_TYPE_TEST(is_other, status)
_TESSEL_FS_TYPE_TEST(is_regular_file, status)
_TESSEL_FS_TYPE_TEST(is_socket, status)
_TESSEL_FS_TYPE_TEST(is_symlink, symlink_status)
#undef _TESSEL_FS_TYPE_TEST

_TESSEL_END_NAMESPACE_CXX11

}  // namespace filesystem
}  // namespace std

#endif
