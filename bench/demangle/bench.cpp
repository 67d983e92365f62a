// Demangling throughput over a corpus file (one mangled name per line).
// The same source is built against libtessel and against another C++
// runtime as a baseline; only C headers are used, and __cxa_demangle is
// declared here, so the two builds compile identical code.
//
//   bench-demangle CORPUS [MIN-SECONDS]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

extern "C" char* __cxa_demangle(const char*, char*, size_t*, int*);

static double now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s CORPUS [MIN-SECONDS]\n", argv[0]);
    return 2;
  }
  double min_seconds = argc > 2 ? atof(argv[2]) : 1.0;
  FILE* f = fopen(argv[1], "r");
  if (!f) {
    perror(argv[1]);
    return 2;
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
  if (!count) {
    fprintf(stderr, "empty corpus\n");
    return 2;
  }

  // One untimed pass for the statuses and to warm caches.
  long ok = 0, bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    int status;
    char* t = __cxa_demangle(names[i], nullptr, nullptr, &status);
    if (status == 0) {
      ++ok;
      bytes += (long)strlen(t);
    }
    free(t);
  }

  long passes = 0;
  double start = now(), elapsed;
  do {
    for (size_t i = 0; i < count; ++i) {
      int status;
      free(__cxa_demangle(names[i], nullptr, nullptr, &status));
    }
    ++passes;
    elapsed = now() - start;
  } while (elapsed < min_seconds);

  double ns = elapsed * 1e9 / ((double)passes * (double)count);
  printf("%zu names, %ld demangled (%ld bytes of text), %ld passes: %.1f ns/name\n",
         count, ok, bytes, passes, ns);
  for (size_t i = 0; i < count; ++i) free(names[i]);
  free(names);
  return 0;
}
