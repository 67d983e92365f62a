// Engines and distributions written to a stream and read back: the copy
// equals the original and draws what the original draws, through narrow
// and wide string streams; the caller's format is kept, and text that does
// not read leaves the object as it was.
#include <stdint.h>

#include <random>
#include <sstream>
#include <string>

#include "check.h"

namespace {

// The object is first moved away from its starting state by `warm` draws,
// so that a state left over between draws (a cached normal value, a
// shuffle table, a discard-block count) has to travel too. The copy starts
// out different (default-made, or seeded apart) and must come back equal.
template <class Stream, class E>
void engine_round_trip(const char* what, E e, int warm) {
  // e is taken by value, so these draws and the later comparison leave the caller's engine alone.
  for (int i = 0; i < warm; ++i) e();
  Stream s;
  // A fill character, hex and showbase would all change how the numbers come out if the inserter
  // used the stream's format as it stands. It has to set its own format and then put this one
  // back, which kept verifies.
  s.fill(typename Stream::char_type('*'));
  s.setf(std::ios_base::hex | std::ios_base::showbase,
         std::ios_base::basefield | std::ios_base::showbase);
  s << e;
  const bool kept = s.fill() == typename Stream::char_type('*') &&
                    (s.flags() & std::ios_base::hex) && (s.flags() & std::ios_base::showbase);
  // The seed differs from the 7 used by the callers, so an extraction that does nothing cannot
  // pass as equal.
  E copy(12345u);
  s >> copy;
  bool same = !s.fail() && copy == e;
  // Both engines advance together, which also catches state that operator== might overlook. The
  // loop stops at the first difference.
  for (int i = 0; same && i < 1000; ++i) same = copy() == e();
  CHECK_AT(kept && same, what);
}

template <class Stream>
void engines(const char* stream) {
  // The label strings built from p below are temporaries. They last until the end of each full
  // call, so the pointer from c_str() stays valid for the whole round trip.
  const std::string p = std::string(stream) + " ";
  engine_round_trip<Stream>((p + "minstd_rand0").c_str(), std::minstd_rand0(7), 3);
  engine_round_trip<Stream>((p + "minstd_rand").c_str(), std::minstd_rand(7), 3);
  // 700 draws go past the 624 words of state, so the table has been regenerated once and the
  // position is 76 words into it. The 64-bit engine has 312 words, and 313 draws leave it at
  // position 1.
  engine_round_trip<Stream>((p + "mt19937").c_str(), std::mt19937(7), 700);
  engine_round_trip<Stream>((p + "mt19937_64").c_str(), std::mt19937_64(7), 313);
  engine_round_trip<Stream>((p + "ranlux24_base").c_str(), std::ranlux24_base(7), 30);
  engine_round_trip<Stream>((p + "ranlux48_base").c_str(), std::ranlux48_base(7), 30);
  engine_round_trip<Stream>((p + "ranlux24").c_str(), std::ranlux24(7), 230);
  // ranlux48 hands out 11 values of each block of 389, so 400 draws are 36 full runs and 4 more.
  // The engine is written out in the middle of a block, with a count that has to be restored.
  engine_round_trip<Stream>((p + "ranlux48").c_str(), std::ranlux48(7), 400);
  engine_round_trip<Stream>((p + "knuth_b").c_str(), std::knuth_b(7), 11);
  engine_round_trip<Stream>((p + "independent_bits 7 of mt19937").c_str(),
                            std::independent_bits_engine<std::mt19937, 7, uint16_t>(7), 5);
  // One 64-bit result takes several draws, because minstd_rand yields fewer than 31 bits at a
  // time.
  engine_round_trip<Stream>((p + "independent_bits 64 of minstd_rand").c_str(),
                            std::independent_bits_engine<std::minstd_rand, 64, uint64_t>(7), 5);
  // A modulus of 0 stands for the full range of uint64_t, so the state can need all 64 bits when
  // it is read back.
  engine_round_trip<Stream>(
      (p + "lcg modulo 2^64").c_str(),
      std::linear_congruential_engine<uint64_t, 6364136223846793005ull, 1442695040888963407ull, 0>(
          7),
      2);
}

template <class Stream, class D>
void distribution_round_trip(const char* what, D d, int warm) {
  std::mt19937 g(99);
  // These draws advance g as well as d; the comparison below continues from wherever both have got
  // to.
  for (int i = 0; i < warm; ++i) d(g);
  Stream s;
  // At two digits a parameter of 1/3 would be written as 0.33 and come back different, so the
  // inserter must raise the precision itself and restore it afterwards.
  s.precision(2);
  s << d;
  const bool kept = s.precision() == 2 && !(s.flags() & std::ios_base::scientific);
  // A default-made object has other parameters or no leftover state, so equality has to come from
  // the text.
  D copy;
  s >> copy;
  bool same = !s.fail() && copy == d && copy.param() == d.param();
  // The second generator is copied only after the warm draws, so both distributions are fed
  // identical random numbers. Copying it earlier would make equal distributions give different
  // values.
  std::mt19937 g2 = g;
  for (int i = 0; same && i < 200; ++i) same = copy(g2) == d(g);
  CHECK_AT(kept && same, what);
}

template <class Stream>
void distributions(const char* stream) {
  const std::string p = std::string(stream) + " ";
  const double third = 1.0 / 3;  // needs every digit to come back
  // The same four weights serve three distributions: four outcomes for discrete, four intervals
  // between the five boundaries of b for piecewise_constant, and the densities at the first four
  // boundaries for piecewise_linear. The zero checks that an impossible outcome travels too.
  const double w[] = {1, third, 0, 2.5};
  const double b[] = {-1, third, 0.5, 2, 7};
  distribution_round_trip<Stream>((p + "uniform_int").c_str(),
                                  std::uniform_int_distribution<long>(-5, 1000), 1);
  distribution_round_trip<Stream>((p + "uniform_real").c_str(),
                                  std::uniform_real_distribution<double>(-1.5, third), 1);
  distribution_round_trip<Stream>((p + "bernoulli").c_str(), std::bernoulli_distribution(third), 1);
  distribution_round_trip<Stream>((p + "binomial").c_str(),
                                  std::binomial_distribution<int>(20, third), 3);
  // The mean is about 1667 here against about 6.7 above, so an implementation that treats small
  // and large means differently has both kinds of state read back. The two poisson cases do the
  // same with 3.7 and 40.5.
  distribution_round_trip<Stream>((p + "binomial, large").c_str(),
                                  std::binomial_distribution<long>(5000, third), 3);
  distribution_round_trip<Stream>((p + "geometric").c_str(),
                                  std::geometric_distribution<int>(third), 1);
  distribution_round_trip<Stream>((p + "negative_binomial").c_str(),
                                  std::negative_binomial_distribution<int>(3, third), 3);
  distribution_round_trip<Stream>((p + "poisson").c_str(), std::poisson_distribution<int>(3.7), 3);
  distribution_round_trip<Stream>((p + "poisson, large").c_str(),
                                  std::poisson_distribution<int>(40.5), 3);
  distribution_round_trip<Stream>((p + "exponential").c_str(),
                                  std::exponential_distribution<double>(third), 1);
  distribution_round_trip<Stream>((p + "gamma below 1").c_str(),
                                  std::gamma_distribution<double>(0.5, third), 3);
  distribution_round_trip<Stream>((p + "gamma").c_str(),
                                  std::gamma_distribution<double>(3.3, third), 3);
  distribution_round_trip<Stream>((p + "weibull").c_str(),
                                  std::weibull_distribution<double>(1.5, third), 1);
  distribution_round_trip<Stream>((p + "extreme_value").c_str(),
                                  std::extreme_value_distribution<double>(-1, third), 1);
  // An odd number of draws leaves the second normal value of a pair cached.
  distribution_round_trip<Stream>((p + "normal").c_str(),
                                  std::normal_distribution<double>(third, 2.5), 3);
  distribution_round_trip<Stream>((p + "normal, float").c_str(),
                                  std::normal_distribution<float>(0.1f, 3.3f), 3);
  distribution_round_trip<Stream>((p + "lognormal").c_str(),
                                  std::lognormal_distribution<double>(0.1, third), 3);
  distribution_round_trip<Stream>((p + "chi_squared").c_str(),
                                  std::chi_squared_distribution<double>(4.5), 3);
  distribution_round_trip<Stream>((p + "cauchy").c_str(),
                                  std::cauchy_distribution<double>(0.5, third), 1);
  distribution_round_trip<Stream>((p + "fisher_f").c_str(),
                                  std::fisher_f_distribution<double>(3, 7.5), 3);
  distribution_round_trip<Stream>((p + "student_t").c_str(),
                                  std::student_t_distribution<double>(5.5), 3);
  distribution_round_trip<Stream>((p + "discrete").c_str(),
                                  std::discrete_distribution<int>(w, w + 4), 1);
  distribution_round_trip<Stream>((p + "piecewise_constant").c_str(),
                                  std::piecewise_constant_distribution<double>(b, b + 5, w), 1);
  distribution_round_trip<Stream>((p + "piecewise_linear").c_str(),
                                  std::piecewise_linear_distribution<double>(b, b + 4, w), 1);
}

// Text that does not read as the object (cut short, or not a number):
// failbit, and the object keeps its state.
template <class T>
void bad_text(const char* what, T x, const char* const (&texts)[4]) {
  for (const char* t : texts) {
    // The copy is taken for each text, before the extraction, so a partial change by one text is
    // not hidden by an earlier one.
    const T before = x;
    std::istringstream s(t);
    s >> x;
    CHECK_AT(s.fail() && x == before, (std::string(what) + ": '" + t + "'").c_str());
  }
}

void bad_texts() {
  // "1 2 3" is made of good numbers but holds far fewer than any of these three engines needs, so
  // it runs out after some state has been read. An extractor that stores values as it goes would
  // fail here.
  const char* const engine[] = {"", "x", "1 2 3", "-"};
  bad_text("mt19937", std::mt19937(5), engine);
  bad_text("ranlux24", std::ranlux24(5), engine);
  bad_text("knuth_b", std::knuth_b(5), engine);
  // "1 2 1" has to fail although all of it is numeric: a third field of 1 announces a cached
  // value, and none follows.
  const char* const normal[] = {"", "1", "1 2 1", "1 x"};
  bad_text("normal", std::normal_distribution<double>(3, 4), normal);
  const double w[] = {1, 2};
  // The first number is a count: "2 1" promises two values and gives one, and "3 1 x 2" breaks off
  // in the middle of the list.
  const char* const discrete[] = {"", "2", "2 1", "3 1 x 2"};
  bad_text("discrete", std::discrete_distribution<int>(w, w + 2), discrete);
  // Here the count is followed by boundaries as well as densities, so the texts stop at different
  // points of the two lists.
  const char* const piecewise[] = {"", "1 0", "3 0 1 2 1", "2 0 1 x"};
  bad_text("piecewise_linear", std::piecewise_linear_distribution<double>(w, w + 2, w), piecewise);
}

}  // namespace

int main() {
  // Each stream type runs the full set, because narrow and wide streams instantiate the operators
  // separately.
  engines<std::stringstream>("char");
  engines<std::wstringstream>("wchar_t");
  distributions<std::stringstream>("char");
  distributions<std::wstringstream>("wchar_t");
  bad_texts();
  return check::report();
}
