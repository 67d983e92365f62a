/* The inputs of the end-to-end programs, the same bytes on every run
   (a fixed-seed generator): gen_input DIR MIB writes into DIR
     words.txt    lines of words from a vocabulary of 4096, skewed so a few
                  are common (wordfreq, fcopy), about MIB MiB;
     data.csv     a header and rows of id,name,price,qty,ratio (csvfmt),
                  about MIB/2 MiB;
     numbers.txt  5 million lines of an int and a double (numio);
     utf8.txt     lines of 1- to 4-byte UTF-8 characters (u8count), about
                  MIB/2 MiB. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned long long state = 0x2545f4914f6cdd1dULL;

static unsigned next(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return (unsigned)(state >> 16);
}

static FILE* create(const char* dir, const char* name) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", dir, name);
  FILE* f = fopen(path, "w");
  if (!f) {
    perror(path);
    exit(1);
  }
  return f;
}

static char vocab[4096][12];

static void make_vocab(void) {
  for (int i = 0; i < 4096; ++i) {
    const int len = 2 + next() % 9;
    for (int j = 0; j < len; ++j) vocab[i][j] = (char)('a' + next() % 26);
    vocab[i][len] = 0;
  }
}

/* Mostly small indices: the minimum of two draws, squared down. */
static const char* word(void) {
  const unsigned a = next() % 4096, b = next() % 4096;
  const unsigned m = a < b ? a : b;
  return vocab[(m * m) / 4096];
}

static void words(const char* dir, long bytes) {
  FILE* f = create(dir, "words.txt");
  for (long n = 0; n < bytes;) {
    const int k = 1 + next() % 12;
    for (int i = 0; i < k; ++i) n += fprintf(f, i ? " %s" : "%s", word());
    n += fprintf(f, "\n");
  }
  fclose(f);
}

static void csv(const char* dir, long bytes) {
  FILE* f = create(dir, "data.csv");
  long n = fprintf(f, "id,name,price,qty,ratio\n");
  for (long id = 1; n < bytes; ++id)
    n += fprintf(f, "%ld,%s,%u.%02u,%u,%.6f\n", id, word(), next() % 10000, next() % 100,
                 next() % 500, (next() % 1000000) / 1e6);
  fclose(f);
}

static void numbers(const char* dir) {
  FILE* f = create(dir, "numbers.txt");
  for (long i = 0; i < 5000000; ++i)
    fprintf(f, "%d %g\n", (int)(next() - 0x7fff), (next() % 10000000) / 997.0);
  fclose(f);
}

static void utf8(const char* dir, long bytes) {
  static const char* const chars[] = {"a",
                                      "e",
                                      " ",
                                      "t",
                                      "\xc3\xa9",
                                      "\xc3\xbc",
                                      "\xce\xbb",
                                      "\xd0\x96",
                                      "\xe2\x82\xac",
                                      "\xe4\xb8\xad",
                                      "\xe3\x81\x82",
                                      "\xf0\x9f\x98\x80",
                                      "o",
                                      "n",
                                      "s",
                                      " "};
  FILE* f = create(dir, "utf8.txt");
  for (long n = 0; n < bytes;) {
    const int k = 10 + next() % 70;
    for (int i = 0; i < k; ++i) {
      const char* c = chars[next() % 16];
      fputs(c, f);
      n += (long)strlen(c);
    }
    fputc('\n', f);
    ++n;
  }
  fclose(f);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s DIR MIB\n", argv[0]);
    return 2;
  }
  const long mib = atol(argv[2]) << 20;
  make_vocab();
  words(argv[1], mib);
  csv(argv[1], mib / 2);
  numbers(argv[1]);
  utf8(argv[1], mib / 2);
  return 0;
}
