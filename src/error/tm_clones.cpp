// Transaction clones of the standard exception classes: the forms that
// code inside a memory transaction calls to construct, read and destroy
// them. Written by hand under their mangled names ("transaction clone for
// X"), since the compiler has no transactional-memory mode. They reach the
// transactional-memory runtime through weak references: they are only
// called from inside a transaction, which that runtime provides.
//
// A clone builds a message representation of its own (the ordinary string
// constructors are not transaction-safe), and a destroyed message is
// released only when the transaction commits, so that an aborted
// transaction leaves the reference count untouched.
#define _TESSEL_USE_CXX11_ABI 0
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include <__tessel/functexcept.h>
#include <__tessel/string_layout.h>

extern "C" {
std::uint8_t _ITM_RU1(const std::uint8_t*) __attribute__((__weak__));
std::uint64_t _ITM_RU8(const std::uint64_t*) __attribute__((__weak__));
void _ITM_memcpyRnWt(void*, const void*, std::size_t) __attribute__((__weak__));
void _ITM_memcpyRtWn(void*, const void*, std::size_t) __attribute__((__weak__));
void _ITM_addUserCommitAction(void (*)(void*), std::uint64_t, void*) __attribute__((__weak__));
}

// The runtime's transactional operator new and operator delete. The block is
// released after commit by the message's ordinary release, which uses the
// plain operator delete, so it is taken from the plain operator new.
void* __tm_operator_new(std::size_t) __asm__("_ZGTtnwm") __attribute__((__weak__));
void __tm_operator_delete(void*) __asm__("_ZGTtdlPv") __attribute__((__weak__));

namespace __zarn_cxx {
namespace {

// The transaction identifier that means "not resuming any transaction".
constexpr std::uint64_t no_transaction_id = 1;

// The message-carrying classes: the virtual-table pointer, then the
// message's character pointer.
struct message_layout {
  const void* vptr;
  const char* message;
};
static_assert(sizeof(std::logic_error) == sizeof(message_layout), "vptr and message");
static_assert(sizeof(std::runtime_error) == sizeof(message_layout), "vptr and message");

const char* tm_read_message(const void* __object) {
  const message_layout* __o = static_cast<const message_layout*>(__object);
  return reinterpret_cast<const char*>(
      _ITM_RU8(reinterpret_cast<const std::uint64_t*>(&__o->message)));
}

// A new representation (count 0: one owner) of the text up to its first
// NUL, read through the transaction.
const char* tm_msg_string_construct(const char* __s) {
  if (!__s) std::__throw_logic_error("basic_string::_S_construct null not valid");
  std::size_t __n = 0;
  while (_ITM_RU1(reinterpret_cast<const std::uint8_t*>(__s + __n)) != 0) ++__n;
  char* const __block = static_cast<char*>(__tm_operator_new(sizeof(__cow_header) + __n + 1));
  __cow_header* const __rep = reinterpret_cast<__cow_header*>(__block);
  __rep->_M_length = __n;
  __rep->_M_capacity = __n;
  __rep->_M_refcount = 0;
  char* const __p = __block + sizeof(__cow_header);
  _ITM_memcpyRtWn(__p, __s, __n + 1);
  return __p;
}

// Run at commit: drops the destroyed object's reference.
void tm_commit_dispose_rep(void* __rep) {
  const char* __p = static_cast<char*>(__rep) + sizeof(__cow_header);
  reinterpret_cast<__cow_string*>(&__p)->~__cow_handle();
}

// The object gets its virtual table (and, for a moment, the shared empty
// message) from a local built from "", which allocates nothing; then its
// own message.
template <class _Exc>
void tm_construct(void* __that, const char* __s) {
  _Exc __local("");
  _ITM_memcpyRnWt(__that, &__local, sizeof(_Exc));
  const char* const __msg = tm_msg_string_construct(__s);
  _ITM_memcpyRnWt(&static_cast<message_layout*>(__that)->message, &__msg, sizeof(__msg));
}

// From the small-buffer string's data pointer.
template <class _Exc>
void tm_construct_sso(void* __that, const void* __str) {
  const char* const* const __data = &static_cast<const __sso_string_layout<char>*>(__str)->_M_p;
  tm_construct<_Exc>(__that, reinterpret_cast<const char*>(
                                 _ITM_RU8(reinterpret_cast<const std::uint64_t*>(__data))));
}

void tm_destroy(void* __that) {
  char* const __p = const_cast<char*>(tm_read_message(__that));
  _ITM_addUserCommitAction(tm_commit_dispose_rep, no_transaction_id, __p - sizeof(__cow_header));
}

void tm_delete(void* __that) {
  tm_destroy(__that);
  __tm_operator_delete(__that);
}

}  // namespace
}  // namespace __zarn_cxx

