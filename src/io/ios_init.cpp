// The eight standard stream objects, their buffers, and what builds them:
// the program's first ios_base::Init (every unit that includes <iostream>
// has one) builds them all over stdio-synchronised buffers; the
// destruction of the last live Init flushes the output streams. Nothing
// here is ever destroyed, so a static destructor of any unit may still
// write to them.
//
// This unit does not include <iostream>: it defines the objects as raw
// storage under their names, which programs see as the streams. A program
// linked without position independence takes copies of them (copy
// relocations); the library reaches them only through their symbols, never
// by a direct address of its own.
#define _TESSEL_USE_CXX11_ABI 1
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <new>
#include <ostream>
#include <stdio.h>

namespace std {

alignas(istream) char cin[sizeof(istream)];
alignas(ostream) char cout[sizeof(ostream)];
alignas(ostream) char cerr[sizeof(ostream)];
alignas(ostream) char clog[sizeof(ostream)];
alignas(wistream) char wcin[sizeof(wistream)];
alignas(wostream) char wcout[sizeof(wostream)];
alignas(wostream) char wcerr[sizeof(wostream)];
alignas(wostream) char wclog[sizeof(wostream)];

static_assert(sizeof(istream) == 280 && sizeof(ostream) == 272, "narrow stream objects");
static_assert(sizeof(wistream) == 280 && sizeof(wostream) == 272, "wide stream objects");

}  // namespace std

namespace __zarn_cxx {
namespace {

template <class _Tp>
struct raw_slot {
  alignas(_Tp) unsigned char bytes[sizeof(_Tp)];
  _Tp& get() { return *reinterpret_cast<_Tp*>(bytes); }
};

// The synchronised buffers, one per C stream and character type.
raw_slot<stdio_sync_filebuf<char>> sync_out, sync_in, sync_err;
raw_slot<stdio_sync_filebuf<wchar_t>> wsync_out, wsync_in, wsync_err;

// Init objects alive, plus one once the streams are built: the destructor
// that finds 2 is the last live one.
_Atomic_word init_count;
bool synced_with_stdio = true;

template <class _Stream>
_Stream& object(char* __storage) {
  return *reinterpret_cast<_Stream*>(__storage);
}

template <class _CharT>
void build(stdio_sync_filebuf<_CharT>& __out, stdio_sync_filebuf<_CharT>& __in,
           stdio_sync_filebuf<_CharT>& __err, char* __cout, char* __cin, char* __cerr, char* __clog) {
  typedef std::basic_ostream<_CharT> ostream_type;
  typedef std::basic_istream<_CharT> istream_type;
  ::new (static_cast<void*>(&__out)) stdio_sync_filebuf<_CharT>(stdout);
  ::new (static_cast<void*>(&__in)) stdio_sync_filebuf<_CharT>(stdin);
  ::new (static_cast<void*>(&__err)) stdio_sync_filebuf<_CharT>(stderr);
  ostream_type* const __o = ::new (static_cast<void*>(__cout)) ostream_type(&__out);
  istream_type* const __i = ::new (static_cast<void*>(__cin)) istream_type(&__in);
  ostream_type* const __e = ::new (static_cast<void*>(__cerr)) ostream_type(&__err);
  ::new (static_cast<void*>(__clog)) ostream_type(&__err);
  __i->tie(__o);
  __e->tie(__o);
  __e->setf(std::ios_base::unitbuf);
}

}  // namespace
}  // namespace __zarn_cxx

namespace std {

using namespace __zarn_cxx;

ios_base::Init::Init() {
  if (__exchange_and_add_dispatch(&init_count, 1) != 0) return;
  synced_with_stdio = true;
  build<char>(sync_out.get(), sync_in.get(), sync_err.get(), cout, cin, cerr, clog);
  build<wchar_t>(wsync_out.get(), wsync_in.get(), wsync_err.get(), wcout, wcin, wcerr, wclog);
  __atomic_add_dispatch(&init_count, 1);
}

ios_base::Init::~Init() {
  if (__exchange_and_add_dispatch(&init_count, -1) != 2) return;
  // An exception from one flush skips the flushes after it; none leaves.
  try {
    object<ostream>(cout).flush();
    object<ostream>(cerr).flush();
    object<ostream>(clog).flush();
    object<wostream>(wcout).flush();
    object<wostream>(wcerr).flush();
    object<wostream>(wclog).flush();
  } catch (...) {
  }
}

}  // namespace std
