// Terminate and unexpected handling, and the default terminate handler.
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <unistd.h>

#include "abi/exception_header.h"

namespace {

// Both defaults are function addresses, so they are set before any dynamic initialiser runs.
std::terminate_handler terminate_handler = __zarn_cxx::__verbose_terminate_handler;
std::unexpected_handler unexpected_handler = std::terminate;

// Shared by all threads: once any thread is in the verbose handler, every
// later entry reports recursion.
bool verbose_terminating;

}  // namespace

namespace __zarn_cxx {

// Never returns: a handler that comes back and one that throws both end in abort. The catch-all
// swallows whatever leaves the handler.
void run_terminate_handler(std::terminate_handler h) noexcept {
  if (!h) h = __verbose_terminate_handler;  // null acts as the default
  try {
    h();
  } catch (...) {
  }
  std::abort();
}

// Unlike the terminate runner this is not noexcept, so a handler may leave by throwing; only one
// that returns reaches terminate.
void run_unexpected_handler(std::unexpected_handler h) {
  if (!h) h = std::terminate;
  h();
  std::terminate();
}

void terminate_for_exception(_Unwind_Exception* u) noexcept {
  if (u) {
    // Makes the exception the current one, so that the handler can query its type and rethrow it.
    __cxxabiv1::__cxa_begin_catch(u);
    // An own record carries the handler saved at the throw; a foreign one has none and uses the
    // global handler.
    if (is_own_exception(u->exception_class))
      run_terminate_handler(record_of(u)->terminate_handler);
  }
  std::terminate();
}

void __verbose_terminate_handler() {
  if (__atomic_exchange_n(&verbose_terminating, true, __ATOMIC_ACQ_REL)) {
    std::fputs("terminate called recursively\n", stderr);
    std::abort();
  }
  std::type_info* t = __cxxabiv1::__cxa_current_exception_type();
  if (!t) {
    std::fputs("terminate called without an active exception\n", stderr);
    std::abort();
  }
  const char* name = t->name();  // skips a leading '*'
  int status = -1;
  // The demangler allocates the text, which is why it is freed below, and only when status is 0.
  char* text = __cxxabiv1::__cxa_demangle(name, nullptr, nullptr, &status);
  std::fputs("terminate called after throwing an instance of '", stderr);
  std::fputs(status == 0 ? text : name, stderr);
  std::fputs("'\n", stderr);
  if (status == 0) std::free(text);
  try {
    // Rethrowing lets the catch clauses find out whether the object derives from std::exception;
    // other types get no what() line.
    throw;
  } catch (const std::exception& e) {
    std::fputs("  what():  ", stderr);
    std::fputs(e.what(), stderr);
    std::fputc('\n', stderr);
  } catch (...) {
  }
  std::abort();
}

}  // namespace __zarn_cxx

namespace std {

terminate_handler set_terminate(terminate_handler h) noexcept {
  // The leading :: selects the variable above; the plain name would mean the type
  // std::terminate_handler here. Null is stored as it is, and the runner replaces it.
  return __atomic_exchange_n(&::terminate_handler, h, __ATOMIC_ACQ_REL);
}

terminate_handler get_terminate() noexcept {
  return __atomic_load_n(&::terminate_handler, __ATOMIC_ACQUIRE);
}

unexpected_handler set_unexpected(unexpected_handler h) noexcept {
  return __atomic_exchange_n(&::unexpected_handler, h, __ATOMIC_ACQ_REL);
}

unexpected_handler get_unexpected() noexcept {
  return __atomic_load_n(&::unexpected_handler, __ATOMIC_ACQUIRE);
}

void terminate() noexcept { __zarn_cxx::run_terminate_handler(get_terminate()); }

void unexpected() { __zarn_cxx::run_unexpected_handler(get_unexpected()); }

}  // namespace std

namespace __cxxabiv1 {

extern "C" void __cxa_pure_virtual() {
  static const char text[] = "pure virtual method called\n";
  // Writes straight to descriptor 2, bypassing stdio. The length leaves out the terminating null:
  // 27 of the array's 28 bytes.
  ssize_t r = write(2, text, sizeof(text) - 1);
  (void)r;
  std::terminate();
}

extern "C" void __cxa_deleted_virtual() {
  static const char text[] = "deleted virtual method called\n";
  ssize_t r = write(2, text, sizeof(text) - 1);
  (void)r;
  std::terminate();
}

}  // namespace __cxxabiv1
