// type_index: equality, order and hash follow type_info, also for a
// descriptor of the same type emitted by another module.
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "check.h"

namespace {

struct Local {};

// Passing t.name() to the base constructor makes a second descriptor with the same name at its own
// address, so a comparison has to look past the address to match the two.
struct OtherModule : std::type_info {
  explicit OtherModule(const std::type_info& t) : std::type_info(t.name()) {}
};

void test_order_and_hash() {
  const std::type_info* types[] = {&typeid(int), &typeid(double), &typeid(Local),
                                   &typeid(std::string), &typeid(const char*)};
  for (const std::type_info* a : types) {
    for (const std::type_info* b : types) {
      std::type_index x(*a), y(*b);
      // The five types differ, so pointer identity is the expected answer: true for the 5 diagonal
      // pairs out of 25.
      const bool same = a == b;
      CHECK_AT((x == y) == same && (x != y) == !same, a->name());
      CHECK_AT((x < y) == a->before(*b) && (x > y) == b->before(*a), a->name());
      CHECK_AT((x <= y) == !(y < x) && (x >= y) == !(x < y), a->name());
      CHECK_AT(same == (!(x < y) && !(y < x)), a->name());
    }
    std::type_index x(*a);
    CHECK(x.hash_code() == a->hash_code() && std::hash<std::type_index>()(x) == a->hash_code());
    CHECK_STR(x.name(), a->name());
  }
}

void test_keys() {
  std::map<std::type_index, int> ordered;
  std::unordered_map<std::type_index, std::string> hashed;
  ordered[typeid(int)] = 1;
  ordered[typeid(Local)] = 2;
  // The key is already present, so this adds to the mapped 1 and gives 11, while the size stays 2.
  ordered[typeid(int)] += 10;
  hashed[typeid(Local)] = "local";
  hashed[typeid(long)] = "long";
  CHECK(ordered.size() == 2 && ordered[typeid(int)] == 11);
  CHECK(hashed.size() == 2 && hashed[typeid(Local)] == "local");

  // The same type through another module's descriptor finds the same key.
  OtherModule other(typeid(Local));
  // Distinct addresses give the lookups below their meaning: the unordered map finds the key only
  // if hash and equality both agree.
  CHECK(&other != &typeid(Local));
  CHECK(std::type_index(other) == std::type_index(typeid(Local)));
  CHECK(ordered.count(other) == 1 && hashed.count(other) == 1 && hashed.at(other) == "local");
}

}  // namespace

int main() {
  test_order_and_hash();
  test_keys();
  return check::report();
}
