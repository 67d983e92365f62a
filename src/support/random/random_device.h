// What the token parsers of random_device, built once per string ABI,
// share with the rest of it.
#ifndef TESSEL_SRC_SUPPORT_RANDOM_RANDOM_DEVICE_H
#define TESSEL_SRC_SUPPORT_RANDOM_RANDOM_DEVICE_H

#include <stddef.h>

#include <__tessel/random_device.h>

namespace __zarn_cxx {

// The stream on the device a token names ("default" is /dev/urandom);
// throws runtime_error for any other token or when it cannot be opened.
void* random_device_open(const char* token, size_t length);

// The older form's seed: "mt19937", or the whole token as an unsigned
// number with strtoul's base-0 syntax; otherwise runtime_error(error).
void random_device_seed(std::mt19937& engine, const char* token, size_t length, const char* error);

}  // namespace __zarn_cxx

#endif
