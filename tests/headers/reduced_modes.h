// What a program built without exceptions or without run-time type
// information uses most: containers, strings, streams and their facets,
// the smart pointers and wrappers, regular expressions, threads and
// futures. Included by one unit of each such build, after every public
// header, so that the templates these reach are instantiated in the mode.
#ifndef TESSEL_TEST_HEADERS_REDUCED_MODES_H
#define TESSEL_TEST_HEADERS_REDUCED_MODES_H

#include "check.h"

namespace reduced {

inline void containers() {
  // The insert gives b x x x a c, and erasing the front leaves five elements that sort to a c x x
  // x.
  std::vector<std::string> v{"b", "a", "c"};
  v.insert(v.begin() + 1, 3, "x");
  v.erase(v.begin());
  std::sort(v.begin(), v.end());
  std::deque<int> d(5, 1);
  // One 0 ahead of five 1s: six elements in the sequences built from d, but only two in the set.
  d.push_front(0);
  std::list<int> l(d.begin(), d.end());
  l.sort();
  std::forward_list<int> f(l.begin(), l.end());
  std::map<std::string, int> m;
  for (const std::string& s : v) ++m[s];
  std::multimap<int, int> mm{{1, 1}, {1, 2}};
  std::set<int> s(d.begin(), d.end());
  std::unordered_map<std::string, int> um(m.begin(), m.end());
  std::unordered_multiset<int> us(l.begin(), l.end());
  // Extracting takes the whole node out without copying: um drops from three keys to two, and the
  // node still holds the count 3 for "x".
  auto node = um.extract("x");
  // 70 bits need more than one 64-bit word, so the shrink to 3 crosses a word boundary.
  std::vector<bool> bits(70, true);
  bits.resize(3);
  std::bitset<12> bs(std::string("101"));
  // The value comes before the count: four elements of 2.0, which sum to 8.
  std::valarray<double> va(2.0, 4);
  CHECK(v.size() == 5 && v.front() == "a" && d.size() == 6 && l.front() == 0);
  CHECK(std::distance(f.begin(), f.end()) == 6 && m["x"] == 3 && mm.count(1) == 2 && s.size() == 2);
  CHECK(node.mapped() == 3 && um.size() == 2 && us.count(1) == 5 && bits.size() == 3);
  CHECK(bs.count() == 2 && bs.to_string().size() == 12 && va.sum() == 8.0);
}

inline void streams() {
  std::ostringstream o;
  // The width applies to the next item only, so 42 is padded to six places and 2.5 is not. Fill,
  // hex and boolalpha stay set, so 255 prints as ff.
  o << std::setw(6) << std::left << std::setfill('.') << 42 << '|' << 2.5 << '|'
    << std::string_view("sv") << '|' << std::quoted("q") << '|' << std::hex << 255 << std::boolalpha
    << true;
  CHECK_STR(o.str().c_str(), "42....|2.5|sv|\"q\"|fftrue");
  std::istringstream in("7 word 1.5");
  int n = 0;
  std::string w;
  double x = 0;
  in >> n >> w >> x;
  CHECK(n == 7 && w == "word" && x == 1.5);
  std::wostringstream wo;
  wo << L"w" << 3;
  CHECK(wo.str() == L"w3");
  const std::locale loc = std::locale::classic();
  CHECK(std::has_facet<std::numpunct<char>>(loc) &&
        std::use_facet<std::numpunct<char>>(loc).decimal_point() == '.');
  CHECK(std::use_facet<std::ctype<wchar_t>>(loc).toupper(L'a') == L'A');
  std::stringstream ss;
  // The classic locale has no fraction digits, and no symbol is shown without showbase, so the
  // amount prints as plain digits.
  ss << std::put_money(123);
  CHECK(ss.str() == "123");
  std::cout << "";
  std::cout.flush();
  std::string line;
  std::istringstream lines("one\ntwo");
  std::getline(lines, line);
  CHECK(line == "one");
  std::regex re("(\\w+)@(\\w+)");
  std::smatch sm;
  const std::string mail = "me@host";
  CHECK(std::regex_match(mail, sm, re) && sm[2] == "host");
  CHECK(std::regex_replace(mail, re, "$2") == "host");
  // Splitting a path works on its text alone; the file need not exist.
  std::filesystem::path p("/a/b.txt");
  CHECK(p.filename() == "b.txt" && p.extension().string() == ".txt");
}

inline int twice(int v) { return 2 * v; }

inline void utilities() {
  std::shared_ptr<int> sp = std::make_shared<int>(3);
  std::weak_ptr<int> wp = sp;
  std::unique_ptr<int[]> up(new int[2]);
  std::function<int(int)> fn = twice;
  std::optional<std::string> opt("o");
  // A string literal can't convert to int, so the string alternative at index 1 is chosen.
  std::variant<int, std::string> var("v");
  std::any a = 5;
  std::tuple<int, std::string> t(1, "t");
  CHECK(*wp.lock() == 3 && fn(4) == 8 && *opt == "o" && std::get<1>(var) == "v");
  CHECK(std::any_cast<int>(a) == 5 && std::get<1>(t) == "t" && std::gcd(12, 18) == 6);
  // Only compared with null, since rethrowing would need a handler, which a build without
  // exceptions can't have.
  std::exception_ptr ep = std::make_exception_ptr(std::runtime_error("kept"));
  CHECK(ep != nullptr);
  std::mt19937 gen(1);
  std::uniform_int_distribution<int> dist(1, 6);
  // The seed is fixed, but the standard leaves the distribution's algorithm open, so only the
  // range is checked.
  const int roll = dist(gen);
  CHECK(roll >= 1 && roll <= 6);
  std::pmr::vector<int> pv{1, 2};
  CHECK(pv.size() == 2);
  std::mutex mx;
  std::condition_variable cv;
  bool ready = false;
  // The lambda holds references to mx, cv and ready, so the thread must be joined before they go
  // out of scope.
  std::thread th([&] {
    std::lock_guard<std::mutex> g(mx);
    ready = true;
    cv.notify_one();
  });
  {
    std::unique_lock<std::mutex> lk(mx);
    // The predicate covers both orders: if the thread has already set ready, the wait returns at
    // once and the missed notification does no harm.
    cv.wait(lk, [&] { return ready; });
  }
  th.join();
  std::future<int> fu = std::async(std::launch::async, twice, 21);
  std::promise<int> pr;
  pr.set_value(1);
  std::packaged_task<int(int)> task(twice);
  // Running the task stores 4 in its shared state, so the future taken afterwards is ready and get
  // does not block.
  task(2);
  CHECK(fu.get() == 42 && pr.get_future().get() == 1 && task.get_future().get() == 4);
  std::atomic<long> counter(0);
  ++counter;
  CHECK(counter.load() == 1);
}

inline void exercise() {
  containers();
  streams();
  utilities();
}

}  // namespace reduced

#endif
