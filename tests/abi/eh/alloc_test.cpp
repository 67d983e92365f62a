// Allocation failures that end in a handler: the new-handler loop, an
// exception of the handler's own passing through the throwing forms and
// turning into null in the nothrow forms.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "check.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace {

// Requests of exactly this size fail while `failures` is positive. A
// multiple of the alignment used below, so the aligned forms ask for it
// unchanged.
const std::size_t doomed = 64 * 193;
int failures;

bool fail_now(std::size_t size) {
  if (size != doomed || failures <= 0) return false;
  --failures;
  return true;
}

}  // namespace

// Interposed over the C library's.
extern "C" void* malloc(std::size_t size) { return fail_now(size) ? nullptr : __libc_malloc(size); }
extern "C" void* aligned_alloc(std::size_t align, std::size_t size) {
  return fail_now(size) ? nullptr : __libc_memalign(align, size);
}

namespace {

int handler_calls;

// Frees nothing, but the third attempt succeeds: the loop keeps asking.
void patient() { ++handler_calls; }

// Gives up on its second call: the loop reads the handler afresh each
// round and ends in std::bad_alloc once there is none.
void giving_up() {
  if (++handler_calls == 2) std::set_new_handler(nullptr);
}

struct out_of_memory : std::bad_alloc {
  const char* what() const noexcept override { return "out of memory"; }
};
void throwing() {
  ++handler_calls;
  throw out_of_memory();
}

struct Form {
  const char* label;
  void* (*allocate)();
  void (*release)(void*);
  bool nothrow;
};

const Form forms[] = {
    {"new", [] { return ::operator new(doomed); }, [](void* p) { ::operator delete(p); }, false},
    {"new[]", [] { return ::operator new[](doomed); }, [](void* p) { ::operator delete[](p); },
     false},
    {"new nothrow", [] { return ::operator new(doomed, std::nothrow); },
     [](void* p) { ::operator delete(p); }, true},
    {"new[] nothrow", [] { return ::operator new[](doomed, std::nothrow); },
     [](void* p) { ::operator delete[](p); }, true},
    {"new aligned", [] { return ::operator new(doomed, std::align_val_t(64)); },
     [](void* p) { ::operator delete(p, std::align_val_t(64)); }, false},
    {"new[] aligned", [] { return ::operator new[](doomed, std::align_val_t(64)); },
     [](void* p) { ::operator delete[](p, std::align_val_t(64)); }, false},
    {"new aligned nothrow",
     [] { return ::operator new(doomed, std::align_val_t(64), std::nothrow); },
     [](void* p) { ::operator delete(p, std::align_val_t(64)); }, true},
    {"new[] aligned nothrow",
     [] { return ::operator new[](doomed, std::align_val_t(64), std::nothrow); },
     [](void* p) { ::operator delete[](p, std::align_val_t(64)); }, true},
};

}  // namespace

int main() {
  for (const Form& f : forms) {
    // A handler that lets a later attempt succeed.
    std::set_new_handler(patient);
    handler_calls = 0;
    failures = 2;
    void* p = nullptr;
    try {
      p = f.allocate();
    } catch (...) {
      CHECK_AT(!"threw", f.label);
    }
    CHECK_AT(p != nullptr, f.label);
    CHECK_AT(handler_calls == 2, f.label);
    CHECK_AT(failures == 0, f.label);
    f.release(p);

    // A handler that throws: the exception passes, or becomes null.
    std::set_new_handler(throwing);
    handler_calls = 0;
    failures = 1;
    bool caught = false;
    p = nullptr;
    try {
      p = f.allocate();
    } catch (const out_of_memory& e) {
      caught = true;
      CHECK_STR(e.what(), "out of memory");
    }
    CHECK_AT(handler_calls == 1, f.label);
    CHECK_AT(caught != f.nothrow, f.label);
    CHECK_AT(p == nullptr, f.label);

    std::set_new_handler(giving_up);
    handler_calls = 0;
    failures = 10;
    caught = false;
    try {
      p = f.allocate();
    } catch (const std::bad_alloc&) {
      caught = true;
    }
    CHECK_AT(handler_calls == 2 && failures == 7, f.label);
    CHECK_AT(caught != f.nothrow, f.label);
    CHECK_AT(p == nullptr, f.label);

    // No handler: std::bad_alloc, or null.
    std::set_new_handler(nullptr);
    failures = 1;
    caught = false;
    try {
      p = f.allocate();
    } catch (const std::bad_alloc& e) {
      caught = true;
      CHECK_STR(e.what(), "std::bad_alloc");
    }
    CHECK_AT(caught != f.nothrow, f.label);
    CHECK_AT(p == nullptr, f.label);
    failures = 0;
  }
  return check::report();
}
