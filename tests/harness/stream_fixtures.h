// Stream buffers for stream tests.
//
// chunked_buf<C>: reads a fixed source through a get area of N characters
// and writes into sink() through a put area of N characters, so a test
// run over N = 0, 1, 2, 7, 4096 takes both the per-character paths (N 0:
// no areas at all, every character through a virtual) and the run paths.
// Putback steps back through the source. Every virtual call is logged in
// calls() ("underflow uflow overflow ..."), which makes it the call-order
// spy too; throw_from() makes a chosen virtual throw fixture_error.
//
// It holds no string: a program that has both string families (HALVES)
// instantiates chunked_buf<C> once, so its layout and the bodies that do
// not name a string must not depend on the string ABI. What takes or gives
// a string (the constructor, sink(), calls()) is mangled per family.
#ifndef TESSEL_TEST_STREAM_FIXTURES_H
#define TESSEL_TEST_STREAM_FIXTURES_H

#include <stddef.h>
#include <string.h>

#include <exception>
#include <streambuf>
#include <string>
#include <vector>

namespace fixtures {

// The area sizes worth running every buffer test under.
static const size_t area_sizes[] = {0, 1, 2, 7, 4096};

struct fixture_error : std::exception {
  const char* what() const noexcept override { return "fixture_error"; }
};

enum virtual_op {
  op_none = 0,
  op_underflow = 1 << 0,
  op_uflow = 1 << 1,
  op_overflow = 1 << 2,
  op_sync = 1 << 3,
  op_xsgetn = 1 << 4,
  op_xsputn = 1 << 5,
  op_pbackfail = 1 << 6,
  op_seekoff = 1 << 7,
  op_seekpos = 1 << 8,
  op_imbue = 1 << 9,
  op_showmanyc = 1 << 10,
  op_setbuf = 1 << 11,
};

template <class C>
class chunked_buf : public std::basic_streambuf<C> {
  typedef std::basic_streambuf<C> base;

 public:
  typedef typename base::int_type int_type;
  typedef typename base::traits_type traits_type;
  typedef typename base::pos_type pos_type;
  typedef typename base::off_type off_type;

  // sink_limit: the sink refuses characters beyond this many.
  chunked_buf(const std::basic_string<C>& source, size_t area, size_t sink_limit = size_t(-1))
      : source_(source.begin(), source.end()),
        area_(area),
        sink_limit_(sink_limit),
        next_(0),
        throw_mask_(0),
        sync_result_(0) {
    gbuf_ = new C[area ? area : 1];
    pbuf_ = new C[area ? area : 1];
    if (area_) this->setp(pbuf_, pbuf_ + area_);
  }
  ~chunked_buf() {
    delete[] gbuf_;
    delete[] pbuf_;
  }
  chunked_buf(const chunked_buf&) = delete;
  chunked_buf& operator=(const chunked_buf&) = delete;

  // What reached the sink, pending put-area characters included.
  std::basic_string<C> sink() const {
    std::basic_string<C> r(sink_.begin(), sink_.end());
    r.append(this->pbase(), this->pptr());
    return r;
  }
  std::string calls() const { return std::string(calls_.begin(), calls_.end()); }
  void clear_calls() { calls_.clear(); }
  // The read position in the source.
  size_t position() const { return next_ - static_cast<size_t>(this->egptr() - this->gptr()); }
  void throw_from(int mask) { throw_mask_ = mask; }
  void sync_result(int r) { sync_result_ = r; }
  // How many times the virtual op was called.
  int count(const char* op) const {
    const size_t len = strlen(op);
    int n = 0;
    for (size_t at = 0; at + len < calls_.size();) {
      const size_t end = at + len;
      if (memcmp(&calls_[at], op, len) == 0 && calls_[end] == ' ') ++n;
      while (at < calls_.size() && calls_[at] != ' ') ++at;  // the next word
      ++at;
    }
    return n;
  }

  using base::eback;
  using base::egptr;
  using base::epptr;
  using base::gptr;
  using base::pbase;
  using base::pptr;

