// The system clock of the first interface, kept for programs built against
// it: microseconds since the epoch. Its time_point is one 64-bit count, so
// it is declared here by that count alone (the current <chrono> would make
// the name ambiguous with the revised clock).
#include <sys/time.h>

namespace std {
namespace chrono {

struct system_clock {
  struct time_point {
    long __us;
  };
  static time_point now() noexcept;
};

system_clock::time_point system_clock::now() noexcept {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return time_point{tv.tv_sec * 1000000L + tv.tv_usec};
}

}  // namespace chrono
}  // namespace std
