// What the expressions of feature_macros.txt use besides their own header:
// nothing of the library, so that each unit sees its header alone.
#ifndef TESSEL_TEST_FEATURE_FIXTURE_H
#define TESSEL_TEST_FEATURE_FIXTURE_H

typedef void feature_check(const char* row, bool ok);

constexpr int feature_constants[3] = {1, 2, 3};
static int feature_mutable = 0;
static int feature_out[3];
inline int feature_add(int a, int b) { return a + b; }
inline char* feature_buffer() {
  static char buffer[32];
  return buffer;
}
struct feature_aggregate {
  int a;
};
struct feature_final final {};

// A node holding a container C of itself, while it is still incomplete.
template <template <class...> class C>
struct feature_node {
  C<feature_node> kids;
};

// A uniform random bit generator.
struct feature_urbg {
  typedef unsigned result_type;
  static constexpr unsigned min() { return 0; }
  static constexpr unsigned max() { return 255; }
  unsigned operator()() { return state = (state * 37 + 11) & 255; }
  unsigned state = 1;
};

// E is std::enable_shared_from_this, named where <memory> is included.
template <template <class> class E>
struct feature_shared : E<feature_shared<E>> {};

// Whether R<Sig> (std::result_of) has a member type.
template <class T>
struct feature_void {
  typedef void type;
};
template <template <class> class R, class Sig, class = void>
struct feature_has_result {
  static constexpr bool value = false;
};
template <template <class> class R, class Sig>
struct feature_has_result<R, Sig, typename feature_void<typename R<Sig>::type>::type> {
  static constexpr bool value = true;
};

#endif
