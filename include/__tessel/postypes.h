// Stream offsets and positions: what char_traits names as off_type and
// pos_type.
#ifndef _TESSEL_POSTYPES_H
#define _TESSEL_POSTYPES_H

#include <__tessel/config.h>
#include <wchar.h>

namespace std {

// Signed, so that a distance backwards can be expressed.
typedef long streamoff;
typedef long streamsize;

// A stream position: an offset and the conversion state at that offset.
template <class _StateT>
class fpos {
  streamoff _M_off;
  _StateT _M_state;

 public:
  fpos() : _M_off(0), _M_state() {}
  // Implicit, so a plain offset serves as a position; the conversion state starts
  // value-initialised.
  fpos(streamoff __off) : _M_off(__off), _M_state() {}
  fpos(const fpos&) = default;
  fpos& operator=(const fpos&) = default;
  ~fpos() = default;

  // Gives the offset alone; the state is lost in the conversion.
  operator streamoff() const { return _M_off; }
  void state(_StateT __st) { _M_state = __st; }
  _StateT state() const { return _M_state; }

  // Moves the offset and leaves the state as it was, here and in the operators below.
  fpos& operator+=(streamoff __off) {
    _M_off += __off;
    return *this;
  }
  fpos& operator-=(streamoff __off) {
    _M_off -= __off;
    return *this;
  }
  fpos operator+(streamoff __off) const {
    fpos __p(*this);
    __p += __off;
    return __p;
  }
  fpos operator-(streamoff __off) const {
    fpos __p(*this);
    __p -= __off;
    return __p;
  }
  // A distance, not a position: offsets 10 and 4 give 6.
  streamoff operator-(const fpos& __other) const { return _M_off - __other._M_off; }
};

// States are ignored: two positions at offset 5 are equal even when their conversion states
// differ.
template <class _StateT>
inline bool operator==(const fpos<_StateT>& __a, const fpos<_StateT>& __b) {
  return streamoff(__a) == streamoff(__b);
}
template <class _StateT>
inline bool operator!=(const fpos<_StateT>& __a, const fpos<_StateT>& __b) {
  return streamoff(__a) != streamoff(__b);
}

// All of these are one type, so overloads cannot tell them apart.
typedef fpos<mbstate_t> streampos;
typedef fpos<mbstate_t> wstreampos;
typedef fpos<mbstate_t> u16streampos;
typedef fpos<mbstate_t> u32streampos;
#if defined(__cpp_char8_t)
typedef fpos<mbstate_t> u8streampos;
#endif

}  // namespace std

#endif
