// The root exception classes and the entry points compiled code calls to
// throw the language's own exceptions.
#include <cxxabi.h>
#include <new>
#include <typeinfo>

namespace std {

// Under the Itanium C++ ABI a class's vtable and type descriptor are emitted where its first
// non-inline virtual function is defined, so moving these bodies into a header can change where
// they live.
exception::~exception() noexcept {}
const char* exception::what() const noexcept { return "std::exception"; }

bad_exception::~bad_exception() noexcept {}
const char* bad_exception::what() const noexcept { return "std::bad_exception"; }

bad_alloc::~bad_alloc() noexcept {}
const char* bad_alloc::what() const noexcept { return "std::bad_alloc"; }

bad_array_new_length::~bad_array_new_length() noexcept {}
const char* bad_array_new_length::what() const noexcept { return "std::bad_array_new_length"; }

bad_array_length::~bad_array_length() noexcept {}
const char* bad_array_length::what() const noexcept { return "std::bad_array_length"; }

bad_cast::~bad_cast() noexcept {}
const char* bad_cast::what() const noexcept { return "std::bad_cast"; }

bad_typeid::~bad_typeid() noexcept {}
const char* bad_typeid::what() const noexcept { return "std::bad_typeid"; }

}  // namespace std

namespace __cxxabiv1 {

// The personality routine uses the descriptors of these two classes as the thrown type for forced
// unwinds and foreign exceptions.
__forced_unwind::~__forced_unwind() throw() {}
__foreign_exception::~__foreign_exception() throw() {}

// Reached when a dynamic_cast to a reference type fails; the pointer form yields null instead and
// does not come here.
extern "C" void __cxa_bad_cast() { throw std::bad_cast(); }
extern "C" void __cxa_bad_typeid() { throw std::bad_typeid(); }
extern "C" void __cxa_throw_bad_array_new_length() { throw std::bad_array_new_length(); }
extern "C" void __cxa_throw_bad_array_length() { throw std::bad_array_length(); }

}  // namespace __cxxabiv1
