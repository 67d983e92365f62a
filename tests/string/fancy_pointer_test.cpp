// A string whose allocator's pointer is a class, in the string family that
// _TESSEL_USE_CXX11_ABI selects (built for both): it keeps the allocator's
// pointer type, works through construction, growth, copies, moves, swap
// and editing, and hands every block back.
#include <string>
#include <utility>

#include "check.h"
#include "fancy_alloc.h"

namespace {

typedef std::basic_string<char, std::char_traits<char>, fancy::Alloc<char>> S;
static_assert(std::is_same<S::pointer, fancy::Ptr<char>>::value, "the allocator's pointer");
static_assert(std::is_same<S::const_pointer, fancy::Ptr<const char>>::value, "rebound for const");

const char kLong[] = "long enough to leave any small buffer behind";

void lifecycle() {
  {
    S empty;
    S small("abc");
    S big(kLong);
    CHECK(empty.empty() && small == "abc" && big == kLong && big.c_str()[big.size()] == '\0');

    // Growth one character at a time, through several reallocations.
    S grown;
    for (int i = 0; i < 200; ++i) grown.push_back(char('a' + i % 26));
    CHECK(grown.size() == 200 && grown[27] == 'b' && grown.capacity() >= 200);
    grown.reserve(1000);
    grown.shrink_to_fit();
    CHECK(grown.size() == 200 && grown.back() == char('a' + 199 % 26));

    S copy(big);
    S moved(std::move(copy));
    CHECK(moved == kLong && copy.empty());
    copy = small;
    moved = std::move(grown);
    CHECK(copy == "abc" && moved.size() == 200);
    copy.swap(moved);
    CHECK(copy.size() == 200 && moved == "abc");
    std::swap(copy, big);
    CHECK(copy == kLong && big.size() == 200);

    // Editing in place and through reallocation, with iterators.
    S edit(kLong);
    edit.insert(edit.begin(), 'X');
    edit.replace(1, 4, "SHORT");
    edit.erase(edit.begin() + 6, edit.end() - 7);
    edit.append(3, '!');
    edit += small;
    CHECK(edit == "XSHORT behind!!!abc");
    CHECK(edit.find("behind") == 7 && edit.rfind('!') == 15 && edit.compare(0, 6, "XSHORT") == 0);
    S sub = edit.substr(7, 6);
    CHECK(sub == "behind" && S(edit.rbegin(), edit.rbegin() + 3) == "cba");
    std::string plain(edit.begin(), edit.end());
    CHECK(plain == "XSHORT behind!!!abc");
    edit.clear();
    edit.assign(kLong, 10);
    CHECK(edit == "long enoug");
  }
  CHECK_EQ(fancy::live(), 0);
}

}  // namespace

int main() {
  lifecycle();
  return check::report();
}
