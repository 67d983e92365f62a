// Demangling throughput over corpus files (one mangled name per line).
// The same source is built against libtessel and against another C++
// runtime as a baseline; only C headers are used, and __cxa_demangle is
// declared here, so the two builds compile identical code.
//
//   bench-demangle PASSES LABEL=CORPUS...
// For each corpus: "LABEL <ns> ns/name", the best of PASSES timed passes
// after an untimed one, and "LABEL, names not demangled <n> names" (fewer is
// better, as for every other figure of the table).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../bench_timer.h"

extern "C" char* __cxa_demangle(const char*, char*, size_t*, int*);

namespace {

// Returns the number of names read into *out, or -1.
long load(const char* path, char*** out) {
  FILE* f = fopen(path, "r");
  if (!f) {
    perror(path);
    return -1;
  }
  size_t cap = 1 << 14, count = 0;
  char** names = static_cast<char**>(malloc(cap * sizeof(char*)));
  char line[8192];
  while (fgets(line, sizeof line, f)) {
    size_t len = strcspn(line, "\r\n");
    if (!len) continue;
    line[len] = 0;
    if (count == cap) {
      cap *= 2;
      names = static_cast<char**>(realloc(names, cap * sizeof(char*)));
    }
    names[count++] = strdup(line);
  }
  fclose(f);
  *out = names;
  return (long)count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s PASSES LABEL=CORPUS...\n", argv[0]);
    return 2;
  }
  long passes = atol(argv[1]);
  if (passes < 1) passes = 1;
  for (int a = 2; a < argc; ++a) {
    char* eq = strchr(argv[a], '=');
    if (!eq) {
      fprintf(stderr, "%s: expected LABEL=CORPUS\n", argv[a]);
      return 2;
    }
    *eq = 0;
    const char* label = argv[a];
    char** names;
    long count = load(eq + 1, &names);
    if (count <= 0) {
      fprintf(stderr, "%s: empty corpus\n", eq + 1);
      return 2;
    }
    // One untimed pass for the statuses and to warm caches.
    long ok = 0;
    for (long i = 0; i < count; ++i) {
      int status;
      char* t = __cxa_demangle(names[i], nullptr, nullptr, &status);
      if (status == 0) ++ok;
      free(t);
    }
    double best = 1e30;
    for (long p = 0; p < passes; ++p) {
      double start = bench::now_ns();
      for (long i = 0; i < count; ++i) {
        int status;
        free(__cxa_demangle(names[i], nullptr, nullptr, &status));
      }
      double ns = (bench::now_ns() - start) / (double)count;
      if (ns < best) best = ns;
    }
    printf("%s %.1f ns/name\n", label, best);
    printf("%s, names not demangled %ld names\n", label, count - ok);
    for (long i = 0; i < count; ++i) free(names[i]);
    free(names);
  }
  return 0;
}
