// The value types of <filesystem>: the layouts programs compile against and
// the file clock's fixed offset from the system clock.
#include <chrono>
#include <filesystem>
#include <string.h>

#include "check.h"

namespace fs = std::filesystem;

static_assert(sizeof(fs::file_type) == 1 && fs::file_type(-1) == fs::file_type::not_found, "");
static_assert(sizeof(fs::file_status) == 8 && alignof(fs::file_status) == 4, "");
static_assert(sizeof(fs::space_info) == 24, "");
static_assert(sizeof(fs::copy_options) == 2 && sizeof(fs::perms) == 4 &&
                  sizeof(fs::perm_options) == 1 && sizeof(fs::directory_options) == 1,
              "");
static_assert(
    std::is_same<fs::file_time_type::duration, std::chrono::duration<long, std::nano>>::value, "");
static_assert((fs::perms::owner_all | fs::perms::group_read) == fs::perms(0740), "");
static_assert((~fs::perms::mask & fs::perms::unknown) == fs::perms(0xF000), "");
static_assert((fs::copy_options::recursive ^ fs::copy_options::recursive) == fs::copy_options::none,
              "");

int main() {
  // The type is stored as a 32-bit value, sign-extended: readers of the
  // record see -1 for not_found, then the permissions.
  fs::file_status st(fs::file_type::not_found);
  int words[2];
  memcpy(words, &st, sizeof words);
  CHECK_EQ(words[0], -1);
  CHECK_EQ(words[1], 0xFFFF);
  st.type(fs::file_type::fifo);
  st.permissions(fs::perms::owner_read | fs::perms::sticky_bit);
  CHECK(st.type() == fs::file_type::fifo && st.permissions() == fs::perms(01400));
  CHECK(fs::file_status().type() == fs::file_type::none);

  fs::perms p = fs::perms::all;
  p &= ~fs::perms::others_all;
  p |= fs::perms::set_gid;
  p ^= fs::perms::owner_exec;
  CHECK(p == fs::perms(02670));

  // now() is the system clock shifted by the epoch offset.
  auto sys0 = std::chrono::system_clock::now().time_since_epoch();
  auto file = fs::file_time_type::clock::now().time_since_epoch();
  auto sys1 = std::chrono::system_clock::now().time_since_epoch();
  const std::chrono::nanoseconds offset = std::chrono::seconds(6437664000L);
  CHECK(file + offset >= sys0 && file + offset <= sys1);
  CHECK(!fs::file_time_type::clock::is_steady);
#if __cplusplus > 201703L
  auto back =
      fs::file_time_type::clock::to_sys(fs::file_time_type(std::chrono::seconds(-6437664000L)));
  CHECK(back.time_since_epoch().count() == 0);
  CHECK(fs::file_time_type::clock::from_sys(back).time_since_epoch() == -offset);
  CHECK(fs::file_status(fs::file_type::regular) == fs::file_status(fs::file_type::regular));
  CHECK((fs::space_info{1, 2, 3} == fs::space_info{1, 2, 3}));
#endif
  return check::report();
}
