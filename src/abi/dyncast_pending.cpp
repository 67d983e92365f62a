// Class-hierarchy walks of dynamic_cast; filled in with dynamic_cast itself.
#include <cstdlib>
#include <cxxabi.h>

namespace __cxxabiv1 {

// Each of the six walks below ignores its arguments and ends the process through std::abort, so a
// call to one neither returns a verdict nor touches the __dyncast_result it is given. The three
// __do_dyncast bodies and the three __do_find_public_src bodies cover the plain, single-base and
// multiple-base class descriptors alike. As abort raises no exception, a caller can't catch the
// failure or fall back to another path.
bool __class_type_info::__do_dyncast(std::ptrdiff_t, __sub_kind, const __class_type_info*,
                                     const void*, const __class_type_info*, const void*,
                                     __dyncast_result&) const {
  std::abort();
}
bool __si_class_type_info::__do_dyncast(std::ptrdiff_t, __sub_kind, const __class_type_info*,
                                        const void*, const __class_type_info*, const void*,
                                        __dyncast_result&) const {
  std::abort();
}
bool __vmi_class_type_info::__do_dyncast(std::ptrdiff_t, __sub_kind, const __class_type_info*,
                                         const void*, const __class_type_info*, const void*,
                                         __dyncast_result&) const {
  std::abort();
}
__class_type_info::__sub_kind __class_type_info::__do_find_public_src(
    std::ptrdiff_t, const void*, const __class_type_info*, const void*) const {
  std::abort();
}
__class_type_info::__sub_kind __si_class_type_info::__do_find_public_src(
    std::ptrdiff_t, const void*, const __class_type_info*, const void*) const {
  std::abort();
}
__class_type_info::__sub_kind __vmi_class_type_info::__do_find_public_src(
    std::ptrdiff_t, const void*, const __class_type_info*, const void*) const {
  std::abort();
}

}  // namespace __cxxabiv1
