// A caller's iterator whose operator, is deleted, on either side: every
// library loop that steps two things at once must not reach it (it casts
// one side to void). The iterator goes through the algorithms, the
// containers' and strings' range members, the uninitialized algorithms,
// regex and its sub-matches, seed_seq, the piecewise distributions and the
// locale facets that take the caller's iterator type.
#include <algorithm>
#include <deque>
#include <forward_list>
#include <iterator>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "check.h"

namespace {

// Any iterator category over a pointer; both operator, forms deleted.
template <class T, class Category>
struct poisoned {
  // The tag is whatever the caller asks for, while the operators below exist for any tag. It is
  // therefore the tag that steers the library's overload choice, such as a single-pass or a
  // measure-first path over the same memory.
  typedef Category iterator_category;
  // const is stripped because algorithms declare local variables of value_type and assign to them;
  // poisoned<const char, bid> must still give plain char.
  typedef typename std::remove_const<T>::type value_type;
  typedef std::ptrdiff_t difference_type;
  typedef T* pointer;
  typedef T& reference;
  // Null by default, so two default-made iterators compare equal. Forward iterators must be
  // default-constructible, and library types such as an unmatched sub_match hold iterators made
  // this way.
  T* p = nullptr;

  poisoned() = default;
  // explicit, so a raw pointer does not turn into a poisoned by accident and callers go through
  // it<>().
  explicit poisoned(T* q) : p(q) {}
  T& operator*() const { return *p; }
  T* operator->() const { return p; }
  T& operator[](std::ptrdiff_t n) const { return p[n]; }
  poisoned& operator++() {
    ++p;
    return *this;
  }
  poisoned operator++(int) {
    poisoned t = *this;
    ++p;
    return t;
  }
  poisoned& operator--() {
    --p;
    return *this;
  }
  poisoned operator--(int) {
    poisoned t = *this;
    --p;
    return t;
  }
  poisoned& operator+=(std::ptrdiff_t n) {
    p += n;
    return *this;
  }
  poisoned& operator-=(std::ptrdiff_t n) {
    p -= n;
    return *this;
  }
  friend poisoned operator+(poisoned i, std::ptrdiff_t n) { return i += n; }
  friend poisoned operator+(std::ptrdiff_t n, poisoned i) { return i += n; }
  friend poisoned operator-(poisoned i, std::ptrdiff_t n) { return i -= n; }
  friend std::ptrdiff_t operator-(poisoned a, poisoned b) { return a.p - b.p; }
  friend bool operator==(poisoned a, poisoned b) { return a.p == b.p; }
  friend bool operator!=(poisoned a, poisoned b) { return a.p != b.p; }
  friend bool operator<(poisoned a, poisoned b) { return a.p < b.p; }
  friend bool operator>(poisoned a, poisoned b) { return a.p > b.p; }
  friend bool operator<=(poisoned a, poisoned b) { return a.p <= b.p; }
  friend bool operator>=(poisoned a, poisoned b) { return a.p >= b.p; }

