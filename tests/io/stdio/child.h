// A forked child with its standard input, output and error on pipes: the
// child runs a function and then exit(0), so the static destructors and
// the last ios_base::Init run as at the end of a program. The parent can
// wait for text on the child's output before writing its input (a reply
// that never comes fails after a timeout instead of hanging), and in the
// end collects both outputs and the exit status.
#ifndef TESSEL_TEST_IO_STDIO_CHILD_H
#define TESSEL_TEST_IO_STDIO_CHILD_H

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "check.h"

namespace child {

// Bounded like the harness's death test; the tests' outputs are small.
struct text {
  char data[1 << 16];
  size_t len = 0;
  const char* c_str() {
    data[len] = 0;
    return data;
  }
};

class process {
 public:
  // Starts fn in a child. With `merged`, stderr goes to the stdout pipe.
  explicit process(void (*fn)(), bool merged = false) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) abort();
    fflush(stdout);
    fflush(stderr);
    // Input for a child that has already gone must not end the parent.
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ < 0) abort();
    if (pid_ == 0) {
      signal(SIGPIPE, SIG_DFL);
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(merged ? out[1] : err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      fn();
      exit(0);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }

  ~process() { finish(); }

  void write(const char* s) {
    for (size_t n = strlen(s); n && in_ >= 0;) {
      const ssize_t w = ::write(in_, s, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      s += w;
      n -= w;
    }
  }

  void close_input() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // Reads the child's stdout until it holds `want`; false after `seconds`
  // without it, or at its end.
  bool wait_for(const char* want, int seconds = 20) {
    while (!strstr(out.c_str(), want)) {
      pollfd p = {out_, POLLIN, 0};
      const int r = poll(&p, 1, seconds * 1000);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || !drain(out_, out)) return false;
    }
    return true;
  }

  // Closes the input, reads both outputs to their end and reaps the
  // child; returns its exit status, or 128 + the signal that ended it.
  int finish() {
    if (pid_ <= 0) return status_;
    close_input();
    while (out_ >= 0 || err_ >= 0) {
      pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      const int r = poll(p, 2, 30000);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        kill(pid_, SIGKILL);
        break;
      }
      if (p[0].revents && !drain(out_, out)) close_fd(out_);
      if (p[1].revents && !drain(err_, err)) close_fd(err_);
    }
    close_fd(out_);
    close_fd(err_);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_;
  }

  text out, err;

 private:
  static void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // One read into t; false at the end of the pipe or when t is full.
  static bool drain(int fd, text& t) {
    if (fd < 0 || t.len + 1 >= sizeof t.data) return false;
    ssize_t r;
    do r = read(fd, t.data + t.len, sizeof t.data - 1 - t.len);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return false;
    t.len += r;
    return true;
  }

  pid_t pid_ = 0;
  int status_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
};

}  // namespace child

#endif
