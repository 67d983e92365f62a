// std::random_device (included by <random>).
#ifndef _TESSEL_RANDOM_DEVICE_H
#define _TESSEL_RANDOM_DEVICE_H

#include <__tessel/config.h>
#include <__tessel/random_engines.h>
#include <limits>
#include <string>

namespace std {

// Draws from the kernel's random device, read through a C-library stream
// the library opens. The union's other member is the older Mersenne
// Twister form, which programs built against earlier versions may still
// initialise; this header only makes the device form.
class random_device {
 public:
  typedef unsigned int result_type;

  random_device() { _M_init(string("default")); }
  explicit random_device(const string& __token) { _M_init(__token); }
  ~random_device() { _M_fini(); }

  static constexpr result_type min() { return numeric_limits<result_type>::min(); }
  static constexpr result_type max() { return numeric_limits<result_type>::max(); }

  double entropy() const noexcept { return _M_getentropy(); }
  result_type operator()() { return _M_getval(); }

  random_device(const random_device&) = delete;
  void operator=(const random_device&) = delete;

 private:
  void _M_init(const string& __token);
  void _M_init_pretr1(const string& __token);
  void _M_fini();
  result_type _M_getval();
  result_type _M_getval_pretr1();
  double _M_getentropy() const noexcept;

  union {
    void* _M_file;
    mt19937 _M_mt;
  };
};

static_assert(sizeof(mt19937) == 5000, "the older form's state is 624 words and a position");

}  // namespace std

#endif
