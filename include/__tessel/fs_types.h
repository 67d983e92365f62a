// The value types of <filesystem> that name no string: the file type and
// the bitmask enumerations, file_status, space_info and the file clock.
// Both string ABIs share them, so they live outside the __cxx11 namespace.
#ifndef _TESSEL_FS_TYPES_H
#define _TESSEL_FS_TYPES_H

#include <__tessel/config.h>
#include <chrono>
#include <cstdint>
#include <ratio>

namespace std {
namespace filesystem {

// Supplies the values that file system calls exchange: option and permission masks, file status,
// space figures and file times. One macro gives the four mask enumerations their operators, so
// flags combine without casts, while file_status pairs a file_type with a perms value. The file
// clock reads the system clock and shifts the result to another epoch; now() and the C++20
// conversions take the shift from one offset function, so both directions agree.
enum class file_type : signed char {
  none = 0,
  not_found = -1,
  regular = 1,
  directory = 2,
  symlink = 3,
  block = 4,
  character = 5,
  fifo = 6,
  socket = 7,
  unknown = 8
};

// Enumerators other than none are single bits, so options join with |: recursive | copy_symlinks
// is 8 | 16 = 24.
enum class copy_options : unsigned short {
  none = 0,
  skip_existing = 1,
  overwrite_existing = 2,
  update_existing = 4,
  recursive = 8,
  copy_symlinks = 16,
  skip_symlinks = 32,
  directories_only = 64,
  create_symlinks = 128,
  create_hard_links = 256
};

// The octal values are the POSIX mode bits, so owner_read | owner_write | group_read | others_read
// gives 0644. unknown sets all twelve bits of mask and four more; compare for it by equality
// before testing single bits, since unknown & owner_read is non-zero.
enum class perms : unsigned {
  none = 0,
  owner_read = 0400,
  owner_write = 0200,
  owner_exec = 0100,
  owner_all = 0700,
  group_read = 040,
  group_write = 020,
  group_exec = 010,
  group_all = 070,
  others_read = 04,
  others_write = 02,
  others_exec = 01,
  others_all = 07,
  all = 0777,
  set_uid = 04000,
  set_gid = 02000,
  sticky_bit = 01000,
  mask = 07777,
  unknown = 0xFFFF
};

enum class perm_options : unsigned char { replace = 1, add = 2, remove = 4, nofollow = 8 };

enum class directory_options : unsigned char {
  none = 0,
  follow_directory_symlink = 1,
  skip_permission_denied = 2
};

// The bitmask operators, on the underlying type so that no value outside
// the enumerators is ever formed by an arithmetic promotion left unmasked.
#define _TESSEL_FS_BITMASK(_Tp, _Ut)                                                             \
  constexpr _Tp operator&(_Tp __a, _Tp __b) noexcept {                                           \
    return static_cast<_Tp>(static_cast<_Ut>(__a) & static_cast<_Ut>(__b));                      \
  }                                                                                              \
  constexpr _Tp operator|(_Tp __a, _Tp __b) noexcept {                                           \
    return static_cast<_Tp>(static_cast<_Ut>(__a) | static_cast<_Ut>(__b));                      \
  }                                                                                              \
  constexpr _Tp operator^(_Tp __a, _Tp __b) noexcept {                                           \
    return static_cast<_Tp>(static_cast<_Ut>(__a) ^ static_cast<_Ut>(__b));                      \
  }                                                                                              \
  constexpr _Tp operator~(_Tp __a) noexcept { return static_cast<_Tp>(~static_cast<_Ut>(__a)); } \
  inline _TESSEL_CONSTEXPR14 _Tp& operator&=(_Tp& __a, _Tp __b) noexcept {                       \
    return __a = __a & __b;                                                                      \
  }                                                                                              \
  inline _TESSEL_CONSTEXPR14 _Tp& operator|=(_Tp& __a, _Tp __b) noexcept {                       \
    return __a = __a | __b;                                                                      \
  }                                                                                              \
  inline _TESSEL_CONSTEXPR14 _Tp& operator^=(_Tp& __a, _Tp __b) noexcept { return __a = __a ^ __b; }

// The second argument must be the enumeration's underlying type: it cuts the int that ~ yields
// back to width. For perm_options, ~nofollow computes ~8 = -9 as an int and is stored as 0xF7.
_TESSEL_FS_BITMASK(copy_options, unsigned short)
_TESSEL_FS_BITMASK(perms, unsigned)
_TESSEL_FS_BITMASK(perm_options, unsigned char)
_TESSEL_FS_BITMASK(directory_options, unsigned char)
#undef _TESSEL_FS_BITMASK

// Eight bytes, returned in a register: the type held as a 32-bit value,
// then the permissions.
class file_status {
 public:
  file_status() noexcept : file_status(file_type::none) {}
  // Leaving out the permissions stores perms::unknown rather than none, which keeps "not known"
  // distinct from a file that grants nothing.
  explicit file_status(file_type __ft, perms __prms = perms::unknown) noexcept
      : _M_type(static_cast<int>(__ft)), _M_perms(__prms) {}
  file_status(const file_status&) noexcept = default;
  file_status(file_status&&) noexcept = default;
  ~file_status() = default;
  file_status& operator=(const file_status&) noexcept = default;
  file_status& operator=(file_status&&) noexcept = default;

