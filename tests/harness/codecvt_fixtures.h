// Code converters for stream tests.
//
// Each is a codecvt<C, char, mbstate_t> for C = char or wchar_t, so it
// takes the place of the library's converter of C in a locale: a stream
// buffer imbued with it converts through it, for char too (always_noconv()
// is false). Their external forms are printable, so a test spells them as
// plain strings:
//
// hex_cvt<C>: fixed width (encoding() 2): every character is two hex
//   digits of its value, "A" <-> "41". A value above 0xFF does not convert;
//   a byte that is not a hex digit is an error.
// escape_cvt<C>: variable width (encoding() 0, max_length() 3): printable
//   ASCII but '%' stands for itself, any other value up to 0xFF is "%xx":
//   "a%\n" <-> "a%25%0a". Raw bytes outside printable ASCII are errors.
// shift_cvt<C>: with shift states (encoding() -1, max_length() 2): ASCII
//   stands for itself, except that capitals are written in a shifted state
//   entered by '<' and left by '>', where 'a'..'z' stand for 'A'..'Z':
//   "xYZw" <-> "x<yz>w". unshift() writes the '>' that ends a shifted run.
//   '<', '>' and values above 0x7F do not convert; a shift byte in the
//   wrong state, or a byte other than a..z while shifted, is an error.
//
// All three share one conversion driver, so they differ only in how one
// character is read or written. Shift bytes are consumed even when the
// output has no room (they produce nothing), and `length` is exactly where
// `in` would stop with room for `max` characters. Each facet counts its
// calls (calls()), and live_converters() counts the facets alive, to show
// who keeps one.
#ifndef TESSEL_TEST_CODECVT_FIXTURES_H
#define TESSEL_TEST_CODECVT_FIXTURES_H

#include <string.h>
#include <wchar.h>

#include <locale>

namespace fixtures {

inline int& live_converters() {
  static int n = 0;
  return n;
}

struct converter_calls {
  int in, out, unshift, length;
};

template <class C>
class test_cvt : public std::codecvt<C, char, std::mbstate_t> {
  typedef std::codecvt<C, char, std::mbstate_t> base;

 public:
  typedef typename base::result result;
  typedef std::mbstate_t state_type;

  explicit test_cvt(size_t refs = 0) : base(refs), calls_() { ++live_converters(); }
  ~test_cvt() override { --live_converters(); }

  const converter_calls& calls() const { return calls_; }

 protected:
  // One character from [p, end): the bytes it takes (0: more are needed,
  // -1: invalid), and whether it yields a character (a shift byte does
  // not). `st` is a copy, kept only when the bytes are taken.
  virtual int read(state_type& st, const char* p, const char* end, C& c, bool& yields) const = 0;
  // The bytes of c from `st` into buf (at most 2 + 1), or -1 when c has no form.
  virtual int write(state_type& st, C c, char* buf) const = 0;
  // The bytes that return `st` to the initial state.
  virtual int finish(state_type&, char*) const { return 0; }

  result do_in(state_type& st, const char* from, const char* from_end, const char*& from_next,
               C* to, C* to_end, C*& to_next) const override {
    ++calls_.in;
    from_next = from;
    to_next = to;
    while (from_next != from_end) {
      state_type s = st;
      C c = C();
      bool yields = false;
      const int n = read(s, from_next, from_end, c, yields);
      if (n < 0) return base::error;
      if (n == 0) return base::partial;
      if (yields) {
        if (to_next == to_end) return base::partial;
        *to_next++ = c;
      }
      st = s;
      from_next += n;
    }
    return base::ok;
  }

  result do_out(state_type& st, const C* from, const C* from_end, const C*& from_next, char* to,
                char* to_end, char*& to_next) const override {
    ++calls_.out;
    from_next = from;
    to_next = to;
    for (; from_next != from_end; ++from_next) {
      state_type s = st;
      char buf[4];
      const int n = write(s, *from_next, buf);
      if (n < 0) return base::error;
      if (n > to_end - to_next) return base::partial;
      memcpy(to_next, buf, static_cast<size_t>(n));
      to_next += n;
      st = s;
    }
    return base::ok;
  }

  result do_unshift(state_type& st, char* to, char* to_end, char*& to_next) const override {
    ++calls_.unshift;
    to_next = to;
    state_type s = st;
    char buf[4];
    const int n = finish(s, buf);
    if (n == 0) return base::noconv;
    if (n > to_end - to) return base::partial;
    memcpy(to, buf, static_cast<size_t>(n));
    to_next = to + n;
    st = s;
    return base::ok;
  }

  int do_length(state_type& st, const char* from, const char* end, size_t max) const override {
    ++calls_.length;
    const char* p = from;
    size_t count = 0;
    while (p != end) {
      state_type s = st;
      C c = C();
      bool yields = false;
      const int n = read(s, p, end, c, yields);
      if (n <= 0 || (yields && count == max)) break;
      if (yields) ++count;
      st = s;
      p += n;
    }
    return static_cast<int>(p - from);
  }

