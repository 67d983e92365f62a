// The parameterised manipulators on output: fill, width, precision, base
// and the flag masks with numbers; quoted text with its escapes, padded as
// one piece, from each kind of source.
#include <iomanip>
#include <ostream>
#include <string>
#if __cplusplus >= 201703L
#include <string_view>
#endif

#include "check.h"
#include "stream_checks.h"
#include "stream_fixtures.h"

using fixtures::chunked_buf;
typedef std::ios_base ios;
using namespace stream_checks;

namespace {

template <class C>
void formatting() {
  chunked_buf<C> buf(std::basic_string<C>(), 7);
  std::basic_ostream<C> os(&buf);
  os << std::setbase(16) << 255 << C(' ') << std::setbase(8) << 8 << C(' ') << std::setbase(3) << 10
     << C(' ') << std::setiosflags(ios::showbase | ios::uppercase) << std::setbase(16) << 255
     << C(' ') << std::resetiosflags(ios::showbase) << 255 << C(' ') << std::setprecision(3)
     << 3.14159 << C(' ') << std::setbase(10) << std::setw(6) << std::setfill(C('0'))
     << std::internal << -42;
  CHECK(buf.sink() == W<C>("ff 10 10 0XFF FF 3.14 -00042"));
  CHECK_EQ(os.width(), 0);
}

template <class C>
void quoted_output() {
  typedef std::basic_string<C> S;
  chunked_buf<C> buf(S(), 7);
  std::basic_ostream<C> os(&buf);
  const S text = W<C>("say \"hi\" \\o/");
  S mutable_text = text;
  os << std::quoted(text.c_str()) << C('|') << std::quoted(text) << C('|')
     << std::quoted(mutable_text, C('\''), C('!')) << C('|');
  const S want = W<C>("\"say \\\"hi\\\" \\\\o/\"|\"say \\\"hi\\\" \\\\o/\"|'say \"hi\" \\o/'|");
  CHECK(buf.sink() == want);
  // The width pads the whole quoted text, then is spent.
  os << std::setw(8) << std::setfill(C('*')) << std::left << std::quoted(W<C>("ab").c_str())
     << std::quoted(W<C>("").c_str());
#if __cplusplus >= 201703L
  os << std::quoted(std::basic_string_view<C>(text.data(), 3));
  CHECK(buf.sink() == want + W<C>("\"ab\"****\"\"\"say\""));
#else
  CHECK(buf.sink() == want + W<C>("\"ab\"****\"\""));
#endif
}

}  // namespace

int main() {
  formatting<char>();
  formatting<wchar_t>();
  quoted_output<char>();
  quoted_output<wchar_t>();
  return check::report();
}
