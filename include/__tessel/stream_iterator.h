// istream_iterator and ostream_iterator: formatted input and output as
// iterators.
#ifndef _TESSEL_STREAM_ITERATOR_H
#define _TESSEL_STREAM_ITERATOR_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <cstddef>
#include <iosfwd>

namespace std {

// Reads one value ahead; a failed read makes it the end-of-stream
// iterator.
template <class _Tp, class _CharT = char, class _Traits = char_traits<_CharT>,
          class _Dist = ptrdiff_t>
class istream_iterator {
 public:
  typedef input_iterator_tag iterator_category;
  typedef _Tp value_type;
  typedef _Dist difference_type;
  typedef const _Tp* pointer;
  typedef const _Tp& reference;
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef basic_istream<_CharT, _Traits> istream_type;

  // The end-of-stream iterator: no stream and _M_ok false, the same state a failed read leaves
  // behind.
  constexpr istream_iterator() : _M_stream(0), _M_value(), _M_ok(false) {}
  istream_iterator(istream_type& __s) : _M_stream(std::addressof(__s)), _M_value(), _M_ok(true) {
    // The first value is read on construction, so operator* works at once and an empty stream
    // compares equal to the end iterator straight away.
    _M_read();
  }
  // Copies have their own value but share the stream, so advancing one consumes input that the
  // other would have read.
  istream_iterator(const istream_iterator& __x) = default;
  ~istream_iterator() = default;
  istream_iterator& operator=(const istream_iterator&) = default;

  // Refers to the value inside this iterator, which the next increment overwrites.
  reference operator*() const { return _M_value; }
  pointer operator->() const { return std::addressof(_M_value); }
  istream_iterator& operator++() {
    _M_read();
    return *this;
  }
  istream_iterator operator++(int) {
    istream_iterator __tmp = *this;
    _M_read();
    return __tmp;
  }

  // Equal when both are at the end, or when both are live on the same stream; the values read are
  // not compared.
  bool _M_equal(const istream_iterator& __x) const {
    return (_M_ok == __x._M_ok) && (!_M_ok || _M_stream == __x._M_stream);
  }

 private:
  void _M_read() {
    if (_M_stream && !(*_M_stream >> _M_value)) {
      _M_ok = false;
      // Dropping the stream makes the end state permanent: later increments read nothing.
      // Malformed input ends the sequence just as end-of-file does, so reading ints from "4 7 x"
      // yields 4 and 7, then the end.
      _M_stream = 0;
    }
    if (!_M_stream) _M_ok = false;
  }

  istream_type* _M_stream;
  _Tp _M_value;
  bool _M_ok;
};

template <class _Tp, class _CharT, class _Traits, class _Dist>
inline bool operator==(const istream_iterator<_Tp, _CharT, _Traits, _Dist>& __x,
                       const istream_iterator<_Tp, _CharT, _Traits, _Dist>& __y) {
  return __x._M_equal(__y);
}
template <class _Tp, class _CharT, class _Traits, class _Dist>
inline bool operator!=(const istream_iterator<_Tp, _CharT, _Traits, _Dist>& __x,
                       const istream_iterator<_Tp, _CharT, _Traits, _Dist>& __y) {
  return !__x._M_equal(__y);
}

// Writes each assigned value, then the delimiter when there is one.
template <class _Tp, class _CharT = char, class _Traits = char_traits<_CharT>>
class ostream_iterator {
 public:
  typedef output_iterator_tag iterator_category;
  typedef void value_type;
  typedef __output_difference_type difference_type;
  typedef void pointer;
  typedef void reference;
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef basic_ostream<_CharT, _Traits> ostream_type;

  ostream_iterator(ostream_type& __s) : _M_stream(std::addressof(__s)), _M_string(0) {}
  ostream_iterator(ostream_type& __s, const _CharT* __delim)
      : _M_stream(std::addressof(__s)), _M_string(__delim) {}
  ostream_iterator(const ostream_iterator&) = default;
  ~ostream_iterator() = default;
  ostream_iterator& operator=(const ostream_iterator&) = default;

  ostream_iterator& operator=(const _Tp& __value) {
    *_M_stream << __value;
    // The delimiter follows the last value as well: assigning 1 and then 2 with the delimiter ", "
    // writes "1, 2, ".
    if (_M_string) *_M_stream << _M_string;
    return *this;
  }
  // Dereference and both increments return the iterator itself, so that *it++ = v reaches the
  // assignment above, which does the writing.
  ostream_iterator& operator*() { return *this; }
  ostream_iterator& operator++() { return *this; }
  ostream_iterator& operator++(int) { return *this; }

 private:
  ostream_type* _M_stream;
  // Only the pointer is kept, so the delimiter string must outlive the iterator and its copies.
  // Null means no delimiter.
  const _CharT* _M_string;
};

}  // namespace std

#endif