 protected:
  void imbue(const std::locale&) override { note("imbue", op_imbue); }
  base* setbuf(C*, std::streamsize) override {
    note("setbuf", op_setbuf);
    return this;
  }
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
    note("seekoff", op_seekoff);
    return pos_type(off_type(-1));
  }
  pos_type seekpos(pos_type, std::ios_base::openmode) override {
    note("seekpos", op_seekpos);
    return pos_type(off_type(-1));
  }
  int sync() override {
    note("sync", op_sync);
    flush_put_area();
    return sync_result_;
  }
  std::streamsize showmanyc() override {
    note("showmanyc", op_showmanyc);
    return static_cast<std::streamsize>(source_.size() - position());
  }
  std::streamsize xsgetn(C* s, std::streamsize n) override {
    note("xsgetn", op_xsgetn);
    return base::xsgetn(s, n);
  }
  std::streamsize xsputn(const C* s, std::streamsize n) override {
    note("xsputn", op_xsputn);
    return base::xsputn(s, n);
  }
  int_type underflow() override {
    note("underflow", op_underflow);
    if (this->gptr() < this->egptr()) return traits_type::to_int_type(*this->gptr());
    if (next_ >= source_.size()) return traits_type::eof();
    if (!area_) return traits_type::to_int_type(source_[next_]);
    load(next_);
    return traits_type::to_int_type(*this->gptr());
  }
  int_type uflow() override {
    note("uflow", op_uflow);
    if (!area_) {
      if (next_ >= source_.size()) return traits_type::eof();
      return traits_type::to_int_type(source_[next_++]);
    }
    return base::uflow();
  }
  int_type pbackfail(int_type c) override {
    note("pbackfail", op_pbackfail);
    const size_t pos = position();
    if (pos == 0) return traits_type::eof();
    const C prev = source_[pos - 1];
    if (!traits_type::eq_int_type(c, traits_type::eof()) &&
        !traits_type::eq(traits_type::to_char_type(c), prev))
      return traits_type::eof();  // the source is read-only
    if (area_)
      load(pos - 1);
    else
      next_ = pos - 1;
    return traits_type::to_int_type(prev);
  }
  int_type overflow(int_type c) override {
    note("overflow", op_overflow);
    if (!flush_put_area()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (!area_) {
      if (sink_.size() >= sink_limit_) return traits_type::eof();
      sink_.push_back(traits_type::to_char_type(c));
      return c;
    }
    *this->pptr() = traits_type::to_char_type(c);
    this->pbump(1);
    return c;
  }

 private:
  void note(const char* op, int bit) {
    calls_.insert(calls_.end(), op, op + strlen(op));
    calls_.push_back(' ');
    if (throw_mask_ & bit) throw fixture_error();
  }
  // The get area becomes the source's characters from `from` on.
  void load(size_t from) {
    size_t n = source_.size() - from;
    if (n > area_) n = area_;
    traits_type::copy(gbuf_, source_.data() + from, n);
    next_ = from + n;
    this->setg(gbuf_, gbuf_, gbuf_ + n);
  }
  // Moves the put area to the sink as far as the limit allows.
  bool flush_put_area() {
    if (!area_) return true;
    const C* p = this->pbase();
    size_t n = static_cast<size_t>(this->pptr() - p);
    size_t room = sink_.size() < sink_limit_ ? sink_limit_ - sink_.size() : 0;
    const size_t take = n < room ? n : room;
    sink_.insert(sink_.end(), p, p + take);
    traits_type::move(pbuf_, p + take, n - take);
    this->setp(pbuf_, pbuf_ + area_);
    this->pbump(static_cast<int>(n - take));
    return take == n && this->pptr() < this->epptr();
  }

  std::vector<C> source_;
  std::vector<C> sink_;
  size_t area_;
  size_t sink_limit_;
  size_t next_;  // source index just past the get area
  C* gbuf_;
  C* pbuf_;
  std::vector<char> calls_;
  int throw_mask_;
  int sync_result_;
};

// A plain string of C from an ASCII literal.
template <class C>
std::basic_string<C> widen_ascii(const char* s) {
  std::basic_string<C> r;
  for (; *s; ++s) r += static_cast<C>(static_cast<unsigned char>(*s));
  return r;
}

}  // namespace fixtures

#endif
