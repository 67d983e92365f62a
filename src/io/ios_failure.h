// The old string ABI's ios_base::failure as the small-buffer units reach
// it: built and destroyed in place by the copy-on-write unit, which alone
// can name the class.
#ifndef TESSEL_SRC_IO_IOS_FAILURE_H
#define TESSEL_SRC_IO_IOS_FAILURE_H

namespace __zarn_cxx {

// The old failure's size: the embedded slot of the thrown object.
constexpr unsigned long __old_ios_failure_size = 16;

void __construct_old_ios_failure(void* __where, const char* __msg);
void __destroy_old_ios_failure(void* __where) noexcept;

}  // namespace __zarn_cxx

#endif
