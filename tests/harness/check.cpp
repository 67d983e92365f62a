/*
 * Runs a function in a forked child and checks how the child ended and, if err is given, its exact
 * stderr text. The child writes into a pipe that the parent drains before waiting for it; the text
 * is then filtered, terminated and compared. It stays in one static buffer, so each call to death
 * replaces what death_output shows.
 */
#include "check.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace check {

namespace {

// qemu-user announces the guest's fatal signal on stderr itself.
bool emulator_line(const char* s, size_t n) {
  static const char tag[] = "qemu: uncaught target signal";
  return n >= sizeof tag - 1 && memcmp(s, tag, sizeof tag - 1) == 0;
}

// Drop emulator lines in place; returns the new length.
size_t filter(char* buf, size_t len) {
  size_t out = 0;
  for (size_t i = 0; i < len;) {
    size_t end = i;
    while (end < len && buf[end] != '\n') ++end;
    size_t next = end < len ? end + 1 : end;
    if (!emulator_line(buf + i, end - i)) {
      // Source and destination can overlap, hence memmove; out never passes i, so no unread text
      // is overwritten.
      memmove(buf + out, buf + i, next - i);
      out += next - i;
    }
    i = next;
  }
  return out;
}

}  // namespace

namespace {
char death_buf[1 << 16];
}  // namespace

const char* death_output() { return death_buf; }

bool death(const char* file, int line, void (*fn)(), int sig, int status, const char* err) {
  ++ran();
  int fds[2];
  if (pipe(fds) != 0) {
    fail(file, line, "pipe");
    return false;
  }
  // Text still buffered at the fork would be copied into the child and could be written twice.
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    fail(file, line, "fork");
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 2);
    close(fds[1]);
    fn();
    // Returning from fn counts as exit status 0; _exit skips the parent's inherited exit handlers
    // and buffers.
    _exit(0);
  }
  // While the parent held a write end open, read would never report the end of the pipe.
  close(fds[1]);
  char* const buf = death_buf;
  size_t len = 0;
  // Read to the end even past a full buffer (the excess is dropped): a
  // child blocked on a full pipe would never exit.
  for (;;) {
    char spill[4096];
    // One byte is kept back for the terminating zero.
    const bool full = len == sizeof death_buf - 1;
    ssize_t r = full ? read(fds[0], spill, sizeof spill)
                     : read(fds[0], buf + len, sizeof death_buf - 1 - len);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (!full) len += (size_t)r;
  }
  close(fds[0]);
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  len = filter(buf, len);
  buf[len] = 0;

  bool ok = true;
  // A nonzero sig demands death by that signal, and status is then ignored.
  if (sig) {
    if (!WIFSIGNALED(ws) || WTERMSIG(ws) != sig) {
      fprintf(stderr, "  expected signal %d, got %s %d\n", sig, WIFSIGNALED(ws) ? "signal" : "exit",
              WIFSIGNALED(ws) ? WTERMSIG(ws) : WEXITSTATUS(ws));
      ok = false;
    }
  } else if (!WIFEXITED(ws) || WEXITSTATUS(ws) != status) {
    fprintf(stderr, "  expected exit %d, got %s %d\n", status, WIFSIGNALED(ws) ? "signal" : "exit",
            WIFSIGNALED(ws) ? WTERMSIG(ws) : WEXITSTATUS(ws));
    ok = false;
  }
  if (err && strcmp(buf, err) != 0) {
    fprintf(stderr, "  stderr was:\n%s\n  expected:\n%s\n", buf, err);
    ok = false;
  }
  if (!ok) fail(file, line, "death test");
  return ok;
}

}  // namespace check
