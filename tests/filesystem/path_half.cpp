// Paths and filesystem_error, written once and built under each string ABI.
#include "abi_half.h"

#include <errno.h>
#include <filesystem>
#include <istream>
#include <iterator>
#include <locale>
#include <ostream>
#include <new>
#include <string.h>
#include <string>
#include <string_view>

#include "alloc_log.h"
#include "check.h"
#include "path.h"
#include "stream_fixtures.h"

namespace ABI_HALF {
namespace {

using std::filesystem::path;
typedef std::string_view sv;

// A component is a path followed by its offset in the parent's string; a
// single-component path iterates over itself.
size_t offset_of(const path& p, const path& elem) {
  // The only element of a single-component path is the path itself, which carries no trailing
  // offset, so the answer is 0 without looking at memory.
  if (&elem == &p) return 0;
  size_t off;
  // The bytes are copied out because the component type is internal to the library. This relies on
  // the offset sitting directly after the path part of the component.
  memcpy(&off, reinterpret_cast<const char*>(&elem) + sizeof(path), sizeof off);
  return off;
}

// "text@offset|text@offset...", with "=" in front for a single-component path.
std::string shape(const path& p) {
  std::string r;
  // Matching addresses show that iteration yields the path itself and not a stored list. An empty
  // path has nothing to dereference, so begin and end are compared first and the result stays "".
  if (p.begin() != p.end() && &*p.begin() == &p) r = "=";
  for (const path& e : p) {
    // A separator is due only once a component has been written; a lone "=" does not count as one.
    // A nameless component still leaves its mark, so "foo/" gives "foo@0|@4".
    if (r.size() > 1 || (!r.empty() && r != "=")) r += '|';
    r += e.native();
    r += '@';
    r += std::to_string(offset_of(p, e));
  }
  return r;
}

// Builds n one-letter names: 3 with a root gives "/a/b/c". Names start at offsets 1, 3, 5 with a
// root and 0, 2, 4 without. The letters start again at 'a' after 26 names.
std::string many(int n, bool lead_root) {
  std::string s = lead_root ? "/" : "";
  for (int i = 0; i < n; ++i) {
    if (i) s += '/';
    s += char('a' + i % 26);
  }
  return s;
}

// What a fresh parse of the path's string gives.
bool consistent(const path& p) { return shape(p) == shape(path(p.native())); }

// Pins the component list a parse must produce, first on short strings with their exact offsets,
// then on paths long enough to refill the parser's buffer.
void parsing() {
  // Slashes alone stay one component with their full text, so "////" is "=////@0". Once a name
  // follows, the root is a single "/" at 0 and the name keeps its real position: "////a" puts a at
  // 4. A trailing slash adds an empty name at the end of the string.
  struct Row {
    const char* in;
    const char* want;
  } rows[] = {
      {"", ""},
      {"/", "=/@0"},
      {"////", "=////@0"},
      {"////a", "/@0|a@4"},
      {"foo", "=foo@0"},
      {"foo/", "foo@0|@4"},
      {"/foo//bar", "/@0|foo@1|bar@6"},
      {"a//b/", "a@0|b@3|@5"},
      {"//", "=//@0"},
      {".", "=.@0"},
      {"a/./../b", "a@0|.@2|..@4|b@7"},
  };
  for (const Row& r : rows) CHECK_STR(shape(path(r.in)).c_str(), r.want);

  const path empty;
  CHECK(empty.begin() == empty.end());
  // 200 names fill the parser's buffer more than three times over.
  for (int n : {63, 64, 65, 200}) {
    // The leading root is a component too, so 63 names make 64 components. The counts therefore
    // sit just below, at and above the buffer's limit.
    const std::string s = many(n, true);
    const path p(s);
    CHECK_EQ(std::distance(p.begin(), p.end()), n + 1);
    // The first name follows the root at offset 1, and each further name is one letter and one
    // slash later, hence the step of 2.
    size_t off = 1;
    bool ok = true;
    auto it = p.begin();
    for (++it; it != p.end(); ++it, off += 2)
      ok = ok && offset_of(p, *it) == off && it->native().size() == 1;
    CHECK_AT(ok, s.c_str());
    path::iterator back = p.end();
    // Stepping back n places from the end passes the names but not the root, so it must land on
    // the first name, "a". This exercises the iterator's decrement over the whole list.
    std::advance(back, -n);
    CHECK(back->native() == "a");
  }
}

// Every modifier, on every base, with every argument: the string is what
// the rules say and the components match a fresh parse of it.
void modifiers() {
  // The bases cover empty, root-only, trailing-slash, dot and dotted names, plus two long lists
  // that do not fit where a short one would.
  const std::string bases[] = {"",
                               "/",
                               "//",
                               "a",
                               "a/",
                               "/a/",
                               ".",
                               "..",
                               "a.b",
                               "/x/y.z",
                               many(64, false),
                               many(200, true)};
  const char* args[] = {"", "/", "b", "/b", "b/", "//", "c/d", ".e", "x.y"};
  for (const std::string& b : bases) {
    for (const char* a : args) {
      // The base is cut to 12 characters so that the 200-name path does not flood the failure
      // message.
      const std::string label = "'" + b.substr(0, 12) + "' with '" + a + "'";
      const path base(b), arg(a);

      path p = base;
      p /= arg;
      // A rooted argument replaces the base, and an empty base simply becomes the argument. A
      // slash goes in only when the base ends in a filename, even for an empty argument: "a" with
      // "" gives "a/", while "a/" with "b" gives "a/b".
      std::string want = arg.has_root_directory() || b.empty() ? std::string(a)
                         : base.has_filename()                 ? b + "/" + a
                                                               : b + a;
      CHECK_AT(p.native() == want && consistent(p), ("/= " + label).c_str());
      // The string form must reach the same components as the path form, not just the same text,
      // so the shapes are compared as well.
      path q = base;
      q /= std::string(a);
      CHECK_AT(q.native() == want && shape(q) == shape(p), ("append " + label).c_str());

      p = base;
      p += arg;
      CHECK_AT(p.native() == b + a && consistent(p), ("+= " + label).c_str());
      q = base;
      q += sv(a);
      CHECK_AT(q.native() == b + a && shape(q) == shape(p), ("concat " + label).c_str());

      // replace_filename is checked against its definition: remove_filename followed by an append.
      // q is tested between the two steps, so a wrong removal is reported separately.
      p = base;
      p.replace_filename(arg);
      q = base;
      q.remove_filename();
      CHECK_AT(consistent(q) && !q.has_filename(), ("remove_filename " + label).c_str());
      q /= arg;
      CHECK_AT(p.native() == q.native() && consistent(p), ("replace_filename " + label).c_str());

      p = base;
      p.replace_extension(arg);
      // The old extension is cut from the end, then a dot is added unless the argument is empty or
      // brings its own. Base "a.b" with ".e" gives "a.e"; base "a" with "/b" gives "a./b", which
      // has two components.
      want = b.substr(0, b.size() - base.extension().native().size()) +
             (*a && *a != '.' ? "." : "") + a;
      CHECK_AT(p.native() == want && consistent(p), ("replace_extension " + label).c_str());
    }
  }

  // The op letter selects the edit: '/' appends, '+' concatenates, '-' removes the filename and
  // ignores arg, 'x' replaces the extension. The wanted shapes pin offsets that an edit in place
  // must compute: "a" + "//" leaves an empty name at 3, and "x" + "b/" joins the names into "xb".
  struct Row {
    const char* base;
    const char* op;
    const char* arg;
    const char* want;
  } rows[] = {
      {"a", "/", "b", "a@0|b@2"},
      {"a/", "/", "b", "a@0|b@2"},
      {"a", "/", "/b", "/@0|b@1"},
      {"", "/", "b", "=b@0"},
      {"a", "/", "", "a@0|@2"},
      {"a/", "/", "", "a@0|@2"},
      {"a", "+", "b", "=ab@0"},
      {"a", "+", "/b", "a@0|b@2"},
      {"a", "+", "/", "a@0|@2"},
      {"x", "+", "b/", "xb@0|@3"},
      {"a/", "+", "b", "a@0|b@2"},
      {"a", "+", "//", "a@0|@3"},
      {"/", "+", "/", "=//@0"},
      {"a/b", "-", "", "a@0|@2"},
      {"/a", "-", "", "=/@0"},
      {"a.txt", "x", "md", "=a.md@0"},
      {"a.txt", "x", ".md", "=a.md@0"},
      {"a.txt", "x", "", "=a@0"},
      {"d/a.b.c", "x", "z", "d@0|a.b.z@2"},
  };
  for (const Row& r : rows) {
    path p(r.base);
    switch (r.op[0]) {
      case '/':
        p /= path(r.arg);
        break;
      case '+':
        p += path(r.arg);
        break;
      case '-':
        p.remove_filename();
        break;
      case 'x':
        p.replace_extension(path(r.arg));
        break;
    }
    CHECK_STR(shape(p).c_str(), r.want);
  }

  // A block with room is reused; a copy is exact.
  path big("a/b/c/d/e"), small("x/y/z");
  // The address of the first component identifies the list's block. Five components are replaced
  // by three, so the old block is large enough and must still be in use after the assignment.
  const path* first = &*big.begin();
  big = small;
  CHECK(&*big.begin() == first && shape(big) == shape(small));
  // A move must empty the source's component list along with its string; otherwise the source
  // would iterate over names it no longer has.
  path moved(std::move(big));
  CHECK(big.empty() && big.begin() == big.end() && shape(moved) == "x@0|y@2|z@4");
  big = std::move(moved);
  CHECK(moved.empty() && shape(big) == "x@0|y@2|z@4");
  big.clear();
  CHECK(big.empty() && big.begin() == big.end());
}

// What the queries read from the components (their types and offsets as
// well as their texts) agrees with a fresh parse of the path's string.
bool matches_fresh(const path& p) {
  const path f(p.native());
  // Stale component types can hide behind a correct shape, so the queries that depend on them are
  // compared too. compare runs in both directions and against the plain string, so p is read once
  // as each operand.
  return shape(p) == shape(f) && p.has_root_directory() == f.has_root_directory() &&
         p.has_filename() == f.has_filename() && p.has_relative_path() == f.has_relative_path() &&
         p.has_parent_path() == f.has_parent_path() &&
         p.filename().native() == f.filename().native() &&
         p.parent_path().native() == f.parent_path().native() &&
         p.relative_path().native() == f.relative_path().native() &&
         p.root_path().native() == f.root_path().native() &&
         p.stem().native() == f.stem().native() &&
         p.extension().native() == f.extension().native() && p.compare(f) == 0 &&
         f.compare(p) == 0 && p.compare(f.native()) == 0 && hash_value(p) == hash_value(f) &&
         p.lexically_normal().native() == f.lexically_normal().native();
}

// Runs of edits, each on the path the one before left: the list carries a
// grown block, an empty last name or a name past the small buffer into the
// next edit. After every step the string is what the rules give and the
// components match a fresh parse. Each step takes its argument through
// another entry point (a path, a string, a view, a pointer, a wide string,
// an iterator range or a character), so the forms that read a source in
// place and those that convert it are both covered.
void chained_edits() {
  // Names of 15 and 16 characters lie on either side of the small string buffer's capacity, and
  // 63, 64 and 65 names on either side of the parser's. The slash and dot bases start the runs
  // from roots, empty last names and dot names.
  const std::string bases[] = {"",
                               "/",
                               "//",
                               "///",
                               "a",
                               "a/",
                               "a//",
                               "/a",
                               "//a",
                               "///a/",
                               ".",
                               "..",
                               "./",
                               "a/.",
                               "/..",
                               "x.y",
                               "0123456789abcde",
                               "0123456789abcdef",
                               "d/0123456789abcde",
                               "a/b/c/d/e/f/g/h",
                               many(63, false),
                               many(64, true),
                               many(65, false)};
  // '/' appends, '+' concatenates.
  const char* const runs[] = {
      "/b /c /d /e /f /g /h /i /j",
      "+.bak +.gz /x +y",
      "/ /n +/ +m /",
      "+/ +/ /q +//",
      "/0123456789abcde +f +g /h",
      "/b/c +d/e/ /f",
      "//r /s +. /..",
      "+ / +z",
      "/// /t +/u",
      "+x +y +z",
      "+.0123456789abcdef /0123456789abcdef +/",
  };
  // The counter is not reset between runs or bases. The runs hold 45 steps in total, and 45 % 7 is
  // 3, so each base shifts the pairing of step and form by 3. Over any seven bases in a row, a
  // given step therefore meets all seven forms.
  int form = 0;
  for (const std::string& b : bases) {
    for (const char* run : runs) {
      path p(b);
      // cur is the expected string, kept by plain string operations alongside p, so an error in
      // one step is not copied into the expectation for the next.
      std::string cur = b;
      const std::string label = "'" + b.substr(0, 12) + "' with '" + run + "'";
      for (const char* op = run; *op;) {
        // The first character is the operation and the rest, up to a space, is the argument. "//r"
        // thus appends "/r", and a lone "/" or "+" has an empty argument.
        const char kind = *op++;
        const char* end = op;
        while (*end && *end != ' ') ++end;
        const std::string a(op, end);
        // A space is skipped, but at the terminator op stays put so that the loop condition sees
        // it and ends the run.
        op = *end ? end + 1 : end;
        // Widening character by character is enough because the arguments are all ASCII.
        const std::wstring wa(a.begin(), a.end());
        const int f = form++ % 7;
        if (kind == '/') {
          // The filename question is put to a fresh parse of the expected string, not to p, whose
          // components are what is being tested.
          const path before(cur);
          // These are the same append rules as in modifiers: a rooted argument or an empty base
          // means replacement, otherwise a slash is added only after a filename.
          if ((!a.empty() && a[0] == '/') || cur.empty())
            cur = a;
          else
            cur += (before.has_filename() ? "/" : "") + a;
          switch (f) {
            case 0:
              p /= path(a);
              break;
            case 1:
              p /= a;
              break;
            case 2:
              p /= sv(a);
              break;
            case 3:
              p /= a.c_str();
              break;
            case 4:
              p /= wa;
              break;
            case 5:
              p.append(a.begin(), a.end());
              break;
            default:
              p.append(wa.begin(), wa.end());
              break;
          }
        } else {
          cur += a;
          switch (f) {
            case 0:
              p += path(a);
              break;
            case 1:
              p += a;
              break;
            case 2:
              p += sv(a);
              break;
            case 3:
              p += a.c_str();
              break;
            case 4:
              p += wa;
              break;
            case 5:
              // Form 5 serves two overloads: an argument of one character goes through the
              // single-character operator, while longer and empty ones go through the iterator
              // range.
              if (a.size() == 1)
                p += a[0];
              else
                p.concat(a.begin(), a.end());
              break;
            default:
              p.concat(wa.begin(), wa.end());
              break;
          }
        }
        const std::string step = label + " at '" + kind + a + "'";
        CHECK_AT(p.native() == cur && matches_fresh(p), step.c_str());
      }
    }
  }
}

// An argument that is the path itself, its string or one of its components.
void aliasing() {
  // Each edit reads from storage it may be about to move or overwrite. The expected value comes
  // from separate copies, so no aliasing enters it. "a" and "//" are single components, where the
  // component handed in is the path object itself.
  const char* bases[] = {"a", "a/b", "/a/b/", "x.y/z.w", "//"};
  for (const char* b : bases) {
    const std::string s(b);
    path p(b);
    // "a/b" must become "a/b/a/b", while the rooted "/a/b/" replaces itself and stays as it is.
    p /= p;
    path want(b);
    want /= path(b);
    CHECK_AT(p.native() == want.native() && consistent(p), b);

    p = path(b);
    p += p;
    CHECK_AT(p.native() == s + s && consistent(p), b);

    p = path(b);
    // The view points into p's own string, so growing that string could leave the source dangling
    // unless the edit allows for it.
    p /= sv(p.native());
    CHECK_AT(p.native() == want.native() && consistent(p), b);

    p = path(b);
    // Dropping one character makes the source begin inside the string, not at its start. For "a"
    // this leaves an empty view.
    p += sv(p.native()).substr(1);
    CHECK_AT(p.native() == s + s.substr(1) && consistent(p), b);

    p = path(b);
    // The copy is taken before the edit because the reference passed on the next line leads into
    // the list being changed and cannot serve for the comparison afterwards.
    const path last = *std::prev(p.end());
    p /= *std::prev(p.end());
    want = path(b);
    want /= last;
    CHECK_AT(p.native() == want.native() && consistent(p), b);

    p = path(b);
    p += *std::prev(p.end());
    CHECK_AT(p.native() == s + last.native() && consistent(p), b);

    // A component's text as a view: the list grows while it is read.
    p = path(b);
    p /= sv(p.begin()->native());
    want = path(b);
    want /= path(*path(b).begin());
    CHECK_AT(p.native() == want.native() && consistent(p), b);

    p = path(b);
    // The edit removes the filename before it appends, and for a single-component path the
    // argument is the very text being removed. The expected value uses an independent copy of the
    // first component.
    p.replace_filename(*p.begin());
    want = path(b);
    want.replace_filename(path(*path(b).begin()));
    CHECK_AT(p.native() == want.native() && consistent(p), b);

    p = path(b);
    // Only the agreement between string and components is checked here; the resulting text is not
    // compared.
    p.replace_extension(*std::prev(p.end()));
    CHECK_AT(consistent(p), b);

    p = path(b);
    // The source belongs to the list that the assignment replaces, so its text has to survive
    // until it has been taken over.
    p = *std::prev(p.end());
    CHECK_AT(p.native() == last.native() && consistent(p), b);
  }
}

// A failed allocation at any point leaves the path as it was.
void faults() {
  // The lambdas capture nothing, so they convert to plain function pointers and fit in one table.
  // Arguments are built inside them, so the allocations for an argument are part of the sweep too.
  typedef void (*Edit)(path&);
  static const Edit edits[] = {
      [](path& p) { p /= path("c/d/e"); },
      [](path& p) { p /= std::string("name-long-enough-for-the-heap/and/more"); },
      [](path& p) { p += path("x/y"); },
      [](path& p) { p += sv("tail-long-enough-for-the-heap-of-any-string/z/"); },
      [](path& p) { p.replace_filename(path("n")); },
      [](path& p) { p.replace_extension(path(".ext")); },
      [](path& p) { p = path("q/r/s/t/u/v/w"); },
      [](path& p) { p = path(p.lexically_normal()); },
      [](path& p) { p /= p; },
      // One name, joined to the last component or added after it.
      [](path& p) { p += sv(".suffix-long-enough-for-the-heap"); },
      [](path& p) { p /= sv("single-name-long-enough-for-the-heap"); },
      [](path& p) { p += sv("/n"); },
  };
  const std::string bases[] = {"a", "//", "a/b/", "/first-component-long-enough-for-the-heap/x.y",
                               many(200, true)};
  int injected = 0;
  for (const std::string& b : bases) {
    for (Edit edit : edits) {
      // Each round repeats the edit on a new path and makes a later allocation fail. There is no
      // fixed limit: the sweep ends once the edit completes because n has passed its last
      // allocation.
      for (int n = 1;; ++n) {
        // The path and its description are built before the failure is armed, so that the count
        // starts with the edit's own allocations.
        path p(b);
        const std::string before = shape(p);
        bool failed = false;
        alloc_log::fail_at(n);
        try {
          edit(p);
        } catch (const std::bad_alloc&) {
          failed = true;
        }
        // Injection is switched off before the checks, since shape and the labels allocate strings
        // themselves.
        alloc_log::fail_at(0);
        if (!failed) {
          CHECK_AT(consistent(p), b.substr(0, 12).c_str());
          break;
        }
        ++injected;
        // The string alone is not enough: an edit could restore the text and leave a changed
        // component list. The first mismatch ends this sweep, so one fault is not reported for
        // every later n.
        if (p.native() != b || shape(p) != before) {
          CHECK_AT(false, (b.substr(0, 12) + " failing allocation " + std::to_string(n)).c_str());
          break;
        }
      }
    }
  }
  CHECK(injected > 20);  // the sweeps did fail allocations on their way
}

// Reduces a comparison result to -1, 0 or 1, for places where only the direction has to agree.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

void comparison() {
  // These rows pin exact values, where the standard promises only a sign. "a/b" against "a/b/c"
  // matches twice and is decided at the third component, giving -3, while a single name against a
  // list gives -1. Repeated slashes do not count: "a//b" equals "a/b".
  struct Row {
    const char* a;
    const char* b;
    int want;
  } exact[] = {
      {"a", "a/b", -1},    {"a/b", "a", 1},    {"a/b", "a/b/c", -3},
      {"a/b/c", "a/b", 3}, {"/", "/a", -1},    {"/a", "a", 1},
      {"a//b", "a//b", 0}, {"a//b", "a/b", 0}, {"", "", 0},
  };
  for (const Row& r : exact)
    CHECK_AT(path(r.a).compare(path(r.b)) == r.want, (std::string(r.a) + " vs " + r.b).c_str());
  CHECK(path("a/b").compare(path("a/c")) < 0);

  // All 18 paths are compared with one another, themselves included, which makes 324 pairs. No
  // expected values are needed, because the checks are relations that must hold for any pair.
  const char* all[] = {"",     "/", "//",  "a",  "a/",  "/a", "/a/", "a/b",  "a//b",
                       "a/b/", "b", "a/c", "ab", "a.b", ".",  "..",  "/a/b", "a/b/c"};
  for (const char* x : all) {
    for (const char* y : all) {
      const path px(x), py(y);
      const int c = px.compare(py);
      const std::string label = std::string(x) + " vs " + y;
      // Swapping the operands must reverse the sign, and equal paths must give 0 both ways.
      // Magnitudes are left out because they are not part of the rule.
      CHECK_AT(sign(c) == -sign(py.compare(px)), label.c_str());
      CHECK_AT(sign(px.compare(sv(y))) == sign(c) && sign(px.compare(y)) == sign(c), label.c_str());
      CHECK_AT((c == 0) == (px == py) && (c < 0) == (px < py), label.c_str());
      // Equal paths may have different strings, such as "a//b" and "a/b", so a hash taken over the
      // raw text would fail here.
      if (c == 0)
        CHECK_AT(hash_value(px) == hash_value(py) && std::hash<path>()(px) == hash_value(px),
                 label.c_str());
    }
  }
  CHECK_EQ(hash_value(path()), 0u);
  // The trailing slash adds an empty last name, which makes the two paths unequal; the hash is
  // expected to reflect that extra component.
  CHECK(hash_value(path("a")) != hash_value(path("a/")));
}

void decomposition() {
  // The rows cover the splits that are easy to get wrong. "//a" has the root path "/" although its
  // string has two slashes, "a/b/" has an empty filename and the parent "a/b", a leading dot
  // starts no extension, and "a." has the extension ".".
  struct Row {
    const char* p;
    const char* root_path;
    const char* relative;
    const char* parent;
    const char* filename;
    const char* stem;
    const char* ext;
  } rows[] = {
      {"", "", "", "", "", "", ""},
      {"/", "/", "", "/", "", "", ""},
      {"//a", "/", "a", "/", "a", "a", ""},
      {"foo", "", "foo", "", "foo", "foo", ""},
      {"a/b/c", "", "a/b/c", "a/b", "c", "c", ""},
      {"/a", "/", "a", "/", "a", "a", ""},
      {"a/b/", "", "a/b/", "a/b", "", "", ""},
      {"/x/f.tar.gz", "/", "x/f.tar.gz", "/x", "f.tar.gz", "f.tar", ".gz"},
      {".profile", "", ".profile", "", ".profile", ".profile", ""},
      {"..", "", "..", "", "..", "..", ""},
      {".a", "", ".a", "", ".a", ".a", ""},
      {"a.", "", "a.", "", "a.", "a", "."},
  };
  for (const Row& r : rows) {
    const path p(r.p);
    CHECK_AT(p.root_path().native() == r.root_path && p.relative_path().native() == r.relative &&
                 p.parent_path().native() == r.parent && p.filename().native() == r.filename &&
                 p.stem().native() == r.stem && p.extension().native() == r.ext,
             r.p);
    // Each has_ query must agree with whether its counterpart returns an empty path. POSIX paths
    // have no root name here, not even "//a", so being absolute depends on the leading slash
    // alone.
    CHECK_AT(p.has_root_path() == !p.root_path().empty() &&
                 p.has_relative_path() == !p.relative_path().empty() &&
                 p.has_parent_path() == !p.parent_path().empty() &&
                 p.has_filename() == !p.filename().empty() && p.has_stem() == !p.stem().empty() &&
                 p.has_extension() == !p.extension().empty() && !p.has_root_name() &&
                 p.root_name().empty() && p.is_absolute() == (r.p[0] == '/'),
             r.p);
    // A path returned by a query must have a component list that fits its own string, with no
    // offsets left over from the path it was taken from.
    CHECK_AT(consistent(p.root_directory()) && consistent(p.parent_path()) &&
                 consistent(p.relative_path()),
             r.p);
  }
}

void lexical() {
  // A removed last name leaves a trailing slash ("a/b/.." gives "a/"), but not after a remaining
  // dot-dot ("../a/.." gives ".."). Dot-dot directly after the root disappears, and a non-empty
  // path that cancels out entirely becomes ".".
  struct Row {
    const char* in;
    const char* want;
  } normal[] = {
      {"", ""},
      {"a/./b/../c", "a/c"},
      {"/../a", "/a"},
      {"a/..", "."},
      {"../..", "../.."},
      {"a/b/../../..", ".."},
      {"a/.", "a/"},
      {"/..", "/"},
      {"a/b/..", "a/"},
      {"//a//b/", "/a/b/"},
      {"x/a/../", "x/"},
      {"/a/../", "/"},
      {"../a/..", ".."},
      {"./", "."},
      {"a/../../b", "../b"},
      {"///", "/"},
      {"/./", "/"},
      {"./a", "a"},
      {"a/./", "a/"},
      {"../.", ".."},
      {"/a/b/../../../c/", "/c/"},
      {"a_name_past_the_small_buffer/b/..", "a_name_past_the_small_buffer/"},
      {"x/a_name_past_the_small_buffer/../y", "x/y"},
  };
  for (const Row& r : normal) {
    const path n = path(r.in).lexically_normal();
    CHECK_AT(n.native() == r.want && consistent(n), r.in);
  }
  // From "/a/b/c" to "/a/d" the common part is "/a"; the base's b and c each cost one "..", and
  // then d follows: "../../d". In "a/b/.." the b and the dot-dot cancel, so the answer from "a" is
  // ".". A rooted and an unrooted path have no relative form, so rel is empty and prox falls back
  // to the path itself.
  struct Rel {
    const char* p;
    const char* base;
    const char* rel;
    const char* prox;
  } rel[] = {
      {"/a/d", "/a/b/c", "../../d", "../../d"},
      {"a", "/a", "", "a"},
      {"a/b", "a/b", ".", "."},
      {"a/b/c", "a", "b/c", "b/c"},
      {"a", "a/b/..", ".", "."},
      {"a", "../b", "a", "a"},
      {"/a/b/", "/a", "b/", "b/"},
      {"a", "/b", "", "a"},
  };
  for (const Rel& r : rel) {
    const std::string label = std::string(r.p) + " from " + r.base;
    CHECK_AT(path(r.p).lexically_relative(path(r.base)).native() == r.rel, label.c_str());
    CHECK_AT(path(r.p).lexically_proximate(path(r.base)).native() == r.prox, label.c_str());
  }
}

void errors() {
  using std::filesystem::filesystem_error;
  const std::error_code ec = std::make_error_code(std::errc::no_such_file_or_directory);
  // The part of the message shared by all constructors, taken from the error code itself so that
  // the test does not depend on the wording of the system's message.
  const std::string base = "op: " + ec.message();
  filesystem_error none("op", ec);
  CHECK(std::string(none.what()) == "filesystem error: " + base && none.path1().empty() &&
        none.path2().empty());
  filesystem_error one("op", path("x"), ec);
  CHECK(std::string(one.what()) == "filesystem error: " + base + " [x]" &&
        one.path1().native() == "x");
  filesystem_error two("op", path("a"), path("b/c"), ec);
  CHECK(std::string(two.what()) == "filesystem error: " + base + " [a] [b/c]" &&
        two.path2().native() == "b/c");
  // An empty path that was passed in is still shown as "[]", unlike the constructor without paths,
  // which adds no brackets at all.
  filesystem_error blank("op", path(), ec);
  CHECK(std::string(blank.what()) == "filesystem error: " + base + " []");
  CHECK(two.code() == ec);

  // Copies share the paths; the last one frees them.
  alloc_log::start();
  {
    // Identical addresses show that the copy refers to the same stored paths. It is destroyed
    // before the log stops, and no allocation may be counted during its whole life.
    filesystem_error copy(two);
    CHECK(&copy.path1() == &two.path1() && strcmp(copy.what(), two.what()) == 0);
  }
  alloc_log::stop();
  CHECK_EQ(alloc_log::news(), 0);

  bool caught = false;
  try {
    // The exception is caught through its base class and cast back, which checks that the derived
    // type can still be recognised after a throw.
    throw filesystem_error("thrown", path("p"), ec);
  } catch (const std::system_error& e) {
    caught = dynamic_cast<const filesystem_error*>(&e) != nullptr && e.code() == ec;
  }
  CHECK(caught);
}

void conversions() {
  // The text mixes characters that need two UTF-8 bytes with one that needs a surrogate pair in
  // UTF-16 and four bytes in UTF-8, so the conversions cannot pass by copying units one for one.
  const path p(u"d\u00e9j\u00e0/\U0001F600");
  CHECK(p.native() == "d\xc3\xa9j\xc3\xa0/\xf0\x9f\x98\x80");
  CHECK(p.u16string() == u"d\u00e9j\u00e0/\U0001F600" &&
        p.u32string() == U"d\u00e9j\u00e0/\U0001F600" &&
        p.wstring() == L"d\u00e9j\u00e0/\U0001F600");
  CHECK(path(U"x/y").native() == "x/y" && path(L"\u00e9").native() == "\xc3\xa9");
  // A high surrogate with nothing to pair with; the final 0 ends the string for the constructor
  // that takes a pointer.
  const char16_t lone[] = {u'a', char16_t(0xD800), 0};
  const char* bad_utf8[] = {"\xff", "\xc3", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
  int thrown = 0;
  try {
    path bad(lone);
  } catch (const std::filesystem::filesystem_error& e) {
    thrown += e.code() == std::errc::illegal_byte_sequence && e.code().value() == EILSEQ;
  }
  for (const char* s : bad_utf8) {
    // A narrow string is stored as given, so building the path succeeds and the error appears only
    // when the text is converted to another encoding.
    try {
      (void)path(s).u32string();
    } catch (const std::filesystem::filesystem_error& e) {
      thrown += e.code().value() == EILSEQ;
    }
  }
  // One failure from the lone surrogate and one from each of the five malformed strings.
  CHECK_EQ(thrown, 6);
}

// Decodes each byte as the code point of that value, 0xC0 x as 0x100 + x,
// and refuses 0xFE; counts its calls.
struct Bytes_cvt : std::codecvt<wchar_t, char, std::mbstate_t> {
  // The counter belongs to the caller and must outlive every locale that holds this facet.
  int* calls;
  // A reference count of 0 hands ownership to the locale, which deletes the facet when its last
  // user is gone.
  explicit Bytes_cvt(int* c) : std::codecvt<wchar_t, char, std::mbstate_t>(size_t(0)), calls(c) {}

 protected:
  result do_in(std::mbstate_t&, const char* from, const char* end, const char*& from_next,
               wchar_t* to, wchar_t* to_end, wchar_t*& to_next) const override {
    ++*calls;
    result r = ok;
    while (from != end && to != to_end) {
      const unsigned char c = static_cast<unsigned char>(*from);
      // Stopping without advancing leaves from at the refused byte, so the position reported to
      // the caller is that of the fault.
      if (c == 0xFE) {
        r = error;
        break;
      }
      if (c == 0xC0) {
        // A lead byte at the end of the input is reported as partial and not consumed, so the
        // caller can tell a cut sequence from a refused byte.
        if (end - from < 2) {
          r = partial;
          break;
        }
        *to++ = wchar_t(0x100 + static_cast<unsigned char>(from[1]));
        // Both bytes have been used for one character: 0xC0 0x41 gives 0x100 + 0x41 = 0x141.
        from += 2;
        continue;
      }
      *to++ = wchar_t(c);
      ++from;
    }
    // The positions are set on every way out of the loop, errors included, because the caller
    // works out its progress from them.
    from_next = from;
    to_next = to;
    return r;
  }
  // One wide character may take up to two bytes, as the 0xC0 form does.
  int do_max_length() const noexcept override { return 2; }
  // Zero says that the number of bytes per character varies, so callers cannot compute lengths by
  // multiplying.
  int do_encoding() const noexcept override { return 0; }
  // Answering true would let a caller copy the bytes without ever calling do_in.
  bool do_always_noconv() const noexcept override { return false; }
};

void locale_conversion() {
  int calls = 0;
  // Bytes_cvt declares no id of its own, so it takes the place of the standard wide codecvt in a
  // copy of the classic locale. The locale now owns it.
  const std::locale loc(std::locale::classic(), new Bytes_cvt(&calls));
  // An empty source gives an empty path without consulting the facet.
  CHECK(path(std::string(), loc).empty() && calls == 0);
  const path p(std::string("dir/file.txt"), loc);
  // A count of 1 shows that the facet really was used and that a single call converted the whole
  // string.
  CHECK(p.native() == "dir/file.txt" && shape(p) == "dir@0|file.txt@4" && calls == 1);
  CHECK(path("a/b", loc).native() == "a/b");
  const char* r = "r/s";
  CHECK(path(r, r + 3, loc).native() == "r/s");
  // A cut sequence, a refused byte, and a character the classic encoding
  // cannot write.
  const char* bad[] = {"ab\xc0", "a\xfe", "x\xc0\x41"};
  int thrown = 0;
  // The first two strings fail while being decoded to wide characters. The third decodes to a
  // character above 0xFF and fails only when it is written back as narrow text, so both directions
  // must report the same kind of error.
  for (const char* s : bad) {
    try {
      path q(std::string(s), loc);
    } catch (const std::filesystem::filesystem_error& e) {
      thrown += e.code().value() == EILSEQ && e.code().category() == std::generic_category() &&
                strstr(e.what(), "Cannot convert character sequence") != nullptr;
    }
  }
  CHECK_EQ(thrown, 3);
}

// Paths go out quoted, escapes and all, and come back as they were, in
// either character type and under every area size.
template <class C>
void stream_round_trips() {
  using fixtures::widen_ascii;
  // Only the double quote and the backslash gain a backslash in front; spaces and slashes go out
  // unchanged inside the quotes.
  struct Row {
    const char* in;
    const char* out;
  } const rows[] = {
      {"", "\"\""},
      {"/usr/lib", "\"/usr/lib\""},
      {"a b/c d", "\"a b/c d\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash/", "\"back\\\\slash/\""},
      {"//x/\"/", "\"//x/\\\"/\""},
  };
  for (size_t area : fixtures::area_sizes) {
    for (const Row& r : rows) {
      // The same rows run in both ABI builds, for two character types and for each area size, so
      // the label has to name all three to identify a failure.
      const std::string label = std::string(ABI_HALF_NAME " ") +
                                (sizeof(C) == 1 ? "char" : "wchar_t") + " area " +
                                std::to_string(area) + ": " + r.in;
      fixtures::chunked_buf<C> out(std::basic_string<C>(), area);
      std::basic_ostream<C> os(&out);
      os << path(r.in);
      CHECK_AT(out.sink() == widen_ascii<C>(r.out), label.c_str());
      // Read back with another word behind it: the closing quote ends it.
      fixtures::chunked_buf<C> in(out.sink() + widen_ascii<C>(" next"), area);
      std::basic_istream<C> is(&in);
      // The path starts with other contents, so an extraction that does nothing cannot pass, not
      // even in the row that expects an empty path.
      path p("old/path");
      std::basic_string<C> rest;
      is >> p >> rest;
      // Reading "next" afterwards shows that the extraction consumed the text up to the closing
      // quote and no further. The shape check makes sure that no components of "old/path" remain.
      CHECK_AT(
          p.native() == r.in && shape(p) == shape(path(r.in)) && rest == widen_ascii<C>("next"),
          label.c_str());
    }
  }
}

// What is read when the text is not one whole quoted path: a plain word,
// or nothing, and then the path is left as it was.
template <class C>
void stream_reads() {
  typedef std::ios_base ios;
  // state is the stream's complete expected state. A word that runs to the end sets only eofbit,
  // while a missing closing quote also sets failbit. A quoted empty string is a successful read
  // and does clear the path, unlike empty input.
  struct Row {
    const char* what;
    const char* text;
    const char* want;
    ios::iostate state;
  } const rows[] = {
      {"plain word", "  plain/word rest", "plain/word", ios::goodbit},
      {"word at the end", "a/b", "a/b", ios::eofbit},
      {"quoted empty", "\"\" x", "", ios::goodbit},
      {"nothing", "", "old/path", ios::eofbit | ios::failbit},
      {"white space only", " \t\n ", "old/path", ios::eofbit | ios::failbit},
      {"unterminated quote", "\"a b", "old/path", ios::eofbit | ios::failbit},
      {"escape at the end", "\"a\\", "old/path", ios::eofbit | ios::failbit},
  };
  for (size_t area : fixtures::area_sizes) {
    for (const Row& r : rows) {
      const std::string label = std::string(ABI_HALF_NAME " ") +
                                (sizeof(C) == 1 ? "char" : "wchar_t") + " area " +
                                std::to_string(area) + ": " + r.what;
      fixtures::chunked_buf<C> in(fixtures::widen_ascii<C>(r.text), area);
      std::basic_istream<C> is(&in);
      path p("old/path");
      is >> p;
      // The state is compared for equality, so a bit set without reason fails the row just as a
      // missing one does.
      CHECK_AT(p.native() == r.want && consistent(p) && is.rdstate() == r.state, label.c_str());
    }
  }
}

void streams() {
  stream_round_trips<char>();
  stream_round_trips<wchar_t>();
  stream_reads<char>();
  stream_reads<wchar_t>();

  // Wide text is the path's characters converted; text that does not
  // convert throws and leaves the path alone.
  fixtures::chunked_buf<wchar_t> out(std::wstring(), 7);
  std::wostream os(&out);
  const path cafe("caf\xc3\xa9/\xe2\x82\xac");
  os << cafe;
  CHECK(out.sink() == L"\"caf\u00e9/\u20ac\"");
  fixtures::chunked_buf<wchar_t> in(out.sink(), 7);
  std::wistream is(&in);
  path p;
  is >> p;
  // Equality of paths compares components and would accept a different number of slashes, so the
  // strings are compared as well.
  CHECK(p == cafe && p.native() == cafe.native());

  // The surrogate is appended as a number because a literal cannot name a surrogate code point
  // with an escape.
  std::wstring lone = L"\"a";
  lone += wchar_t(0xD800);
  lone += L"\"";
  fixtures::chunked_buf<wchar_t> bad(lone, 7);
  std::wistream bs(&bad);
  path q("kept");
  bool thrown = false;
  try {
    // The quoted text is read without trouble and the failure comes from converting it, so it
    // arrives as a filesystem_error and not as a stream state. q must not be touched before that
    // conversion has succeeded.
    bs >> q;
  } catch (const std::filesystem::filesystem_error& e) {
    thrown = e.code().value() == EILSEQ;
  }
  CHECK(thrown && q.native() == "kept");
}

}  // namespace

// The groups pass nothing to one another. The allocation log is shared between faults and errors,
// and each turns its own use of it off before going on.
void run() {
  parsing();
  modifiers();
  chained_edits();
  aliasing();
  faults();
  comparison();
  decomposition();
  lexical();
  errors();
  conversions();
  locale_conversion();
  streams();
}

}  // namespace ABI_HALF
