// Each thread's exit list is the value of one process-wide key whose
// destructor runs it. Without the thread library there is no key: the one
// thread's list is a plain variable that an atexit hook runs.
#include "support/concurrency/thread_exit.h"

#include <errno.h>
#include <pthread.h>
#include <stdlib.h>

#include "support/concurrency/threads.h"

#pragma weak pthread_once
#pragma weak pthread_key_create
#pragma weak pthread_key_delete
#pragma weak pthread_getspecific
#pragma weak pthread_setspecific

extern "C" int __cxa_atexit(void (*)(void*), void*, void*);
extern "C" void* __dso_handle;

namespace std {
[[noreturn]] void __throw_system_error(int);
}

namespace __zarn_cxx {

namespace {

void run_list(thread_exit_elt* e) {
  while (e) {
    thread_exit_elt* next = e->next;  // the callback may free e
    e->callback(e);
    e = next;
  }
}

void run_thread_exit_list(void* first) { run_list(static_cast<thread_exit_elt*>(first)); }

pthread_key_t& exit_key() {
  static pthread_key_t key;
  return key;
}

void delete_key(void*) { pthread_key_delete(exit_key()); }

// The thread calling exit() never reaches the key's destructor.
void run_exit_list_at_exit() {
  pthread_key_t key = exit_key();
  auto* first = static_cast<thread_exit_elt*>(pthread_getspecific(key));
  pthread_setspecific(key, nullptr);
  run_list(first);
}

int key_error;

void init_thread_exit_key() {
  key_error = pthread_key_create(&exit_key(), run_thread_exit_list);
  if (key_error) return;
  __cxa_atexit(delete_key, nullptr, &__dso_handle);
  atexit(run_exit_list_at_exit);
}

pthread_once_t key_once = PTHREAD_ONCE_INIT;

thread_exit_elt* single_list;
bool single_hooked;

void run_single_list() {
  thread_exit_elt* first = single_list;
  single_list = nullptr;
  run_list(first);
}

}  // namespace

void register_thread_exit_callback(thread_exit_elt* e) {
  if (!threads_active()) {
    if (!single_hooked) {
      if (atexit(run_single_list) != 0) std::__throw_system_error(ENOMEM);
      single_hooked = true;
    }
    e->next = single_list;
    single_list = e;
    return;
  }
  int err = pthread_once(&key_once, init_thread_exit_key);
  if (err == 0) err = key_error;
  if (err) std::__throw_system_error(err);
  e->next = static_cast<thread_exit_elt*>(pthread_getspecific(exit_key()));
  err = pthread_setspecific(exit_key(), e);
  if (err) std::__throw_system_error(err);
}

}  // namespace __zarn_cxx
