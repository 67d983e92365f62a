// The process-wide settings record that parallel mode's inline algorithms
// read field by field. The library only stores it: get() gives the record,
// set() copies a whole one over it; neither locks.
#ifndef _TESSEL_PARALLEL_SETTINGS_H
#define _TESSEL_PARALLEL_SETTINGS_H

#include <__tessel/config.h>
#include <stdint.h>

namespace __zarn_parallel {

// Fields in record order; the numbers are their positions.
struct _Settings {
  unsigned int _M_1, _M_2, _M_3, _M_4, _M_5, _M_6, _M_7, _M_8;
  uint64_t _M_9;
  unsigned int _M_10;
  uint64_t _M_11, _M_12;
  double _M_13;
  uint64_t _M_14, _M_15, _M_16, _M_17, _M_18, _M_19, _M_20;
  unsigned int _M_21;
  uint64_t _M_22, _M_23;
  unsigned int _M_24, _M_25;
  uint64_t _M_26, _M_27, _M_28, _M_29, _M_30;
  float _M_31;
  unsigned int _M_32, _M_33;
  uint64_t _M_34, _M_35, _M_36, _M_37, _M_38, _M_39;
  unsigned int _M_40, _M_41;
  uint64_t _M_42, _M_43, _M_44, _M_45, _M_46, _M_47;
  unsigned int _M_48, _M_49;
  uint64_t _M_50, _M_51;
  float _M_52;

  static _Settings& get() noexcept;
  static void set(_Settings&) noexcept;
};

}  // namespace __zarn_parallel

#endif
