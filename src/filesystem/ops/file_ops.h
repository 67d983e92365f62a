// The parts of the modifying operations that name no string, shared by the
// units of both string ABIs: the file copy and the tree removal, over
// zero-terminated names and descriptors.
#ifndef TESSEL_SRC_FILESYSTEM_OPS_FILE_OPS_H
#define TESSEL_SRC_FILESYSTEM_OPS_FILE_OPS_H

#include <cstdint>
#include <system_error>

#include "filesystem/stat_layer.h"

namespace __zarn_cxx {
namespace __fs {

// What a file copy does when the destination exists.
struct __existing_choice {
  bool _M_skip;
  bool _M_update;
  bool _M_overwrite;
};

// Copies the regular file from to to. __from_st and __to_st are records the
// caller already has (null: stat here); __to_st == __from_st says the
// destination does not exist. True when the file was copied; every exit
// closes what was opened.
bool __copy_file(const char* __from, const char* __to, __existing_choice __choice,
                 const __stat_rec* __from_st, const __stat_rec* __to_st, std::error_code& __ec);

// Removes the directory __dir (already found to be one by lstat) and
// everything below it; the count of entries removed, all-ones on error.
std::uintmax_t __remove_tree(const char* __dir, std::error_code& __ec);

}  // namespace __fs
}  // namespace __zarn_cxx

#endif
