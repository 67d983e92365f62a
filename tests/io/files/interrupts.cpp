// System calls of the file layer interrupted by a signal are made again:
// a read waiting on an empty pipe, and a write into a full pipe whose
// reader drains it between signals, each interrupted many times, lose and
// repeat nothing.
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <fstream>
#include <string>

#include "check.h"

namespace {

typedef std::ios_base I;

std::atomic<int> handled{0};
void on_signal(int) { handled.fetch_add(1); }

struct helper_args {
  pthread_t target;
  int fd;
  int signals;
  std::string data;  // written (reader helper) or received (writer helper)
  long expect;
};

// Interrupts the target `signals` times, each time once its handler ran,
// then acts on the pipe.
void interrupt(const helper_args& a) {
  for (int k = 1; k <= a.signals; ++k) {
    pthread_kill(a.target, SIGUSR1);
    while (handled.load() < k) sched_yield();
  }
}

void* feed(void* p) {
  helper_args& a = *static_cast<helper_args*>(p);
  interrupt(a);
  if (write(a.fd, a.data.data(), a.data.size()) != ssize_t(a.data.size())) abort();
  return nullptr;
}

void* drain(void* p) {
  helper_args& a = *static_cast<helper_args*>(p);
  char buf[8192];
  for (int k = 1; k <= a.signals; ++k) {
    // Between signals take a little, so that the writer goes on and blocks
    // again with part of its block written.
    pthread_kill(a.target, SIGUSR1);
    while (handled.load() < k) sched_yield();
    const ssize_t n = read(a.fd, buf, 1000);
    if (n > 0) a.data.append(buf, size_t(n));
  }
  while (long(a.data.size()) < a.expect) {
    const ssize_t n = read(a.fd, buf, sizeof buf);
    if (n <= 0) break;
    a.data.append(buf, size_t(n));
  }
  return nullptr;
}

void interrupted_read() {
  int p[2];
  CHECK(pipe(p) == 0);
  std::__basic_file<char> in;
  in.sys_open(p[0], I::in);
  handled = 0;
  helper_args a{pthread_self(), p[1], 20, "data", 0};
  pthread_t t;
  pthread_create(&t, nullptr, feed, &a);
  char buf[16];
  const long n = in.xsgetn(buf, sizeof buf);
  pthread_join(t, nullptr);
  CHECK(n == 4 && memcmp(buf, "data", 4) == 0 && handled == 20);
  in.close();
  close(p[1]);
}

void interrupted_write() {
  int p[2];
  CHECK(pipe(p) == 0);
  std::__basic_file<char> out;
  out.sys_open(p[1], I::out);
  std::string text;
  for (int i = 0; i < 1 << 20; ++i) text += char('a' + i % 23);
  handled = 0;
  helper_args a{pthread_self(), p[0], 50, "", long(text.size()) * 2};
  pthread_t t;
  pthread_create(&t, nullptr, drain, &a);
  const long n1 = out.xsputn(text.data(), long(text.size()));
  const long n2 = out.xsputn_2(text.data(), 1000, text.data() + 1000, long(text.size()) - 1000);
  pthread_join(t, nullptr);
  CHECK(n1 == long(text.size()) && n2 == n1 && handled == 50);
  CHECK(a.data == text + text);
  out.close();
  close(p[0]);
}

}  // namespace

int main() {
  struct sigaction sa = {};
  sa.sa_handler = on_signal;
  sa.sa_flags = 0;  // no restart: the calls see EINTR
  sigaction(SIGUSR1, &sa, nullptr);
  interrupted_read();
  interrupted_write();
  return check::report();
}
