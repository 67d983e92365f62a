// Callbacks run when a thread ends: after its thread_local destructors,
// newest first; for the thread that calls exit(), at exit.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_THREAD_EXIT_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_THREAD_EXIT_H

namespace __zarn_cxx {

// Embedded at the start of larger records; the callback receives the
// element and may free it.
struct thread_exit_elt {
  thread_exit_elt* next;
  void (*callback)(thread_exit_elt*);
};

// Pushes e on the calling thread's list. Throws std::system_error when the
// platform cannot record it (e is then not registered).
void register_thread_exit_callback(thread_exit_elt* e);

}  // namespace __zarn_cxx

#endif
