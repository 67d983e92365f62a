// Every mangled name the library exports demangles, to the text its data
// line gives beside it. Reads each *.syms file under the directory given as
// the first argument, recursively.
#include <cxxabi.h>
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "check.h"

namespace {

int g_names = 0;
int g_files = 0;

const char* skip_space(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

const char* skip_field(const char* p) {
  while (*p && *p != ' ' && *p != '\t') ++p;
  return skip_space(p);
}

// "<kind> <binding> <size> <name>@<node> [<attr>=<value> ...] <text>";
// a line starting with '#' is a comment.
void check_line(char* line, const char* path) {
  line[strcspn(line, "\r\n")] = 0;
  const char* p = skip_space(line);
  if (*p == 0 || *p == '#') return;
  p = skip_field(skip_field(skip_field(p)));
  char* name = line + (p - line);
  p = skip_field(p);
  // Attributes are lower-case words followed by '='; demangled text never
  // starts that way.
  while (*p >= 'a' && *p <= 'z' && strchr(p, '=') == p + strspn(p, "abcdefghijklmnopqrstuvwxyz"))
    p = skip_field(p);
  const char* text = p;
  name[strcspn(name, "@ \t")] = 0;  // before the text, so the text stays whole
  if (strncmp(name, "_Z", 2) != 0) return;
  const char* mangled = name;
  ++g_names;
  int status = 1;
  char* got = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  bool same = status == 0 && got && strcmp(got, text) == 0;
  if (!same)
    fprintf(stderr, "  %s: %s\n    listed: %s\n    gives:  %s\n", path, mangled, text,
            got ? got : "(fails)");
  CHECK_AT(same, mangled);
  free(got);
}

void walk(const char* dir) {
  DIR* d = opendir(dir);
  if (!d) {
    fprintf(stderr, "  cannot open %s\n", dir);
    CHECK(d != nullptr);
    return;
  }
  while (struct dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
    struct stat st;
    if (stat(path, &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      walk(path);
      continue;
    }
    size_t len = strlen(e->d_name);
    if (len < 5 || strcmp(e->d_name + len - 5, ".syms") != 0) continue;
    FILE* f = fopen(path, "r");
    if (!f) continue;
    ++g_files;
    char* line = nullptr;
    size_t cap = 0;
    while (getline(&line, &cap, f) >= 0) check_line(line, path);
    free(line);
    fclose(f);
  }
  closedir(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s SYMBOLS-DIR\n", argv[0]);
    return 2;
  }
  walk(argv[1]);
  printf("%d mangled names in %d files\n", g_names, g_files);
  CHECK(g_files > 0);
  CHECK(g_names > 0);
  return check::report();
}
