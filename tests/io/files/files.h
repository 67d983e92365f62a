// What the file stream tests share: a scratch directory removed at exit,
// and the file's bytes read and written with the system calls themselves,
// so that no check relies on the code under test.
#ifndef TESSEL_TEST_IO_FILES_H
#define TESSEL_TEST_IO_FILES_H

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace files {

class scratch_dir {
  std::string dir_;

 public:
  scratch_dir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessel-files-XXXXXX";
    if (!mkdtemp(&pattern[0])) abort();
    dir_ = pattern;
  }
  ~scratch_dir() {
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
          unlink(path(e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  std::string path(const char* name) const { return dir_ + "/" + name; }
};

// The whole file, or "<missing>" when it does not exist.
inline std::string contents(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return text;
}

inline void write_file(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) abort();
  close(fd);
}

inline long file_size(const std::string& path) { return long(contents(path).size()); }

}  // namespace files

#endif