// Names: "_ZGTtNSt" <length><class> <member>. The complete and base-object
// forms of a constructor or destructor are one function under two names.
#define TESSEL_TM_NAME(len, cls, member) "_ZGTtNSt" #len #cls member
#define TESSEL_TM_SSO "ERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"

#define TESSEL_TM_CLONES(len, cls)                                                                 \
  void __tm_##cls##_C1_chars(void* __that,                                                         \
                             const char* __s) __asm__(TESSEL_TM_NAME(len, cls, "C1EPKc"));         \
  void __tm_##cls##_C1_chars(void* __that, const char* __s) {                                      \
    __zarn_cxx::tm_construct<std::cls>(__that, __s);                                               \
  }                                                                                                \
  void __tm_##cls##_C2_chars(void*, const char*) __asm__(TESSEL_TM_NAME(len, cls, "C2EPKc"))       \
      __attribute__((__alias__(TESSEL_TM_NAME(len, cls, "C1EPKc"))));                              \
  void __tm_##cls##_C1_sso(void* __that,                                                           \
                           const void* __s) __asm__(TESSEL_TM_NAME(len, cls, "C1" TESSEL_TM_SSO)); \
  void __tm_##cls##_C1_sso(void* __that, const void* __s) {                                        \
    __zarn_cxx::tm_construct_sso<std::cls>(__that, __s);                                           \
  }                                                                                                \
  void __tm_##cls##_C2_sso(void*,                                                                  \
                           const void*) __asm__(TESSEL_TM_NAME(len, cls, "C2" TESSEL_TM_SSO))      \
      __attribute__((__alias__(TESSEL_TM_NAME(len, cls, "C1" TESSEL_TM_SSO))));                    \
  void __tm_##cls##_D1(void* __that) __asm__(TESSEL_TM_NAME(len, cls, "D1Ev"));                    \
  void __tm_##cls##_D1(void* __that) { __zarn_cxx::tm_destroy(__that); }                           \
  void __tm_##cls##_D2(void*) __asm__(TESSEL_TM_NAME(len, cls, "D2Ev"))                            \
      __attribute__((__alias__(TESSEL_TM_NAME(len, cls, "D1Ev"))));                                \
  void __tm_##cls##_D0(void* __that) __asm__(TESSEL_TM_NAME(len, cls, "D0Ev"));                    \
  void __tm_##cls##_D0(void* __that) { __zarn_cxx::tm_delete(__that); }

TESSEL_TM_CLONES(11, logic_error)
TESSEL_TM_CLONES(12, domain_error)
TESSEL_TM_CLONES(16, invalid_argument)
TESSEL_TM_CLONES(12, length_error)
TESSEL_TM_CLONES(12, out_of_range)
TESSEL_TM_CLONES(13, runtime_error)
TESSEL_TM_CLONES(11, range_error)
TESSEL_TM_CLONES(14, overflow_error)
TESSEL_TM_CLONES(15, underflow_error)

// what() of the two bases; the children inherit it.
const char* __tm_logic_error_what(const void* __that) __asm__("_ZGTtNKSt11logic_error4whatEv");
const char* __tm_logic_error_what(const void* __that) {
  return __zarn_cxx::tm_read_message(__that);
}
const char* __tm_runtime_error_what(const void* __that) __asm__("_ZGTtNKSt13runtime_error4whatEv");
const char* __tm_runtime_error_what(const void* __that) {
  return __zarn_cxx::tm_read_message(__that);
}

// std::exception and std::bad_exception own nothing: their destructors'
// clones have nothing to do, and what() returns a fixed text.
void __tm_exception_D1(void*) __asm__("_ZGTtNSt9exceptionD1Ev");
void __tm_exception_D1(void*) {}
void __tm_exception_D2(void*) __asm__("_ZGTtNSt9exceptionD2Ev")
    __attribute__((__alias__("_ZGTtNSt9exceptionD1Ev")));
const char* __tm_exception_what(const std::exception* __that) __asm__("_ZGTtNKSt9exception4whatEv");
const char* __tm_exception_what(const std::exception* __that) {
  return __that->std::exception::what();
}

void __tm_bad_exception_D1(void*) __asm__("_ZGTtNSt13bad_exceptionD1Ev");
void __tm_bad_exception_D1(void*) {}
void __tm_bad_exception_D2(void*) __asm__("_ZGTtNSt13bad_exceptionD2Ev")
    __attribute__((__alias__("_ZGTtNSt13bad_exceptionD1Ev")));
const char* __tm_bad_exception_what(const std::bad_exception* __that) __asm__(
    "_ZGTtNKSt13bad_exception4whatEv");
const char* __tm_bad_exception_what(const std::bad_exception* __that) {
  return __that->std::bad_exception::what();
}
