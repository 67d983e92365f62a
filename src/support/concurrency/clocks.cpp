// The clocks' readings. Built as C++14 so that is_steady has the one
// out-of-line definition programs link against.
#include <chrono>
#include <time.h>

namespace std {
namespace chrono {
inline namespace _V2 {

constexpr bool system_clock::is_steady;
constexpr bool steady_clock::is_steady;

system_clock::time_point system_clock::now() noexcept {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return time_point(duration(chrono::seconds(ts.tv_sec) + chrono::nanoseconds(ts.tv_nsec)));
}

steady_clock::time_point steady_clock::now() noexcept {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return time_point(duration(chrono::seconds(ts.tv_sec) + chrono::nanoseconds(ts.tv_nsec)));
}

}  // namespace _V2
}  // namespace chrono
}  // namespace std
