// The type descriptor of the thrown failure object: a handler of the old
// string ABI's ios_base::failure receives the object embedded 32 bytes in,
// every other handler the object itself.
#define _TESSEL_USE_CXX11_ABI 1
#include <cxxabi.h>
#include <string.h>

namespace std {

class __iosfail_type_info : public __cxxabiv1::__si_class_type_info {
 public:
  using __si_class_type_info::__si_class_type_info;
  ~__iosfail_type_info();

 protected:
  bool __do_upcast(const __cxxabiv1::__class_type_info* __target, void** __obj) const override;
  using __si_class_type_info::__do_upcast;
};

__iosfail_type_info::~__iosfail_type_info() {}

namespace {

// The old failure's descriptor is known by its name: a local type's name
// starts with '*' and is never it.
bool is_legacy_ios_failure_type(const type_info* __t) {
  const char* const __name = __t->name();
  return __name[0] != '*' && strcmp(__name, "NSt8ios_base7failureE") == 0;
}

}  // namespace

bool __iosfail_type_info::__do_upcast(const __cxxabiv1::__class_type_info* __target,
                                      void** __obj) const {
  if (is_legacy_ios_failure_type(__target)) {
    *__obj = static_cast<char*>(*__obj) + 32;
    return true;
  }
  return __class_type_info::__do_upcast(__target, __obj);
}

// The small-buffer failure's descriptor, emitted with its key function.
extern const __cxxabiv1::__si_class_type_info __failure_type_info __asm__(
    "_ZTINSt8ios_base7failureB5cxx11E");

// Stands in for the weak descriptor the compiler gives the thrown class.
extern const __iosfail_type_info __ios_failure_type_info __asm__("_ZTISt13__ios_failure");
[[clang::require_constant_initialization,
  clang::no_destroy]] const __iosfail_type_info __ios_failure_type_info("St13__ios_failure",
                                                                        &__failure_type_info);

}  // namespace std
