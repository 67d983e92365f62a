// A small tree of every kind of file, in a fresh directory under $TMPDIR
// (or /tmp), made and removed with the C library only so that the library
// under test never cleans up after itself. Written without std::string, so
// units of both string ABIs share it.
//
//   file        regular, "hello\n" (6 bytes)
//   empty_file  regular, empty
//   hard_link   a second name of file
//   dir/        a (regular, "aa"), sub/ (b, regular, "b")
//   empty_dir/
//   link_file   -> file          link_dir -> dir
//   dangling    -> missing       loop_a -> loop_b, loop_b -> loop_a
//   fifo        a named pipe
//
// The root is left traversable by everyone, so that a child that gave up
// its privileges (as_unprivileged) still reaches it.
#ifndef TESSEL_TEST_FILESYSTEM_TREE_FIXTURE_H
#define TESSEL_TEST_FILESYSTEM_TREE_FIXTURE_H

#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tree {

// Exit status of a child that could not give up its privileges.
const int cannot_drop = 77;

inline void must(bool ok, const char* what, const char* p) {
  if (!ok) {
    fprintf(stderr, "tree fixture: %s %s: %s\n", what, p, strerror(errno));
    abort();
  }
}

inline int remove_one(const char* p, const struct stat*, int, struct FTW*) {
  if (remove(p) != 0) fprintf(stderr, "tree fixture: cannot remove %s: %s\n", p, strerror(errno));
  return 0;
}

// Removes everything under and including p, without following links.
inline void remove_tree(const char* p) { nftw(p, remove_one, 16, FTW_DEPTH | FTW_PHYS); }

class fixture {
 public:
  fixture() {
    const char* base = getenv("TMPDIR");
    if (!base || !*base) base = "/tmp";
    int n = snprintf(root_, sizeof root_, "%s/tessel-fs-XXXXXX", base);
    must(n > 0 && static_cast<size_t>(n) < sizeof root_, "path too long:", base);
    must(mkdtemp(root_) != nullptr, "mkdtemp", root_);
    must(chmod(root_, 0755) == 0, "chmod", root_);
    write("file", "hello\n");
    write("empty_file", "");
    link_to("file", "hard_link");
    dir("dir");
    write("dir/a", "aa");
    dir("dir/sub");
    write("dir/sub/b", "b");
    dir("empty_dir");
    symlink_to("file", "link_file");
    symlink_to("dir", "link_dir");
    symlink_to("missing", "dangling");
    symlink_to("loop_b", "loop_a");
    symlink_to("loop_a", "loop_b");
    must(mkfifo(at("fifo"), 0644) == 0, "mkfifo", buf_);
  }
  ~fixture() { remove_tree(root_); }
  fixture(const fixture&) = delete;
  fixture& operator=(const fixture&) = delete;

  const char* root() const { return root_; }

  // root/rel, in a buffer that the next call reuses.
  const char* at(const char* rel) {
    int n = snprintf(buf_, sizeof buf_, "%s/%s", root_, rel);
    must(n > 0 && static_cast<size_t>(n) < sizeof buf_, "path too long:", rel);
    return buf_;
  }

  void write(const char* rel, const char* content) {
    int fd = open(at(rel), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    must(fd >= 0, "open", buf_);
    size_t len = strlen(content);
    must(::write(fd, content, len) == static_cast<ssize_t>(len), "write", buf_);
    close(fd);
  }
  void dir(const char* rel) { must(mkdir(at(rel), 0755) == 0, "mkdir", buf_); }
  void symlink_to(const char* target, const char* rel) {
    must(symlink(target, at(rel)) == 0, "symlink", buf_);
  }
  void link_to(const char* existing, const char* rel) {
    char from[PATH_MAX];
    snprintf(from, sizeof from, "%s", at(existing));
    must(link(from, at(rel)) == 0, "link", buf_);
  }

 private:
  char root_[PATH_MAX];
  char buf_[PATH_MAX];
};

// Runs fn(arg) in a forked child without privileges (user and group
// nobody when running as root: root passes every permission check) and
// returns its exit status, or cannot_drop when the child could not give
// them up; a child killed by a signal gives 128 + the signal.
inline int as_unprivileged(int (*fn)(void*), void* arg) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return cannot_drop;
  if (pid == 0) {
    if (geteuid() == 0) {
      const gid_t nobody = 65534;
      if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
          setresuid(nobody, nobody, nobody) != 0 || geteuid() == 0)
        _exit(cannot_drop);
    }
    int rc = fn(arg);
    fflush(nullptr);
    _exit(rc);
  }
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return WEXITSTATUS(st);
}

}  // namespace tree

#endif
