// Converting 16 MiB of mixed UTF-8 text to wchar_t and back: through the
// C.UTF-8 locale's wide codecvt facet, through codecvt_utf8<wchar_t>, and
// through wstring_convert; a plain mbsrtowcs/wcsrtombs loop of the C
// library beside them. Uses only standard headers, so the same source
// builds against this library and against a baseline library. Prints the
// milliseconds of one whole conversion (best of the iterations) and the
// MiB/s of the input.
#include <codecvt>
#include <locale.h>
#include <locale>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <wchar.h>

#include "../bench_timer.h"

namespace {

const size_t text_size = 16u << 20;

// Mostly ASCII words, with Latin, Greek, CJK and emoji mixed in, cut at a
// character boundary.
std::string make_text() {
  const char* const pieces[] = {"the ",
                                "quick ",
                                "brown ",
                                "fox ",
                                "caf\xC3\xA9 ",
                                "\xCE\xB1\xCE\xB2\xCE\xB3 ",
                                "\xE6\x97\xA5\xE6\x9C\xAC ",
                                "\xF0\x9F\x98\x80 ",
                                "jumps\n",
                                "na\xC3\xAFve "};
  std::string s;
  s.reserve(text_size + 16);
  unsigned seed = 12345;
  while (s.size() < text_size) {
    seed = seed * 1103515245u + 12345u;
    s += pieces[(seed >> 16) % 10];
  }
  return s;
}

void report(const char* name, double ms, size_t bytes) {
  printf("%s %.3f ms\n", name, ms);
  fprintf(stderr, "%s %.1f MiB/s\n", name, bytes / (1024.0 * 1024.0) / (ms / 1e3));
}

template <class F>
void facet_cases(const char* name_in, const char* name_out, const F& f, const std::string& text,
                 long iters) {
  static wchar_t* wide = new wchar_t[text_size + 16];
  static char* back = new char[4 * text_size + 64];
  size_t n = 0;
  const double in_ms = bench::best_ms(iters, [&] {
    std::mbstate_t st{};
    const char* next;
    wchar_t* to;
    if (f.in(st, text.data(), text.data() + text.size(), next, wide, wide + text_size + 16, to) !=
        std::codecvt_base::ok)
      abort();
    n = to - wide;
  });
  report(name_in, in_ms, text.size());
  const double out_ms = bench::best_ms(iters, [&] {
    std::mbstate_t st{};
    const wchar_t* next;
    char* to;
    if (f.out(st, wide, wide + n, next, back, back + 4 * text_size + 64, to) !=
            std::codecvt_base::ok ||
        size_t(to - back) != text.size())
      abort();
  });
  report(name_out, out_ms, text.size());
}

template <class F>
struct Owned : F {
  template <class... A>
  explicit Owned(A... a) : F(a...) {}
  ~Owned() {}
};

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 5;
  const std::string text = make_text();

  const std::locale utf8("C.UTF-8");
  typedef std::codecvt<wchar_t, char, std::mbstate_t> wide_cvt;
  facet_cases("facet C.UTF-8 in", "facet C.UTF-8 out", std::use_facet<wide_cvt>(utf8), text, iters);
  const Owned<std::codecvt_utf8<wchar_t> > u8;
  facet_cases("codecvt_utf8 in", "codecvt_utf8 out", u8, text, iters);

  std::wstring_convert<std::codecvt_utf8<wchar_t> > conv;
  std::wstring w;
  const double from_ms = bench::best_ms(iters, [&] { w = conv.from_bytes(text); });
  report("wstring_convert from_bytes", from_ms, text.size());
  const double to_ms = bench::best_ms(iters, [&] {
    if (conv.to_bytes(w).size() != text.size()) abort();
  });
  report("wstring_convert to_bytes", to_ms, text.size());

  // The C library alone, for scale.
  setlocale(LC_ALL, "C.UTF-8");
  static wchar_t* wide = new wchar_t[text_size + 16];
  static char* back = new char[4 * text_size + 64];
  size_t n = 0;
  const double mbs_ms = bench::best_ms(iters, [&] {
    const char* p = text.c_str();
    std::mbstate_t st{};
    n = mbsrtowcs(wide, &p, text_size + 16, &st);
  });
  report("mbsrtowcs", mbs_ms, text.size());
  const double wcs_ms = bench::best_ms(iters, [&] {
    const wchar_t* p = wide;
    std::mbstate_t st{};
    if (wcsrtombs(back, &p, 4 * text_size + 64, &st) != text.size()) abort();
  });
  report("wcsrtombs", wcs_ms, text.size());
  (void)n;
  return 0;
}
