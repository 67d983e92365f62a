// A program built in one language mode (C++11 to C++20) and one string ABI
// (_TESSEL_USE_CXX11_ABI, from the command line): it includes every public
// header with warnings as errors, then uses the string family that the ABI
// selects, the exception texts and the error codes through the library.
// The helpers that C++11 and C++14 reach by other paths than C++17 (the
// relaxed-constexpr ones, allocator_traits' dispatch) run here too.
#include "public_headers.h"

#include <errno.h>
#include <string.h>

#include "check.h"
#include "headers_alone.h"

namespace {

// Appends one char at a time, each converted to S's character type, so plain ASCII literals serve
// both narrow and wide strings. It stops at the terminating null: "" gives an empty S, and text
// must not be null.
template <class S>
S make(const char* text) {
  S s;
  for (; *text; ++text) s += typename S::value_type(*text);
  return s;
}

// Runs one script of edits and searches on S and compares with literals built by make. The family
// argument only labels a failure.
template <class S>
void strings(const char* family) {
  typedef typename S::value_type C;
  const S abc = make<S>("abc");
  S s = abc + make<S>("-def-abc");
  // The positions used below: "abc" at 0, '-' at 3, "def" at 4, '-' at 7, "abc" at 8. Index 11
  // equals size() and must read as the terminator.
  CHECK_AT(s == make<S>("abc-def-abc") && s.size() == 11 && s.c_str()[11] == C(), family);
  // Starting at 1 skips the match at 0, so the search lands on 8, the same place rfind reaches
  // from the end.
  CHECK_AT(s.find(abc) == 0 && s.find(abc, 1) == 8 && s.rfind(abc) == 8 && s.find(C('d')) == 4,
           family);
  // The order of the set does not matter: 'e' at 5 comes before 'f' at 6. From the end, index 10
  // is 'c', so the last other character is at 9.
  CHECK_AT(s.find_first_of(make<S>("fe")) == 5 && s.find_last_not_of(C('c')) == 9, family);
  CHECK_AT(s.find(make<S>("xyz")) == S::npos && s.rfind(C('z')) == S::npos, family);
  // A string that extends another compares greater, so s is above its own prefix abc; the ranged
  // form looks at the last three characters only.
  CHECK_AT(s.compare(abc) > 0 && abc.compare(s) < 0 && s.compare(8, 3, abc) == 0 && abc < s,
           family);

  S t(s);
  // Replacing "def" gives "abc-XY-abc", the insertion makes it "<<abc-XY-abc" with 12 characters,
  // and the erase below drops the last one. The check then confirms that s, from which t was
  // copied, is unchanged.
  t.replace(4, 3, make<S>("XY")).insert(0, 2, C('<'));
  t.erase(t.size() - 1);
  CHECK_AT(t == make<S>("<<abc-XY-ab") && s == make<S>("abc-def-abc"), family);
  CHECK_AT(s.substr(4, 3) == make<S>("def") && S(s.rbegin(), s.rbegin() + 3) == make<S>("cba"),
           family);

  typename S::const_iterator i = std::next(s.cbegin(), 4);
  CHECK_AT(*i == C('d') && *std::prev(i) == C('-') && std::distance(s.cbegin(), i) == 4, family);
  std::advance(i, -4);
  CHECK_AT(i == s.cbegin(), family);

  // The const-iterator forms of the editing members; a copy shares the
  // copy-on-write string's block and must not see the changes.
  S e(make<S>("abcdef"));
  const S before(e);
  // The returned iterator must point at the inserted character, in the storage e owns after the
  // edit.
  typename S::iterator it = e.insert(e.cbegin() + 1, C('X'));
  CHECK_AT(*it == C('X') && e == make<S>("aXbcdef") && before == make<S>("abcdef"), family);
  // Erasing returns the position after the removed character, here 'b', and brings e back to its
  // first text.
  it = e.erase(e.cbegin() + 1);
  CHECK_AT(*it == C('b') && e == before, family);
  // With a count, the iterator returned is that of the first inserted character, hence offset 2.
  it = e.insert(e.cbegin() + 2, 2, C('-'));
  CHECK_AT(it - e.begin() == 2 && e == make<S>("ab--cdef"), family);
  // "ab" becomes "AB" at equal length, then the final 'f' grows to "FF", so both an equal and a
  // lengthening replacement run.
  e.replace(e.cbegin(), e.cbegin() + 2, make<S>("AB")).replace(e.cend() - 1, e.cend(), 2, C('F'));
  CHECK_AT(e == make<S>("AB--cdeFF"), family);
  // The half-open range [2, 4) covers just the two dashes, which leaves 'c' at the returned
  // position.
  it = e.erase(e.cbegin() + 2, e.cbegin() + 4);
  CHECK_AT(*it == C('c') && e == make<S>("ABcdeFF"), family);
  // The text grows to "ABcdeFF!?", then to "<>ABcdeFF!?" with tail in front. The last replace
  // keeps only the outer '<' and '?' and puts "<>" between them, giving "<<>?".
  it = e.insert(e.cend(), {C('!'), C('?')});
  const C tail[] = {C('<'), C('>')};
  e.insert(e.cbegin(), tail, tail + 2);
  e.replace(e.cbegin() + 1, e.cend() - 1, tail, 2);
  CHECK_AT(e == make<S>("<<>?") && before == make<S>("abcdef"), family);

  // Swapping hands the 11 characters back to t, so the size check holds whatever the move left in
  // t.
  S u(std::move(t));
  u.swap(t);
  CHECK_AT(t.size() == 11 && std::hash<S>()(abc) == std::hash<S>()(make<S>("abc")), family);

  // Index 7 is past the size of 3, so at must throw; the failing check after it runs only if the
  // call returns.
  try {
    abc.at(7);
    CHECK_AT(false, family);
  } catch (const std::out_of_range& e) {
    CHECK_STR(e.what(), "basic_string::at: __n (which is 7) >= this->size() (which is 3)");
  }
}

void exceptions() {
  try {
    throw std::runtime_error("disk on fire");
  } catch (const std::exception& e) {
    CHECK_STR(e.what(), "disk on fire");
  }
  const std::string text("bad input");
  const std::logic_error le(text);
  // The copy may share its text with le, so assigning to the copy must leave le's message alone.
  std::logic_error copy(le);
  copy = std::logic_error("replaced");
  CHECK_STR(le.what(), "bad input");
  CHECK_STR(copy.what(), "replaced");
  CHECK_STR(std::out_of_range(text + "!").what(), "bad input!");
  CHECK_STR(std::exception().what(), "std::exception");
  CHECK_STR(std::bad_alloc().what(), "std::bad_alloc");
}

void error_codes() {
  // A default code is value 0 in the system category, not the generic one, and converts to false.
  const std::error_code none;
  CHECK(!none && none.value() == 0 && none.category() == std::system_category());

  const std::error_code ec = std::make_error_code(std::errc::invalid_argument);
  CHECK(ec && ec.value() == EINVAL && ec.category() == std::generic_category());
  CHECK_STR(ec.category().name(), "generic");
  CHECK(ec.message() == strerror(EINVAL));
  // An errc is turned into an error condition here, so the comparison goes through the categories
  // and not through plain integers.
  CHECK(ec == std::errc::invalid_argument && ec != std::errc::permission_denied);

  try {
    // The message is built as the given text, then ": ", then the code's own message.
    throw std::system_error(ec, "open");
  } catch (const std::runtime_error& e) {
    const std::string want = std::string("open: ") + strerror(EINVAL);
    CHECK_STR(e.what(), want.c_str());
    CHECK(static_cast<const std::system_error&>(e).code() == ec);
  }
}

// An allocator with every optional member, counting its calls, and a
// fancy pointer for to_address.
struct Counts {
  int construct, destroy, soccc;
};
// language_paths expects exactly one call of each kind, so it can run only once per process unless
// these are reset.
Counts counts = {0, 0, 0};

template <class T>
struct Full {
  typedef T value_type;
  Full() {}
  template <class U>
  Full(const Full<U>&) {}
  template <class U>
  struct rebind {
    typedef Full<U> other;
  };
  template <class U>
  void construct(U* p, int v) {
    // Adding one tells this member from the default construction: 4 arrives as 5 only if
    // allocator_traits called it.
    ++counts.construct;
    ::new (static_cast<void*>(p)) U(v + 1);
  }
  template <class U>
  void destroy(U*) {
    ++counts.destroy;
  }
  std::size_t max_size() const noexcept { return 7; }
  Full select_on_container_copy_construction() const {
    ++counts.soccc;
    return *this;
  }
};

// Has nothing but value_type, so allocator_traits must supply the rest. There is no allocate, so
// it can't be used to obtain memory.
template <class T>
struct Bare {
  typedef T value_type;
};

struct Fancy {
  int* p;
  int* operator->() const { return p; }
};

void language_paths() {
  CHECK(std::min({3, 1, 2}) == 1 && std::max({3, 1, 2}) == 3);

  typedef std::allocator_traits<Full<int>> FullTraits;
  typedef std::allocator_traits<Bare<int>> BareTraits;
  int n = 0;
  Full<int> full;
  FullTraits::construct(full, &n, 4);
  FullTraits::destroy(full, &n);
  FullTraits::select_on_container_copy_construction(full);
  CHECK(n == 5 && counts.construct == 1 && counts.destroy == 1 && counts.soccc == 1);
  CHECK(FullTraits::max_size(full) == 7);

  Bare<int> bare;
  // The default constructs in place with the value unchanged, so n is 9, and destroying an int
  // leaves it readable below.
  BareTraits::construct(bare, &n, 9);
  BareTraits::destroy(bare, &n);
  BareTraits::select_on_container_copy_construction(bare);
  CHECK(n == 9 && BareTraits::max_size(bare) == std::size_t(-1) / sizeof(int));

  const Fancy f = {&n};
  // Fancy has no pointer_traits specialization, so the address comes from its operator->.
  CHECK(std::to_address(f) == &n);
}

// A pointer class for allocator_traits' defaults: everything it does not
// say comes from pointer_traits' rebind of it.
template <class T>
struct Ptr {
  typedef T element_type;
  T* p;
};

// The functions are declared without bodies, which is enough while only the types are examined;
// calling one would fail to link.
template <class T>
struct FancyAlloc {
  typedef T value_type;
  typedef Ptr<T> pointer;
  Ptr<T> allocate(std::size_t);
  void deallocate(Ptr<T>, std::size_t);
};

// Its own size_type and difference_type must win over those derived from T*, which would be
// std::size_t and std::ptrdiff_t.
template <class T>
struct NarrowAlloc {
  typedef T value_type;
  typedef unsigned size_type;
  typedef int difference_type;
  T* allocate(size_type);
  void deallocate(T*, size_type);
};

struct alignas(64) Wide {
  char c[64];
};

void declarations() {
  typedef std::allocator_traits<FancyAlloc<int>> T;
  static_assert(std::is_same<T::const_pointer, Ptr<const int>>::value,
                "const_pointer rebinds pointer");
  static_assert(std::is_same<T::void_pointer, Ptr<void>>::value, "void_pointer rebinds pointer");
  static_assert(std::is_same<T::const_void_pointer, Ptr<const void>>::value, "const_void_pointer");
  // Neither FancyAlloc nor Ptr names a size or difference type, so the default std::ptrdiff_t is
  // made unsigned.
  static_assert(std::is_same<T::size_type, std::size_t>::value,
                "size_type from the difference type");
  typedef std::allocator_traits<NarrowAlloc<int>> N;
  static_assert(
      std::is_same<N::size_type, unsigned>::value && std::is_same<N::difference_type, int>::value,
      "size and difference types from the allocator");
  static_assert(std::is_same<std::pointer_traits<Ptr<void>>::element_type, void>::value,
                "void element");
  static_assert(std::is_same<std::pointer_traits<void*>::rebind<int>, int*>::value,
                "void* rebinds");
  static_assert(
      std::is_same<std::pointer_traits<const void*>::difference_type, std::ptrdiff_t>::value,
      "const void* difference");

  // An over-aligned type gets memory aligned for it.
  std::allocator<Wide> wa;
  // Checking the first address is enough: sizeof(Wide) is 64, so the other two follow on the same
  // boundary. The memory stays raw, and deallocate needs the same count of 3.
  Wide* w = wa.allocate(3);
  CHECK(reinterpret_cast<std::uintptr_t>(w) % 64 == 0);
  wa.deallocate(w, 3);

  // Moving out of a range through move_iterator.
  std::string words[2] = {std::string(40, 'a'), std::string(40, 'b')};
  const std::string* const before = &words[0];
  std::move_iterator<std::string*> first = std::make_move_iterator(words), last(words + 2);
  static_assert(std::is_same<decltype(*first), std::string&&>::value, "rvalue references");
  CHECK(last - first == 2 && first < last && first + 2 == last && first[1] == words[1] &&
        first.base() == before);
  // The postfix step yields words[0] as an rvalue, so taken moves from it and the source ends up
  // empty, while first goes on to words[1].
  std::string taken(*first++);
  CHECK(taken.size() == 40 && words[0].empty() && first != last && (--first).base() == before);
  const char chars[] = "move";
  // The end is chars + 4, which leaves out the literal's terminating null.
  const std::string s(std::make_move_iterator(chars), std::make_move_iterator(chars + 4));
  CHECK(s == "move");

  // rethrow_exception found by argument-dependent lookup.
  std::exception_ptr p = std::make_exception_ptr(std::runtime_error("again"));
  try {
    rethrow_exception(p);
  } catch (const std::runtime_error& e) {
    CHECK_STR(e.what(), "again");
  }
}

}  // namespace

int main() {
  strings<std::string>("string");
  strings<std::wstring>("wstring");
  exceptions();
  error_codes();
  language_paths();
  declarations();
  string_header_alone();
  string_view_header_alone();
  ext_alloc_headers_alone();
  return check::report();
}
