// Parallel mode's settings record, with its defaults from load time.
#include <stddef.h>
#include <string.h>

#include <__tessel/parallel_settings.h>

namespace __zarn_parallel {

// The record's bytes end after the last field; what follows is padding.
constexpr size_t settings_bytes = offsetof(_Settings, _M_52) + sizeof(float);
static_assert(settings_bytes == 348, "the record's fields end at byte 348");
static_assert(offsetof(_Settings, _M_9) == 32 && offsetof(_Settings, _M_11) == 48 &&
                  offsetof(_Settings, _M_22) == 136 && offsetof(_Settings, _M_34) == 216,
              "each field naturally aligned, padding after fields 10, 21 and 33");

namespace {

_Settings the_settings = {0,    0,     1,      0,    1,    1,    1,    1,    1000, 1000, 1000,
                          1000, 2.0,   256,    8192, 256,  1000, 1000, 1000, 1000, 10,   1000,
                          1000, 2,     10,     1000, 1000, 0,    1000, 1000, 1.0f, 1000, 1000,
                          1000, 1000,  1000,   1000, 1000, 1000, 10,   100,  100,  1000, 10000,
                          100,  16384, 262144, 128,  64,   0,    1000, 0.01f};

}  // namespace

_Settings& _Settings::get() noexcept { return the_settings; }

void _Settings::set(_Settings& s) noexcept { memcpy(&the_settings, &s, settings_bytes); }

}  // namespace __zarn_parallel
