// The first interface's condition_variable_any: a condition variable and a
// platform mutex, both zero-filled. Only its constructor and destructor
// are out of line.
#define _TESSEL_CONDITION_VARIABLE_ANY_COMPAT
#include <condition_variable>
#include <pthread.h>
#include <string.h>

namespace std {

class condition_variable_any {
  condition_variable _M_cond;
  pthread_mutex_t _M_mutex;

 public:
  condition_variable_any() noexcept;
  ~condition_variable_any() noexcept;
};

static_assert(sizeof(condition_variable_any) == sizeof(pthread_cond_t) + sizeof(pthread_mutex_t),
              "condition variable and platform mutex");

condition_variable_any::condition_variable_any() noexcept {
  memset(&_M_mutex, 0, sizeof(_M_mutex));
}

condition_variable_any::~condition_variable_any() noexcept {}

}  // namespace std
