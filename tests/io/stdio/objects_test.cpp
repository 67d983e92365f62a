// The standard stream objects as a program sees them, each scenario in a
// child process with its own pipes: output interleaved with C stdio in
// call order, input shared with getchar and ungetc, cerr tied to cout and
// unbuffered, the wide objects under UTF-8, a prompt that reaches a pipe
// before cin waits; and the same after sync_with_stdio(false), with
// output complete at exit and the switch made once. The parent never touches stdout, so each child
// starts with a stdout of no orientation yet.
#include <iostream>
#include <locale.h>
#include <stdio.h>
#include <string>

#include "check.h"
#include "child.h"

namespace {

// Fully buffered stdout, as on a pipe or file: only the streams' own
// flushes (and the tie) may move it out early.
void buffered_stdout() { setvbuf(stdout, nullptr, _IOFBF, BUFSIZ); }

void interleaved() {
  buffered_stdout();
  printf("1 ");
  std::cout << "2 ";
  puts("3");
  std::cout << 4 << '\n';
  fputs("5 ", stdout);
  std::cout << "6" << std::endl;
  putchar('7');
  std::cout.put('8').write("9\n", 2);
}

// stdout and stderr into one pipe: cerr flushes cout first (its tie) and
// goes out at once; clog shares cerr's buffer but is not tied.
void errors_merged() {
  buffered_stdout();
  std::cout << "a";
  std::cerr << "b";
  std::cout << "c\n";
  fputs("d", stderr);
  std::clog << "e";
  std::cout << "f\n";
}

void shared_input() {
  const int a = std::cin.get();
  const int b = getchar();
  std::cin.get();
  std::cin.unget();
  const int c = getchar();
  const int d = std::cin.peek();
  const int e = getchar();
  ungetc('z', stdin);
  const int f = std::cin.get();
  std::cin.get();
  std::cin.unget();
  const bool first_unget = std::cin.good();
  std::cin.unget();  // nothing remembered any more
  const bool second_unget = std::cin.bad();
  std::cin.clear();
  std::string rest;
  std::getline(std::cin, rest);
  printf("%c%c[%c]%c%c%c %d%d %s|", a, b, c, d, e, f, first_unget, second_unget, rest.c_str());
  std::cout << (getchar() == 'r') << std::endl;
}

void wide() {
  if (!setlocale(LC_ALL, "C.UTF-8")) return;
  std::wstring w;
  std::wcin >> w;
  std::wcout << L"h\u00e9llo " << 42 << L' ' << w << L' ' << w.size() << std::endl;
  std::wcerr << L"\u20ac" << 7;
  std::wclog << L"\u00e0";
}

void prompt() {
  buffered_stdout();
  std::cout << "name? ";
  std::string name;
  std::cin >> name;
  std::cout << "hi " << name << '\n';
}

void prompt_unsynced() {
  std::ios_base::sync_with_stdio(false);
  prompt();
}

// Buffered output reaches stdout at exit; the first call switches, no
// later one does; cerr and clog still share one buffer.
void unsynced_output() {
  std::streambuf* const synced = std::cout.rdbuf();
  const bool first = std::ios_base::sync_with_stdio(false);
  const bool second = std::ios_base::sync_with_stdio(false);
  const bool third = std::ios_base::sync_with_stdio(true);
  for (int i = 0; i < 5000; ++i) std::cout << i << '\n';
  std::cout << first << second << third << (std::cout.rdbuf() != synced)
            << (std::clog.rdbuf() == std::cerr.rdbuf())
            << (std::wclog.rdbuf() == std::wcerr.rdbuf())
            << (std::ios_base::sync_with_stdio() == false) << '\n';
}

const char* unsynced_expected() {
  static char text[32768];
  size_t n = 0;
  for (int i = 0; i < 5000; ++i) n += snprintf(text + n, sizeof text - n, "%d\n", i);
  snprintf(text + n, sizeof text - n, "1001111\n");
  return text;
}

// Unbuffered cerr and its tie still order the merged output; clog fills
// the shared buffer, which the last Init flushes after cout.
void unsynced_merged() {
  std::ios_base::sync_with_stdio(false);
  std::cout << "a";
  std::cerr << "b";
  std::cout << "c\n";
  std::clog << "d";
}

void unsynced_input() {
  std::ios_base::sync_with_stdio(false);
  int a = 0, b = 0, c = 0, d = 0;
  std::cin >> a >> b >> c >> d;
  std::cout << a + b + c << ' ' << std::cin.eof() << '\n';
}

// A stream at end of file is good again after the switch.
void eof_then_unsync() {
  int x = 0;
  std::cin >> x;
  const bool at_end = std::cin.eof();
  std::ios_base::sync_with_stdio(false);
  std::cout << x << ' ' << at_end << std::cin.good() << std::cout.good() << '\n';
}

struct scenario {
  const char* label;
  void (*fn)();
  bool merged;
  const char* input;
  const char* out;
  const char* err;
};

const scenario scenarios[] = {
    {"printf, puts and cout in call order", interleaved, false, "", "1 2 3\n4\n5 6\n789\n", ""},
    {"cerr flushes cout and is unbuffered", errors_merged, true, "", "abdec\nf\n", nullptr},
    {"cin and getchar share stdin", shared_input, false, "ab\ncd\nrest of line\n",
     "ab[\n]ccz 11 d|1\n", ""},
    {"wide objects under UTF-8", wide, false, "d\xc3\xa9j\xc3\xa0 vu\n",
     "h\xc3\xa9llo 42 d\xc3\xa9j\xc3\xa0 4\n",
     "\xe2\x82\xac"
     "7\xc3\xa0"},
};

void run(const scenario& s) {
  child::process p(s.fn, s.merged);
  p.write(s.input);
  CHECK_AT(p.finish() == 0, s.label);
  CHECK_STR(p.out.c_str(), s.out);
  if (s.err) CHECK_STR(p.err.c_str(), s.err);
}

void scenarios_in_children() {
  for (const scenario& s : scenarios) run(s);
  const scenario unsynced[] = {
      {"output complete at exit, the switch once", unsynced_output, false, "", unsynced_expected(),
       ""},
      {"cerr and clog after the switch", unsynced_merged, true, "", "abc\nd", nullptr},
      {"cin after the switch", unsynced_input, false, "1 2 3\n", "6 1\n", ""},
      {"a stream at end of file switched", eof_then_unsync, false, "7", "7 111\n", ""},
  };
  for (const scenario& s : unsynced) run(s);
}

// The prompt must reach the pipe before cin waits for the answer, which is
// written only once the prompt has arrived.
void prompt_before_input() {
  for (void (*fn)() : {prompt, prompt_unsynced}) {
    child::process p(fn);
    CHECK(p.wait_for("name? "));
    p.write("ann\n");
    CHECK(p.finish() == 0);
    CHECK_STR(p.out.c_str(), "name? hi ann\n");
  }
}

void state_after_start_up() {
  CHECK(std::cin.tie() == &std::cout && std::cerr.tie() == &std::cout);
  CHECK(std::cout.tie() == nullptr && std::clog.tie() == nullptr);
  CHECK(std::wcin.tie() == &std::wcout && std::wcerr.tie() == &std::wcout);
  CHECK(std::wcout.tie() == nullptr && std::wclog.tie() == nullptr);
  CHECK(std::clog.rdbuf() == std::cerr.rdbuf() && std::wclog.rdbuf() == std::wcerr.rdbuf());
  CHECK(std::cout.rdbuf() != std::cerr.rdbuf() && std::cin.rdbuf() != nullptr);
  CHECK((std::cerr.flags() & std::ios_base::unitbuf) &&
        (std::wcerr.flags() & std::ios_base::unitbuf));
  CHECK(std::cout.flags() == (std::ios_base::skipws | std::ios_base::dec));
  CHECK(std::clog.flags() == (std::ios_base::skipws | std::ios_base::dec));
  CHECK(std::cout.precision() == 6 && std::wcin.width() == 0 && std::cin.exceptions() == 0);
  CHECK(std::cout.good() && std::cin.good() && std::wcerr.good() && std::wclog.good());
  // The synchronised buffers keep no areas: every character reaches stdio.
  CHECK(std::cout.rdbuf()->in_avail() == 0);
}

}  // namespace

int main() {
  state_after_start_up();
  scenarios_in_children();
  prompt_before_input();
  return check::report();
}
