// Every mangled name the library exports demangles. Reads each *.syms
// file under the directory given as the first argument, recursively.
#include <cxxabi.h>
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "check.h"

namespace {

int g_names = 0;
int g_files = 0;

// One line: "<kind> <size> <name>@@<node>" or "<name>@<node>"; '#'
// starts a comment.
void check_line(char* line, const char* path) {
  char* hash = strchr(line, '#');
  if (hash) *hash = 0;
  char* fields[3];
  int n = 0;
  for (char* tok = strtok(line, " \t\r\n"); tok && n < 3;
       tok = strtok(nullptr, " \t\r\n"))
    fields[n++] = tok;
  if (n < 3) return;
  char* name = fields[2];
  char* at = strchr(name, '@');
  if (at) *at = 0;
  if (strncmp(name, "_Z", 2) != 0) return;
  ++g_names;
  int status = 1;
  char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !text) fprintf(stderr, "  %s: %s\n", path, name);
  CHECK_AT(status == 0 && text && *text, name);
  free(text);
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
    char line[8192];
    while (fgets(line, sizeof line, f)) check_line(line, path);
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