  // This form is chosen when the iterator stands left of the comma, as in "++first, ++n". Casting
  // the other operand to void avoids it: a void expression cannot bind to U&&, so the built-in
  // comma is used.
  template <class U>
  void operator,(U&&) const = delete;
  // The mirror form, for an iterator right of the comma. With a poisoned on both sides both forms
  // are candidates, and the expression is rejected whichever way overload resolution goes.
  template <class U>
  friend void operator,(U&&, const poisoned&) = delete;
};

// Category comes first so that a call names it and leaves T to deduction: it<in>(a) on an int
// array gives poisoned<int, in>.
template <class Category, class T>
poisoned<T, Category> it(T* p) {
  return poisoned<T, Category>(p);
}
typedef std::input_iterator_tag in;
typedef std::forward_iterator_tag fwd;
typedef std::bidirectional_iterator_tag bid;
typedef std::random_access_iterator_tag ra;
typedef std::output_iterator_tag out;

// Category is the tag of the ranges read; destinations are at least forward, since b is written
// and read back many times. The steps share a and b, so a check may depend on what an earlier call
// left in b. Calls without a check still count, because instantiating them is what would hit a
// deleted comma.
template <class Category>
void algorithms() {
  int a[] = {3, 1, 4, 1, 5, 9, 2, 6};
  int b[8] = {};
  const int n = 8;
  std::copy(it<Category>(a), it<Category>(a + n), it<fwd>(b));
  CHECK(std::equal(it<Category>(a), it<Category>(a + n), it<Category>(b)));
  CHECK(std::equal(it<Category>(a), it<Category>(a + n), it<Category>(b), it<Category>(b + n)));
  std::copy_n(it<Category>(a), 3, it<fwd>(b));
  std::transform(it<Category>(a), it<Category>(a + n), it<Category>(b), it<fwd>(b),
                 std::plus<int>());
  // b held a copy of a, so the sum doubles it: 3 + 3 = 6 at the front and 6 + 6 = 12 at the back.
  CHECK(b[0] == 6 && b[7] == 12);
  std::transform(it<Category>(a), it<Category>(a + n), it<fwd>(b), [](int x) { return -x; });
  // a compared with itself has no mismatch, so the result is the end of the range.
  CHECK(std::mismatch(it<Category>(a), it<Category>(a + n), it<Category>(a)).first.p == a + n);
  // The four-iterator form also stops at the end of the second range, here after three equal
  // elements.
  CHECK(std::mismatch(it<Category>(a), it<Category>(a + n), it<Category>(a), it<Category>(a + 3))
            .first.p == a + 3);
  // b now holds the negated values, so the first pair, -3 against 3, decides the order.
  CHECK(std::lexicographical_compare(it<Category>(b), it<Category>(b + n), it<Category>(a),
                                     it<Category>(a + n)));
  std::fill_n(it<fwd>(b), 4, 7);
  std::generate_n(it<fwd>(b), 2, [] { return 8; });
  // Four sevens, then two eights over the first of them, leave 8 8 7 7.
  CHECK(b[0] == 8 && b[3] == 7);
  std::for_each_n(it<Category>(a), 2, [](int) {});
  std::iota(it<fwd>(b), it<fwd>(b + n), 0);
  // iota wrote 0 to 7, whose sum is 28.
  CHECK(std::accumulate(it<Category>(b), it<Category>(b + n), 0) == 28);
  // The first three elements multiplied by themselves: 0 + 1 + 4 = 5.
  CHECK(std::inner_product(it<Category>(b), it<Category>(b + 3), it<Category>(b), 0) == 5);
  std::partial_sum(it<Category>(a), it<Category>(a + n), it<fwd>(b));
  // Run in place, this undoes the partial sums: 3 4 8 9 ... turns back into 3 1 4 1 ..., which the
  // next line compares with a.
  std::adjacent_difference(it<Category>(b), it<Category>(b + n), it<fwd>(b));
  CHECK(std::equal(it<Category>(a), it<Category>(a + n), it<Category>(b)));
  std::inclusive_scan(it<Category>(a), it<Category>(a + n), it<fwd>(b));
  std::exclusive_scan(it<Category>(a), it<Category>(a + n), it<fwd>(b), 0);
  // 3 * 3 + 1 * 1 = 10.
  CHECK(std::transform_reduce(it<Category>(a), it<Category>(a + 2), it<Category>(a), 0) == 10);
  std::unique_copy(it<Category>(a), it<Category>(a + n), it<fwd>(b));
  std::remove_copy(it<Category>(a), it<Category>(a + n), it<fwd>(b), 1);
  std::replace_copy(it<Category>(a), it<Category>(a + n), it<fwd>(b), 1, 0);
  // Three even, five odd values.
  std::partition_copy(it<Category>(a), it<Category>(a + n), it<fwd>(b), it<fwd>(b + 3),
                      [](int x) { return x % 2 == 0; });
  // Both arrays are sorted, as the merge and set algorithms require. They share 1 and 4, so the
  // set operations meet equal as well as unequal heads. merge keeps duplicates and fills b
  // exactly: 1 1 2 3 4 4 6 7.
  int sorted1[] = {1, 2, 4, 6}, sorted2[] = {1, 3, 4, 7};
  std::merge(it<Category>(sorted1), it<Category>(sorted1 + 4), it<Category>(sorted2),
             it<Category>(sorted2 + 4), it<fwd>(b));
  CHECK(b[0] == 1 && b[7] == 7);
  std::set_union(it<Category>(sorted1), it<Category>(sorted1 + 4), it<Category>(sorted2),
                 it<Category>(sorted2 + 4), it<fwd>(b));
  std::set_intersection(it<Category>(sorted1), it<Category>(sorted1 + 4), it<Category>(sorted2),
                        it<Category>(sorted2 + 4), it<fwd>(b));
  std::set_difference(it<Category>(sorted1), it<Category>(sorted1 + 4), it<Category>(sorted2),
                      it<Category>(sorted2 + 4), it<fwd>(b));
  std::set_symmetric_difference(it<Category>(sorted1), it<Category>(sorted1 + 4),
                                it<Category>(sorted2), it<Category>(sorted2 + 4), it<fwd>(b));
  CHECK(std::includes(it<Category>(sorted1), it<Category>(sorted1 + 4), it<Category>(sorted1),
                      it<Category>(sorted1 + 2)));
  // The destination must be random access because it is kept as a heap while the source is read
  // once. It ends up with the three smallest values, 1 1 2.
  std::partial_sort_copy(it<Category>(a), it<Category>(a + n), it<ra>(b), it<ra>(b + 3));
  CHECK(b[0] == 1 && b[1] == 1 && b[2] == 2);
  int pool[8];
  // sample has two methods. A forward population is walked with its size known; a single-pass one
  // fills a reservoir and overwrites random slots, so its output must be random access. The fixed
  // fwd call and the Category call below reach both when Category is in. The picks are random, so
  // they are not checked.
  std::sample(it<fwd>(a), it<fwd>(a + n), it<ra>(pool), 3, std::minstd_rand());
  std::sample(it<Category>(a), it<Category>(a + n), it<ra>(pool), 3, std::minstd_rand());
}

// The algorithms that need at least forward iterators.
template <class Category>
void forward_algorithms() {
  int a[] = {3, 1, 4, 1, 5, 9, 2, 6};
  int b[8] = {};
  const int n = 8;
  // Swapping twice puts both arrays back, so the later checks can rely on a in its first order and
  // on b being zeros.
  std::swap_ranges(it<Category>(a), it<Category>(a + n), it<Category>(b));
  std::swap_ranges(it<Category>(a), it<Category>(a + n), it<Category>(b));
  CHECK(a[0] == 3 && b[0] == 0);
  CHECK(std::search_n(it<Category>(a), it<Category>(a + n), 1, 9).p == a + 5);
  CHECK(std::is_permutation(it<Category>(a), it<Category>(a + n), it<Category>(a)));
  // The pattern is 4 1, which first occurs at index 2.
  CHECK(std::search(it<Category>(a), it<Category>(a + n), it<Category>(a + 2), it<Category>(a + 4))
            .p == a + 2);
  // The pattern is the single value 1, found at indexes 1 and 3; find_end must give the later one.
  CHECK(
      std::find_end(it<Category>(a), it<Category>(a + n), it<Category>(a + 1), it<Category>(a + 2))
          .p == a + 3);
  const int original[] = {3, 1, 4, 1, 5, 9, 2, 6};
  // Rotating by 3 gives 1 5 9 2 6 3 1 4, and the rotated copy by 5 completes a full turn of 8, so
  // b equals the original order.
  std::rotate(it<Category>(a), it<Category>(a + 3), it<Category>(a + n));
  std::rotate_copy(it<Category>(a), it<Category>(a + 5), it<Category>(a + n), it<Category>(b));
  CHECK(std::equal(it<Category>(b), it<Category>(b + n), it<Category>(original)));
  // From here the results are not checked. unique and remove leave unspecified values behind their
  // new end, but the elements are still ints that may be read, so the whole range can be passed
  // on.
  std::unique(it<Category>(a), it<Category>(a + n));
  std::remove(it<Category>(a), it<Category>(a + n), 1);
  std::stable_partition(it<Category>(a), it<Category>(a + n), [](int x) { return x > 3; });
}

template <class Category>
void bidirectional_algorithms() {
  // Two sorted halves of four, the precondition of the inplace_merge below.
  int a[] = {1, 3, 5, 7, 2, 4, 6, 8};
  int b[8] = {};
  // The backward copy takes the end of its destination, not the start.
  std::copy_backward(it<Category>(a), it<Category>(a + 8), it<Category>(b + 8));
  std::move_backward(it<Category>(b), it<Category>(b + 8), it<Category>(b + 8));
  std::reverse(it<Category>(b), it<Category>(b + 8));
  std::reverse_copy(it<Category>(a), it<Category>(a + 8), it<Category>(b));
  // reverse_copy rewrote the whole of b from a, so the earlier steps on b do not affect this
  // check.
  CHECK(b[0] == 8 && b[7] == 1);
  std::inplace_merge(it<Category>(a), it<Category>(a + 4), it<Category>(a + 8));
  CHECK(std::is_sorted(it<Category>(a), it<Category>(a + 8)));
  // After the merge a is 1 to 8; the next permutation swaps just the last two, and true means it
  // did not wrap round. prev_permutation then reverts it.
  CHECK(std::next_permutation(it<Category>(a), it<Category>(a + 8)) && a[6] == 8 && a[7] == 7);
  std::prev_permutation(it<Category>(a), it<Category>(a + 8));
}

struct Counted {
  int v;
};
void uninitialized() {
  int src[] = {1, 2, 3, 4};
  std::allocator<Counted> alloc;
  // Raw storage for four one-int structs. The calls below view it through int pointers, so what
  // they construct are ints; these have trivial destructors, so one call may construct over the
  // results of another.
  Counted* raw = alloc.allocate(4);
  std::uninitialized_copy(it<in>(src), it<in>(src + 4), it<fwd>(reinterpret_cast<int*>(raw)));
  std::uninitialized_copy_n(it<in>(src), 4,
                            it<fwd>(raw == nullptr ? nullptr : reinterpret_cast<int*>(raw)));
  std::uninitialized_move(it<in>(src), it<in>(src + 4), it<fwd>(reinterpret_cast<int*>(raw)));
  std::uninitialized_move_n(it<in>(src), 4, it<fwd>(reinterpret_cast<int*>(raw)));
  std::uninitialized_fill_n(it<fwd>(reinterpret_cast<int*>(raw)), 4, 5);
  // Value-initialising an int gives 0, which replaces the fives of the fill before it.
  std::uninitialized_value_construct_n(it<fwd>(reinterpret_cast<int*>(raw)), 4);
  std::destroy_n(it<fwd>(reinterpret_cast<int*>(raw)), 4);
  CHECK(reinterpret_cast<int*>(raw)[3] == 0);
  alloc.deallocate(raw, 4);
}

// An input range can be read once, so a container must grow as it goes; a forward range can be
// measured first and placed in one step. The mix of in and fwd tags drives vector and deque
// through both ways.
void containers() {
  int a[] = {3, 1, 4, 1, 5};
  std::vector<int> v(it<in>(a), it<in>(a + 5));
  v.assign(it<in>(a), it<in>(a + 5));
  v.insert(v.begin() + 1, it<fwd>(a), it<fwd>(a + 5));
  v.insert(v.begin(), it<in>(a), it<in>(a + 2));
  v.assign(it<fwd>(a), it<fwd>(a + 3));
  CHECK(v.size() == 3 && v[2] == 4);
  std::deque<int> d(it<in>(a), it<in>(a + 5));
  d.assign(it<in>(a), it<in>(a + 2));
  // Two elements plus five inserted between them give seven.
  d.insert(d.begin() + 1, it<fwd>(a), it<fwd>(a + 5));
  CHECK(d.size() == 7);
  std::list<int> l(it<in>(a), it<in>(a + 5));
  l.assign(it<in>(a), it<in>(a + 2));
  l.insert(l.end(), it<in>(a), it<in>(a + 3));
  CHECK(l.size() == 5);
  std::forward_list<int> f(it<in>(a), it<in>(a + 5));
  f.assign(it<in>(a), it<in>(a + 2));
  // forward_list has no size(), hence the distance: two elements and three inserted.
  f.insert_after(f.begin(), it<in>(a), it<in>(a + 3));
  CHECK(std::distance(f.begin(), f.end()) == 5);
  std::set<int> s(it<in>(a), it<in>(a + 5));
  s.insert(it<in>(a), it<in>(a + 5));
  std::multiset<int> ms(it<in>(a), it<in>(a + 5));
  // The value 1 occurs twice in a: set keeps one of them and multiset both.
  CHECK(s.size() == 4 && ms.size() == 5);
  std::pair<const int, int> pairs[] = {{1, 2}, {3, 4}};
  std::map<int, int> m(it<in>(pairs), it<in>(pairs + 2));
  // Inserting keys that are already present changes nothing, so the size stays 2.
  m.insert(it<in>(pairs), it<in>(pairs + 2));
  CHECK(m.size() == 2);
  std::unordered_set<int> us(it<in>(a), it<in>(a + 5));
  us.insert(it<in>(a), it<in>(a + 5));
  CHECK(us.size() == 4);
  const char text[] = "hello";
  std::string str(it<in>(text), it<in>(text + 5));
  str.assign(it<in>(text), it<in>(text + 4));
  str.append(it<in>(text), it<in>(text + 1));
  str.insert(str.begin(), it<in>(text), it<in>(text + 2));
  str.replace(str.begin(), str.begin() + 2, it<in>(text), it<in>(text + 3));
  // "hell" plus "h" is "hellh"; "he" in front makes "hehellh"; replacing those two characters by
  // "hel" gives "helhellh".
  CHECK(str == "helhellh");
  const wchar_t ab[] = L"ab";
  std::wstring wide(it<fwd>(ab), it<fwd>(ab + 2));
  CHECK(wide == L"ab");
}

void regex_iterators() {
  const char text[] = "say hello world";
  // bid is the weakest category that regex accepts for its subject text.
  typedef poisoned<const char, bid> citer;
  std::match_results<citer> m;
  std::regex re("(h\\w+) (w\\w+)");
  // 15 is the length of text without its terminator.
  CHECK(std::regex_search(citer(text), citer(text + 15), m, re));
  CHECK(m[1] == "hello" && m[2].compare("world") == 0 && m.str(1) == "hello");
  // Comparisons with the string on either side and between two sub-matches are separate operators,
  // so each form appears.
  CHECK(m[1] < "world" && "world" == m[2] && m[1] != m[2]);
  // regex_match must cover its whole range, so it starts at 4, past "say ".
  CHECK(std::regex_match(citer(text + 4), citer(text + 15), re));
  // The text outside the match, "say ", is copied through; the match is rewritten with its two
  // groups exchanged.
  std::string replaced = std::regex_replace(std::string(text), re, "$2 $1");
  CHECK(replaced == "say world hello");
  // This array hides the tag alias of the same name. Its zeros end the string, since regex_replace
  // writes no terminator.
  char out[32] = {};
  std::regex_replace(it<fwd>(out), citer(text), citer(text + 15), re, "[$&]");
  CHECK(std::string(out) == "say [hello world]");
  // A named object, because regex_iterator keeps a pointer to its regex, which must outlive it.
  const std::regex word("\\w+");
  // A default-made regex_iterator is the end marker; the words are say, hello and world.
  std::regex_iterator<citer> words(citer(text), citer(text + 15), word), end;
  CHECK(std::distance(words, end) == 3);
}

void random_ranges() {
  unsigned seeds[] = {1, 2, 3};
  std::seed_seq seq(it<in>(seeds), it<in>(seeds + 3));
  unsigned back[3] = {};
  // param gives back the stored seeds unmixed, unlike generate.
  seq.param(it<out>(back));
  CHECK(back[2] == 3);
  std::uint32_t generated[4];
  seq.generate(it<ra>(generated), it<ra>(generated + 4));
  // Three bounds make two intervals. The constant distribution takes one weight per interval and
  // leaves the third unread; the linear one takes a weight at each bound and uses all three.
  double bounds[] = {0, 1, 3}, weights[] = {1, 1, 1};
  std::piecewise_constant_distribution<double> pc(it<in>(bounds), it<in>(bounds + 3),
                                                  it<in>(weights));
  std::piecewise_linear_distribution<double> pl(it<in>(bounds), it<in>(bounds + 3),
                                                it<in>(weights));
  std::discrete_distribution<int> dd(it<in>(weights), it<in>(weights + 3));
  CHECK(pc.intervals().size() == 3 && pl.densities().size() == 3 && dd.probabilities().size() == 3);
}

// The facets whose iterator type is the caller's.
typedef poisoned<const char, in> cin_iter;
typedef poisoned<char, out> out_iter;
// Standard facets have protected destructors, so a local object needs a derived type.
struct num_put_facet : std::num_put<char, out_iter> {};
struct time_get_facet : std::time_get<char, cin_iter> {};
struct money_get_facet : std::money_get<char, cin_iter> {};

void facets() {
  std::ostringstream fmt;
  char buffer[32] = {};
  num_put_facet np;
  // put writes no terminator; the zeros of buffer supply it. The second number starts at 8,
  // leaving zeros after the five digits of the first.
  np.put(out_iter(buffer), fmt, ' ', 12345L);
  np.put(out_iter(buffer + 8), fmt, ' ', 2.5);
  CHECK(std::string(buffer) == "12345" && std::string(buffer + 8) == "2.5");

  // An empty stream: it lends its locale and flags, while the characters come from the iterator
  // pair.
  std::istringstream parse;
  std::ios_base::iostate err = std::ios_base::goodbit;
  std::tm when = {};
  const char date[] = "Monday 12:34:56";
  time_get_facet tg;
  tg.get_weekday(cin_iter(date), cin_iter(date + 6), parse, err, &when);
  // tm_wday counts from Sunday as 0, so Monday is 1.
  CHECK(when.tm_wday == 1);
  err = std::ios_base::goodbit;
  const char pattern[] = "%H:%M:%S";
  // The range starts after "Monday ", and the pattern is passed as plain char pointers, 8
  // characters long.
  tg.get(cin_iter(date + 7), cin_iter(date + 15), parse, err, &when, pattern, pattern + 8);
  CHECK(when.tm_hour == 12 && when.tm_sec == 56);

  long double units = 0;
  const char money[] = "123";
  money_get_facet mg;
  err = std::ios_base::goodbit;
  mg.get(cin_iter(money), cin_iter(money + 3), false, parse, err, units);
  // money_get reports the amount in the smallest unit, so the digits 123 give 123.
  CHECK(units == 123);
}

}  // namespace

// Each template runs with tags its algorithms accept, so in goes just to the first one.
int main() {
  algorithms<in>();
  algorithms<fwd>();
  algorithms<ra>();
  forward_algorithms<fwd>();
  forward_algorithms<bid>();
  forward_algorithms<ra>();
  bidirectional_algorithms<bid>();
  bidirectional_algorithms<ra>();
  uninitialized();
  containers();
  regex_iterators();
  random_ranges();
  facets();
  return check::report();
}
