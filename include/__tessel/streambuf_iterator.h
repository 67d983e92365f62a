// The iterators over a stream buffer that the parsing and formatting
// facets read and write through. They reach the buffer only through its
// dependent members, so the declarations of <iosfwd> are enough here.
#ifndef _TESSEL_STREAMBUF_ITERATOR_H
#define _TESSEL_STREAMBUF_ITERATOR_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <iosfwd>

namespace std {

// The buffer pointer and a cached character (end-of-file when none); a
// null buffer is the end-of-stream iterator.
template <class _CharT, class _Traits>
class istreambuf_iterator {
 public:
  typedef input_iterator_tag iterator_category;
  typedef _CharT value_type;
  typedef typename _Traits::off_type difference_type;
  typedef _CharT* pointer;
  typedef _CharT reference;
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef typename _Traits::int_type int_type;
  typedef basic_streambuf<_CharT, _Traits> streambuf_type;
  typedef basic_istream<_CharT, _Traits> istream_type;

  constexpr istreambuf_iterator() noexcept : _M_sbuf(0), _M_c(traits_type::eof()) {}
  istreambuf_iterator(const istreambuf_iterator&) noexcept = default;
  ~istreambuf_iterator() = default;
  istreambuf_iterator& operator=(const istreambuf_iterator&) noexcept = default;
  istreambuf_iterator(istream_type& __s) noexcept
      : _M_sbuf(__s.rdbuf()), _M_c(traits_type::eof()) {}
  istreambuf_iterator(streambuf_type* __s) noexcept : _M_sbuf(__s), _M_c(traits_type::eof()) {}

  char_type operator*() const { return traits_type::to_char_type(_M_get()); }

  istreambuf_iterator& operator++() {
    _M_sbuf->sbumpc();
    _M_c = traits_type::eof();
    return *this;
  }
  // The copy keeps the character it stood on.
  istreambuf_iterator operator++(int) {
    istreambuf_iterator __old = *this;
    __old._M_c = _M_sbuf->sbumpc();
    _M_c = traits_type::eof();
    return __old;
  }

  bool equal(const istreambuf_iterator& __b) const { return _M_at_eof() == __b._M_at_eof(); }

  // The current character; at the buffer's end the iterator becomes the
  // end-of-stream iterator. For the facets as well.
  int_type _M_get() const {
    if (!traits_type::eq_int_type(_M_c, traits_type::eof()) || !_M_sbuf) return _M_c;
    const int_type __c = _M_sbuf->sgetc();
    if (traits_type::eq_int_type(__c, traits_type::eof())) _M_sbuf = 0;
    return __c;
  }
  bool _M_at_eof() const { return traits_type::eq_int_type(_M_get(), traits_type::eof()); }

 private:
  mutable streambuf_type* _M_sbuf;
  int_type _M_c;
};

template <class _CharT, class _Traits>
inline bool operator==(const istreambuf_iterator<_CharT, _Traits>& __a,
                       const istreambuf_iterator<_CharT, _Traits>& __b) {
  return __a.equal(__b);
}
template <class _CharT, class _Traits>
inline bool operator!=(const istreambuf_iterator<_CharT, _Traits>& __a,
                       const istreambuf_iterator<_CharT, _Traits>& __b) {
  return !__a.equal(__b);
}

// The buffer pointer and a failed flag: a caller learns of a failed
// output only from failed().
template <class _CharT, class _Traits>
class ostreambuf_iterator {
 public:
  typedef output_iterator_tag iterator_category;
  typedef void value_type;
  typedef __output_difference_type difference_type;
  typedef void pointer;
  typedef void reference;
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef basic_streambuf<_CharT, _Traits> streambuf_type;
  typedef basic_ostream<_CharT, _Traits> ostream_type;

  ostreambuf_iterator(ostream_type& __s) noexcept : _M_sbuf(__s.rdbuf()), _M_failed(!_M_sbuf) {}
  ostreambuf_iterator(streambuf_type* __s) noexcept : _M_sbuf(__s), _M_failed(!_M_sbuf) {}

  ostreambuf_iterator& operator=(_CharT __c) {
    if (!_M_failed && traits_type::eq_int_type(_M_sbuf->sputc(__c), traits_type::eof()))
      _M_failed = true;
    return *this;
  }
  ostreambuf_iterator& operator*() { return *this; }
  ostreambuf_iterator& operator++(int) { return *this; }
  ostreambuf_iterator& operator++() { return *this; }
  bool failed() const noexcept { return _M_failed; }

  // n characters with one sputn; a short count fails the iterator. For the
  // formatting facets.
  ostreambuf_iterator& _M_put(const _CharT* __s, streamsize __n) {
    if (!_M_failed && _M_sbuf->sputn(__s, __n) != __n) _M_failed = true;
    return *this;
  }

 private:
  streambuf_type* _M_sbuf;
  bool _M_failed;
};

extern template istreambuf_iterator<char>& istreambuf_iterator<char>::operator++();
extern template istreambuf_iterator<wchar_t>& istreambuf_iterator<wchar_t>::operator++();

}  // namespace std

#endif