  bool do_always_noconv() const noexcept override { return false; }

  // A character's value, as an unsigned number of its own width.
  static unsigned long value(C c) {
    return sizeof(C) == 1 ? static_cast<unsigned char>(c) : static_cast<unsigned long>(c);
  }
  static int hex_digit(char h) {
    return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
  }
  static void put_hex(unsigned long v, char* buf) {
    buf[0] = "0123456789abcdef"[v >> 4];
    buf[1] = "0123456789abcdef"[v & 15];
  }

 private:
  mutable converter_calls calls_;
};

template <class C>
class hex_cvt : public test_cvt<C> {
  typedef test_cvt<C> base;

 public:
  explicit hex_cvt(size_t refs = 0) : base(refs) {}

 protected:
  int read(std::mbstate_t&, const char* p, const char* end, C& c, bool& yields) const override {
    if (end - p < 2) return 0;
    const int hi = base::hex_digit(p[0]);
    const int lo = base::hex_digit(p[1]);
    if (hi < 0 || lo < 0) return -1;
    c = static_cast<C>(hi * 16 + lo);
    yields = true;
    return 2;
  }
  int write(std::mbstate_t&, C c, char* buf) const override {
    const unsigned long v = base::value(c);
    if (v > 0xFF) return -1;
    base::put_hex(v, buf);
    return 2;
  }
  int do_encoding() const noexcept override { return 2; }
  int do_max_length() const noexcept override { return 2; }
};

template <class C>
class escape_cvt : public test_cvt<C> {
  typedef test_cvt<C> base;

 public:
  explicit escape_cvt(size_t refs = 0) : base(refs) {}

 protected:
  static bool plain(unsigned long v) { return v >= 0x20 && v <= 0x7E && v != '%'; }
  int read(std::mbstate_t&, const char* p, const char* end, C& c, bool& yields) const override {
    yields = true;
    if (*p != '%') {
      if (!plain(static_cast<unsigned char>(*p))) return -1;
      c = static_cast<C>(*p);
      return 1;
    }
    if (end - p < 3) return 0;
    const int hi = base::hex_digit(p[1]);
    const int lo = base::hex_digit(p[2]);
    if (hi < 0 || lo < 0) return -1;
    c = static_cast<C>(hi * 16 + lo);
    return 3;
  }
  int write(std::mbstate_t&, C c, char* buf) const override {
    const unsigned long v = base::value(c);
    if (plain(v)) {
      buf[0] = static_cast<char>(v);
      return 1;
    }
    if (v > 0xFF) return -1;
    buf[0] = '%';
    base::put_hex(v, buf + 1);
    return 3;
  }
  int do_encoding() const noexcept override { return 0; }
  int do_max_length() const noexcept override { return 3; }
};

// The shift state lives in the first byte of the mbstate_t: zero, the
// value-initialised state, is the initial one.
inline bool is_shifted(const std::mbstate_t& st) {
  unsigned char b;
  memcpy(&b, &st, 1);
  return b != 0;
}

inline void set_shifted(std::mbstate_t& st, bool on) {
  const unsigned char b = on ? 1 : 0;
  memcpy(&st, &b, 1);
}

template <class C>
class shift_cvt : public test_cvt<C> {
  typedef test_cvt<C> base;

 public:
  explicit shift_cvt(size_t refs = 0) : base(refs) {}

 protected:
  int read(std::mbstate_t& st, const char* p, const char*, C& c, bool& yields) const override {
    const unsigned char b = static_cast<unsigned char>(*p);
    if (b == '<' || b == '>') {
      if (is_shifted(st) == (b == '<')) return -1;
      set_shifted(st, b == '<');
      return 1;
    }
    if (is_shifted(st) ? b < 'a' || b > 'z' : b > 0x7F) return -1;
    c = static_cast<C>(is_shifted(st) ? b - 'a' + 'A' : b);
    yields = true;
    return 1;
  }
  int write(std::mbstate_t& st, C c, char* buf) const override {
    const unsigned long v = base::value(c);
    if (v > 0x7F || v == '<' || v == '>') return -1;
    const bool capital = v >= 'A' && v <= 'Z';
    int n = 0;
    if (capital != is_shifted(st)) {
      buf[n++] = capital ? '<' : '>';
      set_shifted(st, capital);
    }
    buf[n++] = static_cast<char>(capital ? v - 'A' + 'a' : v);
    return n;
  }
  int finish(std::mbstate_t& st, char* buf) const override {
    if (!is_shifted(st)) return 0;
    set_shifted(st, false);
    buf[0] = '>';
    return 1;
  }
  int do_encoding() const noexcept override { return -1; }
  int do_max_length() const noexcept override { return 2; }
};

}  // namespace fixtures

#endif