  file_type type() const noexcept { return static_cast<file_type>(_M_type); }
  perms permissions() const noexcept { return _M_perms; }
  void type(file_type __ft) noexcept { _M_type = static_cast<int>(__ft); }
  void permissions(perms __prms) noexcept { _M_perms = __prms; }

#if __cplusplus > 201703L
  friend bool operator==(const file_status& __a, const file_status& __b) noexcept {
    return __a.type() == __b.type() && __a.permissions() == __b.permissions();
  }
#endif

 private:
  // Held as a signed int so that the casts keep the sign: not_found goes in as -1 and type() gives
  // -1 back.
  int _M_type;
  perms _M_perms;
};

// There are no member initialisers, so a default-initialised object holds indeterminate counts
// until it is filled in.
struct space_info {
  uintmax_t capacity;
  uintmax_t free;
  uintmax_t available;
#if __cplusplus > 201703L
  friend bool operator==(const space_info& __a, const space_info& __b) noexcept {
    return __a.capacity == __b.capacity && __a.free == __b.free && __a.available == __b.available;
  }
#endif
};

// File times count nanoseconds from an epoch that lies a fixed number of
// seconds after the Unix epoch; the library's conversions from stat records
// use the same offset.
struct __file_clock {
  // With a 64-bit long the count reaches about 292 years on either side of the file clock's own
  // epoch.
  typedef chrono::duration<long, nano> duration;
  typedef duration::rep rep;
  typedef duration::period period;
  typedef chrono::time_point<__file_clock> time_point;
  static constexpr bool is_steady = false;

  static time_point now() noexcept { return _S_from_sys(chrono::system_clock::now()); }

#if __cplusplus > 201703L
  // common_type_t with seconds keeps the finer unit: nanoseconds stay nanoseconds, while a time in
  // minutes becomes seconds, so that the offset is added without rounding.
  template <class _Dur>
  static chrono::time_point<chrono::system_clock, common_type_t<_Dur, chrono::seconds>> to_sys(
      const chrono::time_point<__file_clock, _Dur>& __t) noexcept {
    typedef common_type_t<_Dur, chrono::seconds> _Res;
    return chrono::time_point<chrono::system_clock, _Res>(_Res(__t.time_since_epoch()) +
                                                          _S_epoch_offset());
  }
  template <class _Dur>
  static chrono::time_point<__file_clock, common_type_t<_Dur, chrono::seconds>> from_sys(
      const chrono::time_point<chrono::system_clock, _Dur>& __t) noexcept {
    typedef common_type_t<_Dur, chrono::seconds> _Res;
    return chrono::time_point<__file_clock, _Res>(_Res(__t.time_since_epoch()) - _S_epoch_offset());
  }
#endif

  // Seconds from the Unix epoch to the file clock's.
  static constexpr chrono::seconds _S_epoch_offset() noexcept {
    // 6437664000 / 86400 is 74510 days, which puts the file clock's zero at the start of the year
    // 2174 in UTC. Times before that have negative counts.
    return chrono::seconds(6437664000L);
  }

 private:
  template <class _Dur>
  static time_point _S_from_sys(
      const chrono::time_point<chrono::system_clock, _Dur>& __t) noexcept {
    // The cast truncates anything finer than a nanosecond. The Unix epoch itself becomes
    // -6437664000 seconds, about -6.4e18 nanoseconds, which a 64-bit count still holds (limit
    // about 9.2e18).
    return time_point(chrono::duration_cast<duration>(__t.time_since_epoch()) - _S_epoch_offset());
  }
};

typedef __file_clock::time_point file_time_type;

}  // namespace filesystem
}  // namespace std

#endif
